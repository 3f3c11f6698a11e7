#include "networking/cDownloadableFile.h"

#include "networking/cCurlRequest.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>

namespace zopNetworking
{

namespace
{

struct FileClose
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileClose>;

int64_t sizeOf(std::string const& path)
{
    std::error_code error;
    auto const size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

void removeFile(std::string const& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// The first byte position of a "Content-Range: bytes <first>-<last>/<total>"
// header; -1 when there is none or it cannot be read.
int64_t rangeStart(HeaderList const& headers)
{
    for (auto const& [name, value] : headers)
    {
        if (::strcasecmp(name.c_str(), "Content-Range") != 0)
        {
            continue;
        }
        long long first = -1;
        long long last = -1;
        if (std::sscanf(value.c_str(), "bytes %lld-%lld", &first, &last) == 2 && first >= 0 && last >= first)
        {
            return first;
        }
    }
    return -1;
}

} // namespace

// One request of a transfer and what it has written so far.
struct cDownloadableFile::sAttempt
{
    std::string mPath;    // the temporary file
    int64_t mOffset = 0;  // bytes kept from an earlier transfer
    int64_t mWritten = 0; // bytes written by this request
    bool mKeepPartial = false;
    FilePointer mFile;     // open once the answer was accepted
    bool mRestart = false; // the answer did not fit the range asked for
    bool mRefused = false; // an error status: its body is not written
    bool mWriteFailed = false;
    sTransferResult mResult;
};

cDownloadableFile::cDownloadableFile(zopIO::cURI source) : mSource(std::move(source))
{
    setCancellable(true);
}

zopIO::cFile cDownloadableFile::getTemporaryFile() const
{
    if (mTemporary)
    {
        return *mTemporary;
    }
    return zopIO::cFile(zopIO::cUNCPath(mTarget.getPath().text() + ".download"));
}

void cDownloadableFile::cancel()
{
    if (cancelable())
    {
        setCancelled(true);
    }
}

bool cDownloadableFile::querySize(StopCheck const& stop)
{
    cCurlRequest request;
    request.setURL(mSource.text());
    request.setMethod(kMethodHEAD);
    if (mConnectTimeout >= 1)
    {
        request.setConnectTimeout(mConnectTimeout);
    }
    request.setProgressCallback([&](int64_t, int64_t) { return !(stop && stop()) && !isCancelled(); });
    sTransferResult const result = request.perform();
    if (result.getError() != kTransferNoError || result.mContentLength < 0)
    {
        return false;
    }
    mExpectedSize = result.mContentLength;
    return true;
}

int64_t cDownloadableFile::resumeOffset(bool keepPartialFiles) const
{
    std::string const path = getTemporaryFile().localPath();
    int64_t const size = sizeOf(path);
    if (keepPartialFiles && size > 0 && size < mExpectedSize)
    {
        return size;
    }
    removeFile(path);
    return 0;
}

bool cDownloadableFile::transfer(bool keepPartialFiles, ByteCounter const& counter, StopCheck const& stop)
{
    setCancelled(false);
    mFailure = kTransferNoError;
    sAttempt state;
    state.mPath = getTemporaryFile().localPath();
    state.mKeepPartial = keepPartialFiles;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(state.mPath).parent_path(), ignored);
    state.mOffset = resumeOffset(keepPartialFiles);
    if (attempt(state, counter, stop) == Outcome::kRestart)
    {
        state = sAttempt{state.mPath};
        state.mKeepPartial = keepPartialFiles;
        removeFile(state.mPath);
        attempt(state, counter, stop);
    }
    return install(state);
}

cDownloadableFile::Outcome cDownloadableFile::attempt(sAttempt& state, ByteCounter const& counter,
                                                      StopCheck const& stop)
{
    cCurlRequest request;
    request.setURL(mSource.text());
    if (mConnectTimeout >= 1)
    {
        request.setConnectTimeout(mConnectTimeout);
    }
    if (state.mOffset > 0)
    {
        request.setRangeFrom(state.mOffset);
    }
    int64_t const expected = mExpectedSize;
    request.setProgressCallback([&](int64_t, int64_t) { return !(stop && stop()) && !isCancelled(); });
    request.setBodySink(
        [&](char const* data, size_t size)
        {
            if (!state.mFile && !open(state, request.getCurrentStatus(), request.getCurrentHeaders()))
            {
                return false;
            }
            if (std::fwrite(data, 1, size, state.mFile.get()) != size)
            {
                state.mWriteFailed = true;
                return false;
            }
            state.mWritten += static_cast<int64_t>(size);
            if (counter)
            {
                counter(static_cast<int64_t>(size));
            }
            if (expected > 0)
            {
                setProgress(
                    static_cast<float>(static_cast<double>(state.mOffset + state.mWritten) / expected));
            }
            return true;
        });
    state.mResult = request.perform();
    if (!state.mFile && state.mOffset > 0 && state.mResult.mStatus >= 400)
    {
        // An error answer without a body to a resume.
        state.mRestart = true;
    }
    return state.mRestart && !isCancelled() && !(stop && stop()) ? Outcome::kRestart : Outcome::kDone;
}

bool cDownloadableFile::open(sAttempt& state, long status, HeaderList const& headers)
{
    // A partial answer is usable only from exactly the offset asked for; on a
    // resume, any answer but that or the full body starts the transfer over.
    bool const partial = status == 206;
    if (status >= 400 || (partial && rangeStart(headers) != state.mOffset) ||
        (!partial && state.mOffset > 0 && status != 200))
    {
        state.mRestart = state.mOffset > 0;
        state.mRefused = !state.mRestart;
        return false;
    }
    bool const resumed = partial && state.mOffset > 0;
    if (!resumed)
    {
        state.mOffset = 0;
    }
    state.mFile.reset(std::fopen(state.mPath.c_str(), resumed ? "ab" : "wb"));
    if (!state.mFile)
    {
        state.mWriteFailed = true;
        return false;
    }
    return true;
}

bool cDownloadableFile::install(sAttempt& state)
{
    TransferError error = state.mResult.getError();
    if (state.mWriteFailed)
    {
        error = kTransferWriteError;
    }
    else if (state.mRefused || state.mRestart)
    {
        error = kTransferGenericError;
    }
    if (error == kTransferNoError && !state.mFile)
    {
        // An empty body still makes a file.
        state.mFile.reset(std::fopen(state.mPath.c_str(), "wb"));
    }
    if (error == kTransferNoError && (!state.mFile || std::fflush(state.mFile.get()) != 0))
    {
        error = kTransferWriteError;
    }
    bool const closed = !state.mFile || std::fclose(state.mFile.release()) == 0;
    if (error == kTransferNoError && !closed)
    {
        error = kTransferWriteError;
    }
    if (error == kTransferNoError && mExpectedSize > 0 && sizeOf(state.mPath) != mExpectedSize)
    {
        error = kTransferGenericError;
    }
    if (error == kTransferNoError && std::rename(state.mPath.c_str(), mTarget.localPath().c_str()) != 0)
    {
        error = kTransferWriteError;
    }
    if (error != kTransferNoError)
    {
        fail(error, state.mKeepPartial);
        return false;
    }
    setProgress(1.0f);
    return true;
}

void cDownloadableFile::fail(TransferError error, bool keepPartialFiles)
{
    mFailure = error;
    if (!keepPartialFiles)
    {
        removeFile(getTemporaryFile().localPath());
    }
}

} // namespace zopNetworking
