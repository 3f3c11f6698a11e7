#pragma once

#include "networking/HTTPRequestMethodType.h"
#include "networking/TransferError.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zopNetworking
{

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What one transfer ended with.
struct sTransferResult
{
    CURLcode mCode = CURLE_OK;
    long mStatus = 0; // 0 when no HTTP answer arrived
    HeaderList mHeaders;
    int64_t mContentLength = -1; // -1 when the answer did not give one

    TransferError getError() const;
};

// The failure kind of a libcurl result.
TransferError transferErrorFromCurl(CURLcode code);

// One request over a libcurl easy handle. Every request verifies the TLS peer and
// host, follows up to five redirects, honours the process-wide proxy, verbose and
// certificate-authority settings, and ends as a time-out when no byte arrives for
// a minute. Not copyable; used by one thread, except cancel().
class cCurlRequest
{
public:
    // Receives body bytes; answering false fails the transfer with a write error.
    using BodySink = std::function<bool(char const* data, size_t size)>;
    // Bytes received and expected (0 when unknown); answering false aborts.
    using ProgressCallback = std::function<bool(int64_t received, int64_t total)>;

    cCurlRequest();
    ~cCurlRequest();
    cCurlRequest(cCurlRequest const&) = delete;
    cCurlRequest& operator=(cCurlRequest const&) = delete;

    void setURL(std::string const& url);
    // GET by default; HEAD asks for the headers only.
    void setMethod(HTTPRequestMethodType method);
    // An empty value sends the header present and empty.
    void addHeader(std::string const& name, std::string const& value);
    // The request body; the method should be POST or PUT.
    void setBody(std::string body, std::string const& contentType);
    // Adds a "multipart/form-data" part with a name and a content type but no file name.
    void addFormPart(std::string const& name, std::string const& contentType, void const* data, size_t size);
    // Milliseconds; 0 leaves libcurl's default.
    void setConnectTimeout(long milliseconds);
    // Milliseconds for the whole transfer; 0 means none.
    void setTimeout(long milliseconds);
    // Asks for the body from this offset on ("Range: bytes=<offset>-"); the answer
    // may still be the whole body.
    void setRangeFrom(int64_t offset);
    void setBodySink(BodySink sink) { mSink = std::move(sink); }
    // A sink that appends to the text, failing with a write error beyond the
    // size of a framework buffer (an int).
    static BodySink collectInto(std::string& body);
    void setProgressCallback(ProgressCallback callback) { mProgress = std::move(callback); }

    // Aborts the transfer in progress (or the next one) from any thread.
    void cancel() { mCancelled = true; }
    bool isCancelled() const { return mCancelled; }

    sTransferResult perform();

    // While the body arrives: the status and headers of the current answer.
    long getCurrentStatus() const { return mStatus; }
    HeaderList const& getCurrentHeaders() const { return mHeaders; }

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                          curl_off_t);
    void applySettings();
    void applyProxy();

    CURL* mHandle = nullptr;
    curl_slist* mHeaderList = nullptr;
    curl_mime* mForm = nullptr;
    std::string mURL;
    BodySink mSink;
    ProgressCallback mProgress;
    std::atomic<bool> mCancelled{false};
    long mStatus = 0;
    HeaderList mHeaders;
};

} // namespace zopNetworking
