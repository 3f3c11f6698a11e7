#pragma once

#include "core/cProgress.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "networking/TransferError.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zopNetworking
{

// One file to fetch from a source address into a target file, with its own
// progress (cancellable). The body goes into a temporary file (the target's path
// followed by ".download" unless set otherwise), which replaces the target by a
// rename only after the whole body arrived with a status below 400 and, when the
// expected size is known, with that size; the old target is untouched otherwise.
// With partial files kept, a temporary file shorter than the expected size is
// resumed: its bytes are kept only when the server answers 206 from exactly that
// offset; a full answer (200) rewrites it from the start, anything else starts
// over without a range. A resume sends "If-Range" with the validator of the
// first answer (its strong ETag, else its Last-Modified), kept beside the
// temporary file as "<temporary>.validator", so that a file changed on the server
// starts over instead of splicing two versions; a partial file without a
// validator is not resumed.
//
// A body longer than the expected size is stopped as soon as it passes it. When
// the size is unknown, a transfer is complete only when the answer announced its
// length (Content-Length or chunks) and it arrived, or when the SHA-256 digest
// the caller gave matches. Only http and https addresses are fetched.
class cDownloadableFile : public zopCore::cProgress
{
public:
    // Bytes written to the temporary file; the first argument is the count.
    using ByteCounter = std::function<void(int64_t)>;
    // Answers true when the transfer must stop.
    using StopCheck = std::function<bool()>;

    explicit cDownloadableFile(zopIO::cURI source);

    zopIO::cURI const& getURL() const { return mSource; }
    void setExpectedSize(int64_t size) { mExpectedSize = size; }
    // 0 when unknown.
    int64_t getExpectedSize() const { return mExpectedSize; }
    void setTargetFile(zopIO::cFile const& target) { mTarget = target; }
    zopIO::cFile const& getTargetFile() const { return mTarget; }
    void setTemporaryFile(zopIO::cFile const& file) { mTemporary = file; }
    zopIO::cFile getTemporaryFile() const;
    // Milliseconds; used when at least 1.
    void setConnectTimeout(long milliseconds) { mConnectTimeout = milliseconds; }
    // Milliseconds for a whole transfer; 0 (the default) means none.
    void setDeadline(long milliseconds) { mDeadline = milliseconds; }
    // Milliseconds without a byte before a transfer ends as a time-out.
    void setIdleTimeout(long milliseconds) { mIdleTimeout = milliseconds; }
    // A transfer slower than this many bytes per second for that many seconds
    // in a row ends as a time-out; 0 bytes turns the limit off.
    void setLowSpeedLimit(long bytesPerSecond, long seconds)
    {
        mLowSpeedBytes = bytesPerSecond;
        mLowSpeedSeconds = seconds;
    }
    // The SHA-256 digest of the whole file in hexadecimal; a file whose digest
    // differs is not installed. Empty (the default) checks nothing.
    void setExpectedSHA256(std::string hex) { mExpectedSHA256 = std::move(hex); }
    TransferError getFailureKind() const { return mFailure; }
    // Why the last transfer failed, in words; empty when it did not or no words came.
    std::string getFailureMessage() const;
    // Why the last transfer failed, as a sentence for the user (see
    // sTransferResult::describeFailure): "The server answered 404 Not Found",
    // "The downloaded file could not be written: No space left on device".
    // Empty when it did not fail.
    std::string getFailureReason() const;

    // Asks the server for the size (a HEAD request) and takes it as the expected
    // size; answers whether a size came.
    bool querySize(StopCheck const& stop = {});
    // The transfer, on the calling thread; answers whether the target now holds
    // the file. Sets the failure kind (kTransferNoError on success).
    bool transfer(bool keepPartialFiles, ByteCounter const& counter = {}, StopCheck const& stop = {});

    // Sets the cancelled flag, which stops a transfer in progress.
    void cancel() override;

private:
    struct sAttempt;
    enum class Outcome
    {
        kDone,
        kRestart
    };
    Outcome attempt(sAttempt& state, ByteCounter const& counter, StopCheck const& stop);
    // Opens the temporary file for the answer's body, or refuses the answer.
    bool open(sAttempt& state, long status, std::vector<std::pair<std::string, std::string>> const& headers);
    int64_t resumeOffset(bool keepPartialFiles) const;
    std::string validatorPath() const;
    bool isComplete(sAttempt const& state) const;
    bool install(sAttempt& state);
    std::string failureReason(sAttempt const& state, TransferError error) const;
    void fail(TransferError error, std::string message, std::string reason, bool keepPartialFiles);

    zopIO::cURI mSource;
    zopIO::cFile mTarget;
    std::optional<zopIO::cFile> mTemporary;
    std::atomic<int64_t> mExpectedSize{0};
    long mConnectTimeout = 0;
    long mDeadline = 0;
    long mIdleTimeout;
    long mLowSpeedBytes;
    long mLowSpeedSeconds;
    std::string mExpectedSHA256;
    std::atomic<TransferError> mFailure{kTransferNoError};
    mutable std::mutex mMessageMutex;
    std::string mFailureMessage; // guarded by mMessageMutex
    std::string mFailureReason;  // guarded by mMessageMutex
};

} // namespace zopNetworking
