/*
 * Fetches one file over a request into a temporary file and renames it onto the target once the
 * result has been checked. transfer decides how many old bytes to keep, runs attempt, repeats it
 * at most once from zero if the answer did not fit the range, and leaves the verdict to install.
 * An sAttempt carries the offset, the open file and the failure flags between these steps: the
 * body sink sets them, and install turns them into an error kind and texts. The validator file
 * beside the temporary file is written before the body and removed whenever the partial data is
 * dropped or installed.
 */
#include "networking/cDownloadableFile.h"

#include "core/SystemReason.h"
#include "networking/cCurlRequest.h"
#include "platform/security/Digest.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The -1 keeps a missing file apart from an empty one of 0 bytes.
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

std::string headerValue(HeaderList const& headers, char const* wanted)
{
    for (auto const& [name, value] : headers)
    {
        // HTTP header names ignore case. The first match wins, and an absent header gives the same
        // empty text as one without a value.
        if (::strcasecmp(name.c_str(), wanted) == 0)
        {
            return value;
        }
    }
    return {};
}

// What "If-Range" can carry: a strong entity tag, else the modification date
// (a weak tag never matches there).
std::string validatorOf(HeaderList const& headers)
{
    std::string const tag = headerValue(headers, "ETag");
    // A tag such as W/"abc" is passed over in favour of the date.
    if (!tag.empty() && !tag.starts_with("W/"))
    {
        return tag;
    }
    return headerValue(headers, "Last-Modified");
}

std::string readSmallFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    // The buffer is larger than the 200 characters isSendable accepts, so an overlong file is
    // still rejected after being cut to 256. A file that cannot be opened yields an empty text,
    // which is rejected as well.
    std::string text(256, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

void writeSmallFile(std::string const& path, std::string const& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Validators are header values; one with line breaks or beyond a header's
// reasonable size is not sent back.
bool isSendable(std::string const& validator)
{
    if (validator.empty() || validator.size() > 200)
    {
        return false;
    }
    for (char c : validator)
    {
        // A line break would end the If-Range header early and turn the rest into further header
        // text.
        if (c == '\r' || c == '\n' || c == '\0')
        {
            return false;
        }
    }
    return true;
}

std::string sha256Hex(std::string const& path)
{
    platform::security::Digest digest(platform::security::DigestKind::SHA256);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> buffer(1 << 16);
    while (in)
    {
        // The last read usually comes up short and ends the loop, but its bytes still count:
        // 100000 bytes arrive as 65536 and then 34464, which is why gcount and not the buffer size
        // goes to the digest.
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        digest.update({buffer.data(), static_cast<size_t>(in.gcount())});
    }
    static char const kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest.finish())
    {
        // The high half comes first, so the byte 0xA7 becomes "a7".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

bool sameHex(std::string const& left, std::string const& right)
{
    // Digits in upper and lower case are equal, so a caller may give the digest in either form.
    return left.size() == right.size() && ::strcasecmp(left.c_str(), right.c_str()) == 0;
}

} // namespace

// One request of a transfer and what it has written so far.
struct cDownloadableFile::sAttempt
{
    std::string mPath;    // the temporary file
    int64_t mOffset = 0;  // bytes kept from an earlier transfer
    int64_t mWritten = 0; // bytes written by this request
    // Decides both whether open stores a validator and whether a failure leaves the temporary file
    // in place.
    bool mKeepPartial = false;
    FilePointer mFile;     // open once the answer was accepted
    bool mRestart = false; // the answer did not fit the range asked for
    bool mRefused = false; // an error status: its body is not written
    bool mWriteFailed = false;
    int mWriteError = 0;   // the system's error number of the failed write
    bool mTooLong = false; // the body passed the expected size
    sTransferResult mResult;
};

cDownloadableFile::cDownloadableFile(zopIO::cURI source)
    : mSource(std::move(source)), mIdleTimeout(cCurlRequest::kIdleTimeoutMilliseconds),
      mLowSpeedBytes(cCurlRequest::kLowSpeedBytesPerSecond), mLowSpeedSeconds(cCurlRequest::kLowSpeedSeconds)
{
    setCancellable(true);
}

std::string cDownloadableFile::getFailureMessage() const
{
    // The texts are returned as copies made under the lock, because a transfer on another thread
    // may be replacing them.
    std::lock_guard lock(mMessageMutex);
    return mFailureMessage;
}

std::string cDownloadableFile::getFailureReason() const
{
    std::lock_guard lock(mMessageMutex);
    return mFailureReason;
}

std::string cDownloadableFile::validatorPath() const
{
    return getTemporaryFile().localPath() + ".validator";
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
    // An empty StopCheck is tested first, since calling an empty std::function throws.
    request.setProgressCallback([&](int64_t, int64_t) { return !(stop && stop()) && !isCancelled(); });
    sTransferResult const result = request.perform();
    // Without a usable length the expected size keeps its earlier value.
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
    // With 1000 bytes expected, a file of 400 resumes at 400, but one of 1000 does not, as no byte
    // would be left to ask for. An unknown size is 0, so the comparison fails and nothing is
    // resumed.
    if (keepPartialFiles && size > 0 && size < mExpectedSize && isSendable(readSmallFile(validatorPath())))
    {
        return size;
    }
    // The partial data and its validator go together, so that neither is later paired with a
    // stranger.
    removeFile(path);
    removeFile(validatorPath());
    return 0;
}

bool cDownloadableFile::transfer(bool keepPartialFiles, ByteCounter const& counter, StopCheck const& stop)
{
    // Clears the flag of an earlier run; a cancel made before this call therefore has no effect on
    // it.
    setCancelled(false);
    mFailure = kTransferNoError;
    {
        std::lock_guard lock(mMessageMutex);
        mFailureMessage.clear();
        mFailureReason.clear();
    }
    sAttempt state;
    state.mPath = getTemporaryFile().localPath();
    state.mKeepPartial = keepPartialFiles;
    std::error_code ignored;
    // An error here is not lost: opening the temporary file then fails and is reported as a write
    // error.
    std::filesystem::create_directories(std::filesystem::path(state.mPath).parent_path(), ignored);
    state.mOffset = resumeOffset(keepPartialFiles);
    // One repeat is enough, because a restart is asked for only when the offset is above 0 and the
    // second attempt starts at 0.
    if (attempt(state, counter, stop) == Outcome::kRestart)
    {
        std::string const path = std::move(state.mPath);
        // The fresh state also closes any open file and clears the flags of the first answer,
        // which install would otherwise read as failures.
        state = sAttempt();
        state.mPath = path;
        state.mKeepPartial = keepPartialFiles;
        removeFile(state.mPath);
        removeFile(validatorPath());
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
    if (mDeadline > 0)
    {
        request.setTimeout(mDeadline);
    }
    request.setIdleTimeout(mIdleTimeout);
    request.setLowSpeedLimit(mLowSpeedBytes, mLowSpeedSeconds);
    if (state.mOffset > 0)
    {
        request.setRangeFrom(state.mOffset);
        request.addHeader("If-Range", readSmallFile(validatorPath()));
    }
    // A copy keeps the limit and the progress of this request steady if the expected size is set
    // meanwhile.
    int64_t const expected = mExpectedSize;
    request.setProgressCallback([&](int64_t, int64_t) { return !(stop && stop()) && !isCancelled(); });
    request.setBodySink(
        [&](char const* data, size_t size)
        {
            // The file is opened at the first piece of the body, when the status and headers are
            // there to judge; until then the old partial bytes stay untouched.
            if (!state.mFile && !open(state, request.getCurrentStatus(), request.getCurrentHeaders()))
            {
                return false;
            }
            // Checked before writing, so no byte of the offending piece reaches the file. With 400
            // kept, 500 written and 1000 expected, a piece of 100 passes and one of 101 does not.
            if (expected > 0 && state.mOffset + state.mWritten + static_cast<int64_t>(size) > expected)
            {
                // An endless or wrong body must not fill the disk.
                state.mTooLong = true;
                return false;
            }
            if (std::fwrite(data, 1, size, state.mFile.get()) != size)
            {
                state.mWriteFailed = true;
                state.mWriteError = errno;
                return false;
            }
            state.mWritten += static_cast<int64_t>(size);
            // The counter gets only new bytes, while the progress includes the kept ones: 400 kept
            // and 300 written of 1000 show as 0.7.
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
    // The sink never ran, so open could not judge the status; a 416 to a range beyond the end of
    // the file is such a case.
    if (!state.mFile && state.mOffset > 0 && state.mResult.mStatus >= 400)
    {
        // An error answer without a body to a resume.
        state.mRestart = true;
    }
    // After a cancel there is no second request; mRestart stays set, so install still counts the
    // attempt as failed.
    return state.mRestart && !isCancelled() && !(stop && stop()) ? Outcome::kRestart : Outcome::kDone;
}

bool cDownloadableFile::open(sAttempt& state, long status, HeaderList const& headers)
{
    // A partial answer is usable only from exactly the offset asked for; on a
    // resume, any answer but that or the full body starts the transfer over.
    bool const partial = status == 206;
    // At offset 400, a 206 from 400 or a 200 is accepted, and a 206 from 0 is not. At offset 0, a
    // 206 must begin at byte 0.
    if (status >= 400 || (partial && rangeStart(headers) != state.mOffset) ||
        (!partial && state.mOffset > 0 && status != 200))
    {
        // Exactly one of the two flags is set: a rejected resume gets another try, a rejected
        // first request is final.
        state.mRestart = state.mOffset > 0;
        state.mRefused = !state.mRestart;
        return false;
    }
    bool const resumed = partial && state.mOffset > 0;
    if (!resumed)
    {
        // The whole body is coming, so the kept bytes no longer count; leaving the offset would
        // make the length check stop the body too early.
        state.mOffset = 0;
        std::string const validator = validatorOf(headers);
        // Stored ahead of the body, so that a transfer broken off later leaves a partial file that
        // can be resumed. Without a usable validator the old one is removed, as it would describe
        // other bytes.
        if (state.mKeepPartial && isSendable(validator))
        {
            writeSmallFile(validatorPath(), validator);
        }
        else
        {
            removeFile(validatorPath());
        }
    }
    // Appending keeps the bytes already there, while "wb" empties the file for a full body.
    state.mFile.reset(std::fopen(state.mPath.c_str(), resumed ? "ab" : "wb"));
    if (!state.mFile)
    {
        state.mWriteFailed = true;
        state.mWriteError = errno;
        return false;
    }
    return true;
}

bool cDownloadableFile::isComplete(sAttempt const& state) const
{
    // Measured on disk, so kept and new bytes are checked together: 400 kept and 500 received do
    // not make 1000.
    if (mExpectedSize > 0 && sizeOf(state.mPath) != mExpectedSize)
    {
        return false;
    }
    // A matching digest proves the content by itself, even when the length was never announced.
    if (!mExpectedSHA256.empty())
    {
        return sameHex(sha256Hex(state.mPath), mExpectedSHA256);
    }
    // A body cut off by a closed connection looks complete when its length was
    // never announced.
    return mExpectedSize > 0 || state.mResult.isLengthKnown();
}

bool cDownloadableFile::install(sAttempt& state)
{
    TransferError error = state.mResult.getError();
    std::string message = state.mResult.mMessage;
    // The sink's refusal ends the request early, so the flags are looked at first: they tell the
    // real cause, which replaces the error of the broken-off request. Each later step runs only
    // while no error is set, which preserves the first one.
    if (state.mWriteFailed)
    {
        error = kTransferWriteError;
    }
    else if (state.mTooLong)
    {
        error = kTransferGenericError;
        message = "The body is longer than the expected " + std::to_string(mExpectedSize) + " bytes";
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
    // Written bytes may still sit in the stream's buffer, and a full disk can show up only when
    // they are flushed.
    if (error == kTransferNoError && (!state.mFile || std::fflush(state.mFile.get()) != 0))
    {
        error = kTransferWriteError;
        state.mWriteError = errno;
    }
    // release gives up ownership, so the deleter does not close the file a second time. Closing
    // happens on failure too, before fail may remove the file.
    bool const closed = !state.mFile || std::fclose(state.mFile.release()) == 0;
    if (error == kTransferNoError && !closed)
    {
        error = kTransferWriteError;
        state.mWriteError = errno;
    }
    // Comes after the close, because the size and digest are read back through the path and need
    // all bytes on disk.
    if (error == kTransferNoError && !isComplete(state))
    {
        error = kTransferGenericError;
        message = "The body did not arrive whole";
    }
    // The rename swaps in the new file in one step. It cannot cross file systems, so a temporary
    // file set on another one ends here as a write error.
    if (error == kTransferNoError && std::rename(state.mPath.c_str(), mTarget.localPath().c_str()) != 0)
    {
        error = kTransferWriteError;
        state.mWriteError = errno;
    }
    if (error != kTransferNoError)
    {
        fail(error, std::move(message), failureReason(state, error), state.mKeepPartial);
        return false;
    }
    removeFile(validatorPath());
    setProgress(1.0f);
    return true;
}

std::string cDownloadableFile::failureReason(sAttempt const& state, TransferError error) const
{
    // The order runs from local causes to the server's answer: a write error is named first, since
    // the request it broke off would only describe the consequence. A write error without a number
    // falls through to the later cases.
    if (error == kTransferWriteError && state.mWriteError != 0)
    {
        std::string reason = "The downloaded file could not be written: ";
        reason += zopCore::systemReason(state.mWriteError).toStdString();
        return reason;
    }
    if (state.mTooLong)
    {
        std::string reason = "The server sent more than the ";
        reason += std::to_string(mExpectedSize);
        reason += " bytes expected";
        return reason;
    }
    if (state.mRefused || state.mResult.mStatus >= 400)
        return state.mResult.describeFailure();
    if (state.mRestart)
        return "The server's answer did not fit the part of the file asked for";
    // Reached when isComplete turned the file down, for instance with 900 of 1000 bytes.
    if (error == kTransferGenericError && state.mResult.mCode == 0)
        return "The file did not arrive whole";
    return state.mResult.describeFailure();
}

void cDownloadableFile::fail(TransferError error, std::string message, std::string reason,
                             bool keepPartialFiles)
{
    {
        std::lock_guard lock(mMessageMutex);
        mFailureMessage = std::move(message);
        mFailureReason = std::move(reason);
    }
    // Set after the texts, so that a thread seeing the new kind finds its words already in place.
    mFailure = error;
    // When partial files are kept both files stay, and resumeOffset decides at the next transfer
    // whether they can be used.
    if (!keepPartialFiles)
    {
        removeFile(getTemporaryFile().localPath());
        removeFile(validatorPath());
    }
}

} // namespace zopNetworking
