#pragma once

#include "core/cBuffer.h"
#include "core/cRunnable.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "networking/TransferError.h"
#include "networking/cHTTPHeader.h"
#include "networking/cHTTPResponse.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace zopNetworking
{

class cCurlRequest;

// One synchronous GET of a URL into memory, with the system proxy settings, as a
// runnable: a stop request aborts the transfer in progress. After run(): the body
// (whatever the status), the response (null when no HTTP answer arrived), the
// failure kind (an HTTP status of 400 or above counts as kTransferGenericError)
// and the exit status (kExitStatusOK without a failure, else kExitStatusFailure).
class cFileDownloader : public zopCore::cRunnable
{
public:
    using Buffer = zopCore::cBuffer<unsigned char, int>;

    cFileDownloader() = default;
    explicit cFileDownloader(zopIO::cURI const& url) : mURL(url) {}

    void setURL(zopIO::cURI const& url) { mURL = url; }
    zopIO::cURI const& getURL() const { return mURL; }
    // Headers go out in the order they were added.
    void addHeader(std::shared_ptr<cHTTPHeader const> header);
    // Milliseconds for the whole transfer; 0 (the default) means none.
    void setTimeout(long milliseconds) { mTimeout = milliseconds; }
    // The most bytes the body may have; a longer body ends the transfer as a
    // kTransferWriteError with isTooLarge(). 0 (the default) means no bound.
    void setMaximumSize(size_t bytes) { mMaximumSize = bytes; }
    bool isTooLarge() const { return mTooLarge; }

    void run() override;
    void setStopRequested(bool stop) override;

    std::shared_ptr<Buffer> getData() const { return mData; }
    std::shared_ptr<cHTTPResponse> getResponse() const { return mResponse; }
    TransferError getErrorCode() const { return mError; }
    // "write error", "timeout", ... (see getTransferErrorText).
    zopCore::cString getErrorText() const { return getTransferErrorText(mError); }

private:
    zopIO::cURI mURL;
    std::vector<std::shared_ptr<cHTTPHeader const>> mHeaders;
    long mTimeout = 0;
    size_t mMaximumSize = 0;
    bool mTooLarge = false;
    std::shared_ptr<Buffer> mData = std::make_shared<Buffer>();
    std::shared_ptr<cHTTPResponse> mResponse;
    TransferError mError = kTransferNoError;
    std::mutex mMutex;
    cCurlRequest* mRequest = nullptr; // the transfer in progress, guarded by mMutex
};

} // namespace zopNetworking
