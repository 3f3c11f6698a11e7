/*
 * Carries out blocking web service calls. Each get or post builds a request on its own stack, and
 * perform runs it and turns the result into a response. A cancel from another thread reaches the
 * running request through mCurrent, which is guarded by mMutex; the flag covers calls that have
 * not yet started.
 */
#include "webservices/cRESTClient.h"

#include "networking/cCurlRequest.h"
#include "networking/makeResponse.h"

#include <string>

namespace zopWebServices
{

using zopNetworking::cCurlRequest;
using zopNetworking::cRepresentationScheme;

namespace
{

std::shared_ptr<cRESTResponse> failure(zopCore::cString const& text)
{
    auto response = std::make_shared<cRESTResponse>(cRESTResponse::kFailure);
    response->setErrorText(text);
    return response;
}

void prepare(cCurlRequest& request, std::string const& url)
{
    request.setURL(url);
    request.setTimeout(cRESTClient::kTimeoutMilliseconds);
    request.addHeader("Expect", "");
}

} // namespace

std::string cRESTClient::urlFor(zopCore::cString const& path) const
{
    std::string url = mBase.text();
    std::string const tail = path.toStdString();
    if (!url.empty() && url.back() == '/' && !tail.empty() && tail.front() == '/')
    {
        url.pop_back();
    }
    return url + tail;
}

std::shared_ptr<cRESTResponse> cRESTClient::get(zopCore::cString const& path,
                                                std::vector<cRepresentationScheme> const& accept)
{
    cCurlRequest request;
    prepare(request, urlFor(path));
    request.setMethod(zopNetworking::kMethodGET);
    zopCore::cString const acceptText =
        accept.empty() ? cRepresentationScheme().toString() : cRepresentationScheme::toString(accept);
    request.addHeader("Accept", acceptText.toStdString());
    request.addHeader("Content-Type", cRepresentationScheme().toString().toStdString());
    return perform(request);
}

std::shared_ptr<cRESTResponse> cRESTClient::post(zopCore::cString const& path, json11::Json const& body,
                                                 cRepresentationScheme const& representation)
{
    // Only JSON null is refused; an empty object or array is sent.
    if (body.is_null())
    {
        return failure("Invalid Json object");
    }
    cCurlRequest request;
    prepare(request, urlFor(path));
    request.setMethod(zopNetworking::kMethodPOST);
    request.setBody(body.dump(), representation.toString().toStdString());
    return perform(request);
}

std::shared_ptr<cRESTResponse> cRESTClient::post(zopCore::cString const& path,
                                                 zopNetworking::cMultipartInput const& form)
{
    cCurlRequest request;
    prepare(request, urlFor(path));
    request.setMethod(zopNetworking::kMethodPOST);
    for (auto const& part : form.getParts())
    {
        request.addFormPart(part.mName.toStdString(), part.mRepresentation.toString().toStdString(),
                            part.mData->getData(), static_cast<size_t>(part.mData->getSize()));
    }
    return perform(request);
}

std::shared_ptr<cRESTResponse> cRESTClient::perform(cCurlRequest& request)
{
    std::string body;
    request.setBodySink(cCurlRequest::collectInto(body));
    request.setMaximumBodySize(mMaximumResponseSize);
    {
        std::lock_guard lock(mMutex);
        // The flag is tested and mCurrent set under one lock. A cancel that comes earlier is seen
        // here; one that comes later finds the request in mCurrent, so none falls between the two.
        if (mCancelled)
        {
            return failure("cancelled");
        }
        mCurrent = &request;
    }
    zopNetworking::sTransferResult const result = request.perform();
    {
        std::lock_guard lock(mMutex);
        // The request lives in the caller's frame, so the pointer must be gone before perform
        // returns.
        mCurrent = nullptr;
    }

    auto response = std::make_shared<cRESTResponse>();
    response->setHTTPResponse(zopNetworking::makeResponse(result));
    // The body is kept before the outcome is judged, so a 404 response still carries the server's
    // error page.
    response->setBody(std::make_shared<cRESTResponse::Buffer const>(
        reinterpret_cast<unsigned char const*>(body.data()), static_cast<int>(body.size())));
    // The response starts as a failure and only the last branch makes it a success. Cancellation
    // is tested first, so it is reported as such even when the transfer also ended with an error
    // code.
    if (request.isCancelled())
    {
        response->setErrorText("cancelled");
    }
    else if (result.isTooLarge())
    {
        response->setErrorText("response too large");
    }
    else if (result.mCode != 0)
    {
        response->setErrorText(zopNetworking::getTransferErrorText(result.getError()));
    }
    else if (result.mStatus >= 400)
    {
        response->setErrorText("HTTP status " + std::to_string(result.mStatus));
    }
    else
    {
        response->setStatus(cRESTResponse::kSuccess);
    }
    return response;
}

void cRESTClient::setCancelled(bool cancelled)
{
    // The exchange tells whether the flag really changed, so a repeated cancel neither fires the
    // event nor aborts again. Clearing the flag only lets later calls run.
    bool const was = mCancelled.exchange(cancelled);
    if (!cancelled || was)
    {
        return;
    }
    // Fired before the lock is taken, so a listener that comes back into the client does not find
    // the mutex held by its own thread.
    mCancelEvent.fire();
    std::lock_guard lock(mMutex);
    if (mCurrent != nullptr)
    {
        // Holding the lock keeps perform from clearing the pointer and returning, so the request
        // still exists here.
        mCurrent->cancel();
    }
}

zopCore::cString cRESTClient::encodePathSegment(zopCore::cString const& text)
{
    std::string const plain = text.toStdString();
    // "." and ".." would be taken as steps up or across the service's paths.
    if (!plain.empty() && plain.find_first_not_of('.') == std::string::npos)
    {
        // Each dot is written out, so ".." becomes "%2E%2E"; a text such as "a.b" goes to
        // percentEncode below instead.
        std::string dots;
        for (size_t i = 0; i < plain.size(); ++i)
            dots += "%2E";
        return zopCore::cString(dots);
    }
    return zopIO::percentEncode(plain, "");
}

} // namespace zopWebServices
