/*
 * Writes a file through a buffer and remembers the first failure. openForWrite yields a descriptor
 * or an error number, which the delegated constructor turns into a stream or an exception. write
 * collects small pieces and sends large ones directly; flush and close empty the buffer through
 * flushBuffer and throw the remembered error. Since mError is never reset, one failure marks the
 * stream for the rest of its life.
 */
#include "io/cFileOutputStream.h"

#include "io/cFileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zopIO
{

// The open descriptor, or -1 with the system's reason.
cFileOutputStream::sDescriptor cFileOutputStream::openForWrite(cFile const& file, int mode)
{
    if (file.localPath().empty())
        return {-1, ENOENT};
    if (file.getPath().isDirectoryPath())
        return {-1, EISDIR};
    // A folder that cannot be made says why, not the open that follows it.
    if (!file.createDirectories())
        return {-1, errno};
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == kTruncate ? O_TRUNC : 0);
    int fd = ::open(file.localPath().c_str(), flags, 0666);
    if (fd < 0)
        return {-1, errno};
    // Appending rests on this one seek; later writes continue from the offset it leaves.
    if (mode != kTruncate)
        ::lseek(fd, 0, SEEK_END);
    return {fd, 0};
}

cFileOutputStream::cFileOutputStream(cFile const& file, int mode, int bufferSize)
    : cFileOutputStream(file, openForWrite(file, mode), bufferSize)
{
}

cFileOutputStream::cFileOutputStream(cFile const& file, sDescriptor descriptor, int bufferSize)
    : cBufferableOutputStream(bufferSize), mFile(file), mFD(descriptor.fd)
{
    if (mFD < 0)
        throw cFileWriteException::opening(cFileError(file.getAbsolutePath().text(), descriptor.error));
    mBuffer.reserve(getBufferSize());
}

cFileOutputStream::~cFileOutputStream()
{
    if (mFD < 0)
        return;
    // flushBuffer only records a failure, so nothing is thrown from the destructor. A caller who
    // must know whether the data was written has to call close() first.
    flushBuffer();
    ::close(mFD);
}

void cFileOutputStream::failWrite(int errorNumber) const
{
    throw cFileWriteException::writing(cFileError(mFile.getAbsolutePath().text(), errorNumber));
}

void cFileOutputStream::noteFailure(int errorNumber)
{
    // Later failures are often consequences of the first, whose reason is the one kept.
    if (mError == 0)
        mError = errorNumber;
}

// A write that moved nothing without an error number is a full device.
void cFileOutputStream::noteFailedWrite(ssize_t done)
{
    noteFailure(done < 0 ? errno : ENOSPC);
}

bool cFileOutputStream::writeAll(void const* bytes, size_t n)
{
    auto const* data = static_cast<char const*>(bytes);
    while (n > 0)
    {
        // The system may take only part of the bytes, so the loop moves on by what was taken and
        // repeats until nothing is left.
        ssize_t done = ::write(mFD, data, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
        {
            noteFailedWrite(done);
            return false;
        }
        data += done;
        n -= done;
    }
    return true;
}

bool cFileOutputStream::flushBuffer()
{
    // After a failure the buffered bytes are dropped unwritten, so none land behind a gap in the
    // file. The result reflects any earlier failure too, not just this write.
    if (mError == 0)
        writeAll(mBuffer.data(), mBuffer.size());
    mBuffer.clear();
    return mError == 0;
}

int cFileOutputStream::write(void const* bytes, int n)
{
    if (mFD < 0 || n <= 0)
        return 0;
    size_t capacity = getBufferSize();
    // With a capacity of 10 and 6 bytes held, 4 more are buffered; 5 more force a flush and are
    // then buffered; 12 are written directly after the flush. A capacity of 0 sends every write
    // directly.
    if (mBuffer.size() + n <= capacity)
    {
        mBuffer.insert(mBuffer.end(), static_cast<unsigned char const*>(bytes),
                       static_cast<unsigned char const*>(bytes) + n);
        return n;
    }
    if (!flushBuffer())
        return 0;
    if (static_cast<size_t>(n) <= capacity)
        return write(bytes, n);
    auto const* data = static_cast<char const*>(bytes);
    int total = 0;
    while (total < n)
    {
        ssize_t done = ::write(mFD, data + total, n - total);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
        {
            noteFailedWrite(done);
            break;
        }
        total += static_cast<int>(done);
    }
    return total;
}

void cFileOutputStream::flush()
{
    if (mFD >= 0 && !flushBuffer())
        failWrite(mError);
}

void cFileOutputStream::close()
{
    if (mFD < 0)
        return;
    flushBuffer();
    if (::close(mFD) != 0)
        noteFailure(errno);
    // Cleared before the throw, so that neither the destructor nor a second close() touches a
    // descriptor number the system may have given out again.
    mFD = -1;
    if (mError != 0)
        failWrite(mError);
}

void cFileOutputStream::setBufferSize(int size)
{
    // Pending bytes go out under the old size; if that throws, the size stays unchanged.
    flush();
    cBufferableOutputStream::setBufferSize(size);
    mBuffer.reserve(getBufferSize());
}

} // namespace zopIO
