#pragma once

#include "networking/HTTPRequestMethodType.h"
#include "networking/TransferError.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zopNetworking
{

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What one transfer ended with.
struct sTransferResult
{
    int mCode = 0;    // the libcurl result (CURLcode); 0 is success
    long mStatus = 0; // 0 when no HTTP answer arrived
    HeaderList mHeaders;
    int64_t mContentLength = -1; // -1 when the answer did not give one
    bool mChunked = false;       // the body came in chunks, up to their terminator
    // Why the transfer failed, in words: libcurl's own text, the message of an
    // exception thrown by a callback, or the reason the request was refused.
    std::string mMessage;
    long mSystemError = 0; // the system's error number of a failed connect, else 0

    TransferError getError() const;
    // Why the transfer failed, as a sentence for the user (without its final
    // stop): "The server answered 404 Not Found", "The server could not be
    // reached: Connection refused", "The server's certificate was refused".
    // Empty for a transfer that did not fail.
    std::string describeFailure() const;
    // The body passed the request's maximum size.
    bool isTooLarge() const;
    // The body's length was announced (Content-Length or chunks), so a complete
    // transfer shows that every byte arrived.
    bool isLengthKnown() const { return mContentLength >= 0 || mChunked; }
};

// The failure kind of a libcurl result.
TransferError transferErrorFromCurl(int code);

// One request over a libcurl easy handle. Every request fetches only http and
// https addresses (redirects included), verifies the TLS peer and host, follows up
// to five redirects, honours the process-wide proxy, verbose and
// certificate-authority settings, ends as a time-out when no byte moves for a
// minute or fewer than the low-speed limit arrive over its interval, and stops
// with a failure when a callback throws (the exception's text becomes the
// result's message). Not copyable; used by one thread, except cancel().
class cCurlRequest
{
public:
    // Receives body bytes; answering false fails the transfer with a write error.
    using BodySink = std::function<bool(char const* data, size_t size)>;
    // Bytes received and expected (0 when unknown); answering false aborts.
    using ProgressCallback = std::function<bool(int64_t received, int64_t total)>;

    static constexpr long kIdleTimeoutMilliseconds = 60000;
    static constexpr long kLowSpeedBytesPerSecond = 256;
    static constexpr long kLowSpeedSeconds = 60;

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
    // Milliseconds for the whole transfer (a deadline); 0 means none.
    void setTimeout(long milliseconds);
    // Milliseconds without a byte sent or received before the transfer ends as
    // a time-out; 0 means none.
    void setIdleTimeout(long milliseconds) { mIdleTimeout = milliseconds; }
    // The transfer ends as a time-out when it moves fewer bytes per second than
    // the limit for that many seconds in a row; a limit of 0 turns it off.
    void setLowSpeedLimit(long bytesPerSecond, long seconds);
    // The body may not grow beyond this many bytes (an announced larger length
    // fails at once); a larger one fails with kTransferGenericError. 0 means no
    // limit.
    void setMaximumBodySize(int64_t bytes) { mMaximumBodySize = bytes; }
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
    struct sHandles;
    struct sCallbacks;
    friend struct sCallbacks;

    void applySettings();
    void applyProxy();
    size_t takeHeader(std::string_view line);
    bool mayFollow(std::string const& location);
    size_t takeBody(char const* data, size_t bytes);
    // Answers false to stop the transfer.
    bool takeProgress(int64_t total, int64_t downloaded, int64_t uploaded);

    std::unique_ptr<sHandles> mHandles;
    std::string mURL;
    BodySink mSink;
    ProgressCallback mProgress;
    std::atomic<bool> mCancelled{false};
    long mIdleTimeout = kIdleTimeoutMilliseconds;
    long mLowSpeedBytes = kLowSpeedBytesPerSecond;
    long mLowSpeedSeconds = kLowSpeedSeconds;
    int64_t mMaximumBodySize = 0;
    long mStatus = 0;
    HeaderList mHeaders;
};

} // namespace zopNetworking
