#pragma once

#include "core/cProgress.h"
#include "io/cFile.h"
#include "io/cURI.h"
#include "networking/TransferError.h"

#include <atomic>
#include <cstdint>
#include <functional>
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
// over without a range.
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
    TransferError getFailureKind() const { return mFailure; }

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
    bool install(sAttempt& state);
    void fail(TransferError error, bool keepPartialFiles);

    zopIO::cURI mSource;
    zopIO::cFile mTarget;
    std::optional<zopIO::cFile> mTemporary;
    std::atomic<int64_t> mExpectedSize{0};
    long mConnectTimeout = 0;
    std::atomic<TransferError> mFailure{kTransferNoError};
};

} // namespace zopNetworking
