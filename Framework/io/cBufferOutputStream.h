#pragma once

#include "io/cBufferInputStream.h"
#include "io/cOutputStream.h"

#include <memory>

namespace zopIO
{

// Collects the written bytes in a growable byte buffer.
class cBufferOutputStream : public cOutputStream
{
public:
    cBufferOutputStream() : mBuffer(std::make_shared<ByteBuffer>()) {}

    int write(void const* bytes, int n) override;
    int getSize() const { return mSize; }
    // The bytes written so far, in a buffer of exactly their size.
    std::shared_ptr<ByteBuffer> getBuffer();

private:
    std::shared_ptr<ByteBuffer> mBuffer;
    int mSize = 0;
};

} // namespace zopIO
