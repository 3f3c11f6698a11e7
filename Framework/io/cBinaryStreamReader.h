#pragma once

#include "core/cString.h"
#include "io/cInputStream.h"

#include <cstdint>
#include <memory>

namespace zopIO
{

// Reads 32-bit values written in this machine's byte order; with swap every
// value is byte-reversed. A single value that cannot be read whole throws
// "File terminated prematurely.".
class cBinaryStreamReader
{
public:
    // Throws "Stream must not be null." for a null stream.
    cBinaryStreamReader(std::shared_ptr<cInputStream> stream, bool swap);

    uint32_t readUInt32();
    float readFloat();
    // n values read as one block of 4n bytes; false when fewer were there.
    bool readFloats(float* values, int n);
    bool readInt32s(int32_t* values, int n);
    // A length word L, then L bytes of UTF-8. A length beyond the bytes left in
    // the stream throws "File terminated prematurely." before anything is
    // allocated.
    zopCore::cString readString();

private:
    bool readBlock(void* bytes, int64_t n);
    bool readWords(void* values, int n);
    void swapWords(void* values, int n) const;

    std::shared_ptr<cInputStream> mStream;
    bool mSwap;
};

} // namespace zopIO
