#include "io/cBufferInputStream.h"

#include <algorithm>
#include <cstring>

namespace zopIO
{

void cBufferInputStream::close()
{
    mBuffer.reset();
    mPosition = 0;
}

int cBufferInputStream::read(void* buffer, int n)
{
    int step = static_cast<int>(std::min<int64_t>(std::max(n, 0), available()));
    if (step > 0)
        std::memcpy(buffer, mBuffer->getData() + mPosition, step);
    mPosition += step;
    return step;
}

bool cBufferInputStream::setPosition(int64_t position)
{
    if (!mBuffer || position < 0 || position > mBuffer->getSize())
        return false;
    mPosition = static_cast<int>(position);
    return true;
}

} // namespace zopIO
