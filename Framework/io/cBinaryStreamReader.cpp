#include "io/cBinaryStreamReader.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace zopIO
{

namespace
{

[[noreturn]] void terminatedPrematurely()
{
    throw zopCore::cExceptionBase("File terminated prematurely.");
}

} // namespace

cBinaryStreamReader::cBinaryStreamReader(std::shared_ptr<cInputStream> stream, bool swap)
    : mStream(std::move(stream)), mSwap(swap)
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
}

bool cBinaryStreamReader::readBlock(void* bytes, int64_t n)
{
    auto* out = static_cast<unsigned char*>(bytes);
    while (n > 0)
    {
        int got = mStream->read(out, static_cast<int>(std::min<int64_t>(n, INT_MAX)));
        if (got <= 0)
            return false;
        out += got;
        n -= got;
    }
    return true;
}

void cBinaryStreamReader::swapWords(void* values, int n) const
{
    if (!mSwap)
        return;
    auto* bytes = static_cast<unsigned char*>(values);
    for (int i = 0; i < n; ++i, bytes += 4)
    {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
}

uint32_t cBinaryStreamReader::readUInt32()
{
    uint32_t value = 0;
    if (!readBlock(&value, sizeof value))
        terminatedPrematurely();
    swapWords(&value, 1);
    return value;
}

float cBinaryStreamReader::readFloat()
{
    uint32_t bits = readUInt32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool cBinaryStreamReader::readWords(void* values, int n)
{
    if (n <= 0)
        return n == 0;
    bool complete = readBlock(values, int64_t(n) * 4);
    swapWords(values, n);
    return complete;
}

bool cBinaryStreamReader::readFloats(float* values, int n)
{
    return readWords(values, n);
}

bool cBinaryStreamReader::readInt32s(int32_t* values, int n)
{
    return readWords(values, n);
}

zopCore::cString cBinaryStreamReader::readString()
{
    uint32_t length = readUInt32();
    if (length > static_cast<uint64_t>(std::max<int64_t>(0, mStream->available())))
        terminatedPrematurely();
    std::string bytes(length, '\0');
    if (!readBlock(bytes.data(), length))
        terminatedPrematurely();
    return zopCore::cString(bytes);
}

} // namespace zopIO
