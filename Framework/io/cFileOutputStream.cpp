#include "io/cFileOutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zopIO
{

namespace
{

int openForWrite(cFile const& file, int mode)
{
    if (file.localPath().empty() || file.getPath().isDirectoryPath())
        return -1;
    file.createDirectories();
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == cFileOutputStream::kTruncate ? O_TRUNC : 0);
    int fd = ::open(file.localPath().c_str(), flags, 0666);
    if (fd >= 0 && mode != cFileOutputStream::kTruncate)
        ::lseek(fd, 0, SEEK_END);
    return fd;
}

} // namespace

cFileOutputStream::cFileOutputStream(cFile const& file, int mode, int bufferSize)
    : cFileOutputStream(file, sDescriptor{openForWrite(file, mode)}, bufferSize)
{
}

cFileOutputStream::cFileOutputStream(cFile const& file, sDescriptor descriptor, int bufferSize)
    : cBufferableOutputStream(bufferSize), mFile(file), mFD(descriptor.fd)
{
    if (mFD < 0)
        throw cOutputStreamException("Can not open file for write: " + file.getAbsolutePath().text());
    mBuffer.reserve(getBufferSize());
}

cFileOutputStream::~cFileOutputStream()
{
    if (mFD < 0)
        return;
    flushBuffer();
    ::close(mFD);
}

void cFileOutputStream::failWrite() const
{
    throw cOutputStreamException("Can not write file: " + mFile.getAbsolutePath().text());
}

bool cFileOutputStream::writeAll(void const* bytes, size_t n)
{
    auto const* data = static_cast<char const*>(bytes);
    while (n > 0)
    {
        ssize_t done = ::write(mFD, data, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        n -= done;
    }
    return true;
}

bool cFileOutputStream::flushBuffer()
{
    if (!writeAll(mBuffer.data(), mBuffer.size()))
        mFailed = true;
    mBuffer.clear();
    return !mFailed;
}

int cFileOutputStream::write(void const* bytes, int n)
{
    if (mFD < 0 || n <= 0)
        return 0;
    size_t capacity = getBufferSize();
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
            break;
        total += static_cast<int>(done);
    }
    mFailed = mFailed || total < n;
    return total;
}

void cFileOutputStream::flush()
{
    if (mFD >= 0 && !flushBuffer())
        failWrite();
}

void cFileOutputStream::close()
{
    if (mFD < 0)
        return;
    bool written = flushBuffer();
    written = ::close(mFD) == 0 && written;
    mFD = -1;
    if (!written)
        failWrite();
}

void cFileOutputStream::setBufferSize(int size)
{
    flush();
    cBufferableOutputStream::setBufferSize(size);
    mBuffer.reserve(getBufferSize());
}

} // namespace zopIO
