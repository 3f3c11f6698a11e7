#include "io/cBufferOutputStream.h"

#include <climits>
#include <cstring>

namespace zopIO
{

int cBufferOutputStream::write(void const* bytes, int n)
{
    if (n <= 0 || n > INT_MAX - mSize)
        return 0;
    if (mSize + n > mBuffer->getSize())
    {
        int64_t grown = std::max<int64_t>(int64_t(mSize) + n, int64_t(mBuffer->getSize()) * 2);
        mBuffer->resize(static_cast<int>(std::min<int64_t>(grown, INT_MAX)));
    }
    std::memcpy(mBuffer->getData() + mSize, bytes, n);
    mSize += n;
    return n;
}

std::shared_ptr<ByteBuffer> cBufferOutputStream::getBuffer()
{
    if (mBuffer->getSize() != mSize)
        mBuffer->resize(mSize);
    return mBuffer;
}

} // namespace zopIO
