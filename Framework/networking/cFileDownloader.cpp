/*
 * Runs one blocking transfer on the calling thread and keeps its outcome in members, which are
 * filled in after perform returns. Another thread may stop it through setStopRequested; the two
 * meet at mRequest, which is non-null only while run has a request that may be cancelled.
 */
#include "networking/cFileDownloader.h"

#include "networking/cCurlRequest.h"
#include "networking/makeResponse.h"

#include <string>

namespace zopNetworking
{

void cFileDownloader::addHeader(std::shared_ptr<cHTTPHeader const> header)
{
    if (header)
    {
        mHeaders.push_back(std::move(header));
    }
}

void cFileDownloader::run()
{
    cCurlRequest request;
    request.setURL(mURL.text());
    for (auto const& header : mHeaders)
    {
        request.addHeader(header->getName().toStdString(), header->getValue().toStdString());
    }
    request.setTimeout(mTimeout);
    std::string body;
    mTooLarge = false;
    request.setBodySink(
        [this, &body, collect = cCurlRequest::collectInto(body)](char const* data, size_t size)
        {
            // Subtracting avoids overflow in a sum, and body never exceeds the bound because
            // oversized chunks are refused whole: with a bound of 100 and 90 bytes held, a chunk
            // of 11 fails since 11 > 10.
            if (mMaximumSize != 0 && size > mMaximumSize - body.size())
            {
                mTooLarge = true;
                return false;
            }
            return collect(data, size);
        });
    {
        std::lock_guard lock(mMutex);
        // A stop that came before mRequest was published found nothing to cancel, so the flag is
        // checked here under the same lock.
        if (isStopRequested())
        {
            request.cancel();
        }
        mRequest = &request;
    }
    sTransferResult const result = request.perform();
    {
        // The pointer must be cleared before the local request is destroyed, or a late stop would
        // cancel a dead object.
        std::lock_guard lock(mMutex);
        mRequest = nullptr;
    }
    mData = std::make_shared<Buffer>(reinterpret_cast<unsigned char const*>(body.data()),
                                     static_cast<int>(body.size()));
    mResponse = makeResponse(result);
    mError = result.getError();
    setExitStatus(mError == kTransferNoError ? zopCore::kExitStatusOK : zopCore::kExitStatusFailure);
}

void cFileDownloader::setStopRequested(bool stop)
{
    // The flag is set before the lock is taken, so run either sees it or has already published
    // mRequest.
    zopCore::cRunnable::setStopRequested(stop);
    std::lock_guard lock(mMutex);
    if (stop && mRequest != nullptr)
    {
        mRequest->cancel();
    }
}

} // namespace zopNetworking
