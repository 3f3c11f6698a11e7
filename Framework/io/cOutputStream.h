#pragma once

#include "core/cExceptionBase.h"

namespace zopIO
{

// A sink of bytes. `write` returns the bytes it took; fewer than asked means the
// sink is full or failed.
class cOutputStream
{
public:
    virtual ~cOutputStream() = default;

    virtual int write(void const* bytes, int n) = 0;
    virtual void flush() {}
    // Flushes and closes.
    virtual void close() { flush(); }
};

// An output stream that writes through a buffer of a settable size.
class cBufferableOutputStream : public cOutputStream
{
public:
    int getBufferSize() const { return mBufferSize; }
    virtual void setBufferSize(int size) { mBufferSize = size < 0 ? 0 : size; }

protected:
    explicit cBufferableOutputStream(int bufferSize) : mBufferSize(bufferSize < 0 ? 0 : bufferSize) {}

private:
    int mBufferSize;
};

// Failures of output streams.
class cOutputStreamException : public zopCore::cExceptionBase
{
public:
    using cExceptionBase::cExceptionBase;
};

} // namespace zopIO
