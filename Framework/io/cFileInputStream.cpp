/*
 * Reads a regular file through a descriptor, with an optional read-ahead buffer in between. The
 * constructor opens and checks the file; read serves bytes from the buffer and refills it through
 * readFromFile, while readAt goes past the buffer with pread. Both end in readWhole, which owns
 * the retry and error handling. The position callers see is mPosition; the descriptor's own offset
 * runs ahead of it by the bytes still buffered, so whatever moves one must settle the other and
 * drop the buffer.
 */
#include "io/cFileInputStream.h"

#include "core/cExceptionBase.h"
#include "io/cFileError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zopIO
{

cFileInputStream::cFileInputStream(cFile const& file, int bufferSize)
    : cBufferableInputStream(bufferSize), mFile(file)
{
    std::string path = file.getAbsolutePath().text();
    if (file.getPath().isEmpty())
        throw zopCore::cExceptionBase("A file stream cannot be opened on empty path.");
    // Opening a folder read-only would succeed, so it is refused here with its own reason before
    // the regular-file check below could give the vaguer one.
    if (file.isDirectory())
        throw cFileReadException::opening(cFileError(path, EISDIR));
    // Opened without waiting, so that a FIFO or a device in place of a file
    // cannot block; only a regular file is read, checked on the descriptor.
    mFD = file.localPath().empty() ? -1 : ::open(file.localPath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (mFD < 0)
    {
        // With an empty local path no system call was made, so errno holds nothing meaningful and
        // ENOENT stands in.
        int const error = file.localPath().empty() ? ENOENT : errno;
        throw cFileReadException::opening(cFileError(path, error));
    }
    struct stat info;
    // F_SETFL with no status flags clears O_NONBLOCK again, which was wanted only for the opening.
    if (::fstat(mFD, &info) != 0 || ::fcntl(mFD, F_SETFL, O_RDONLY) != 0)
    {
        // errno is saved first because close() may overwrite it. The explicit close() is needed
        // since a constructor that throws does not run the destructor.
        int const error = errno;
        close();
        throw cFileReadException::opening(cFileError(path, error));
    }
    if (!S_ISREG(info.st_mode))
    {
        close();
        throw cFileReadException::opening(cFileError(path, zopCore::cString("Not a regular file")));
    }
    mBuffer.resize(getBufferSize());
}

cFileInputStream::~cFileInputStream()
{
    close();
}

int64_t cFileInputStream::getSize()
{
    struct stat info;
    if (mFD < 0 || ::fstat(mFD, &info) != 0)
        return -1;
    return info.st_size;
}

int64_t cFileInputStream::available()
{
    if (mFD < 0)
        return 0;
    // A failed getSize gives -1 and a position may lie past the end; both come out as 0.
    return std::max<int64_t>(0, getSize() - mPosition);
}

void cFileInputStream::close()
{
    if (mFD >= 0)
        ::close(mFD);
    mFD = -1;
    dropBuffer();
}

template <class Read>
int cFileInputStream::readWhole(void* buffer, int n, Read const& readSome) const
{
    // Reads until n bytes or the end of the file, through interruptions.
    int total = 0;
    while (total < n)
    {
        ssize_t got = readSome(static_cast<char*>(buffer) + total, size_t(n - total), total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            int const error = errno;
            throw cFileReadException::reading(cFileError(mFile.getAbsolutePath().text(), error));
        }
        if (got == 0)
            break;
        total += static_cast<int>(got);
    }
    return total;
}

int cFileInputStream::readFromFile(void* buffer, int n)
{
    return readWhole(buffer, n, [this](char* into, size_t count, int) { return ::read(mFD, into, count); });
}

int cFileInputStream::read(void* buffer, int n)
{
    if (mFD < 0 || n <= 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    int total = 0;
    while (total < n)
    {
        if (mBufferStart == mBufferEnd)
        {
            // A remainder at least as large as the buffer goes straight to the caller's memory.
            // With a 4096-byte buffer holding 100 bytes, a read of 5000 copies 100 and fetches
            // 4900 directly; a read of 3000 copies 100, refills, and copies 2900.
            if (mBuffer.empty() || n - total >= static_cast<int>(mBuffer.size()))
            {
                total += readFromFile(out + total, n - total);
                // No further round is needed: readFromFile comes back short only at the end of the
                // file.
                break;
            }
            mBufferStart = 0;
            mBufferEnd = readFromFile(mBuffer.data(), static_cast<int>(mBuffer.size()));
            if (mBufferEnd == 0)
                break;
        }
        size_t step = std::min<size_t>(mBufferEnd - mBufferStart, n - total);
        std::memcpy(out + total, mBuffer.data() + mBufferStart, step);
        mBufferStart += step;
        total += static_cast<int>(step);
    }
    mPosition += total;
    return total;
}

int cFileInputStream::readAt(int64_t position, void* buffer, int n) const
{
    if (mFD < 0 || position < 0 || n <= 0)
        return 0;
    return readWhole(buffer, n,
                     [this, position](char* into, size_t count, int done)
                     { return ::pread(mFD, into, count, position + done); });
}

bool cFileInputStream::setPosition(int64_t position)
{
    // Seeking past the end succeeds; reads there return 0 bytes.
    if (mFD < 0 || position < 0 || ::lseek(mFD, position, SEEK_SET) < 0)
        return false;
    dropBuffer();
    mPosition = position;
    return true;
}

void cFileInputStream::setBufferSize(int size)
{
    cBufferableInputStream::setBufferSize(size);
    // Read-ahead bytes are about to be discarded, so the descriptor returns to the caller's
    // position. After 100 bytes read through a full 4096-byte buffer it stands at 4096 and must go
    // back to 100, or 3996 bytes would be lost.
    if (mFD >= 0)
        ::lseek(mFD, mPosition, SEEK_SET);
    dropBuffer();
    mBuffer.assign(getBufferSize(), 0);
}

void cFileInputStream::dropBuffer()
{
    mBufferStart = mBufferEnd = 0;
}

} // namespace zopIO
