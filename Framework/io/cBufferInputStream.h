#pragma once

#include "core/cBuffer.h"
#include "io/cInputStream.h"

#include <memory>

namespace zopIO
{

using ByteBuffer = zopCore::cBuffer<unsigned char, int>;

// Reads a shared byte buffer from position 0.
class cBufferInputStream : public cInputStream
{
public:
    explicit cBufferInputStream(std::shared_ptr<ByteBuffer const> buffer) : mBuffer(std::move(buffer)) {}

    int64_t available() override { return mBuffer ? mBuffer->getSize() - mPosition : 0; }
    void close() override;
    int read(void* buffer, int n) override;
    int64_t getPosition() override { return mPosition; }
    bool setPosition(int64_t position) override;
    bool canSetPosition() override { return mBuffer != nullptr; }
    int64_t getSize() override { return mBuffer ? mBuffer->getSize() : 0; }

private:
    std::shared_ptr<ByteBuffer const> mBuffer;
    int mPosition = 0;
};

} // namespace zopIO
