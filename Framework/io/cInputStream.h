#pragma once

#include <cstdint>

namespace zopIO
{

// A source of bytes. `read` delivers up to n bytes and returns how many; it
// returns 0 at the end of the data, never a negative count. Streams are held
// through shared or owning pointers.
class cInputStream
{
public:
    virtual ~cInputStream() = default;

    // The bytes that can still be read.
    virtual int64_t available() = 0;
    virtual bool isAtEnd() { return available() == 0; }
    virtual void close() {}
    virtual int read(void* buffer, int n) = 0;
    // The read position; -1 when the stream has none.
    virtual int64_t getPosition() { return -1; }
    virtual bool setPosition(int64_t position) { return false; }
    virtual bool canSetPosition() { return false; }
    // Back to position 0 when the stream can be positioned.
    virtual bool reset() { return canSetPosition() && setPosition(0); }
    // Skips n bytes: seeks forward when the stream can be positioned, else reads
    // and discards them in pieces of 4096 bytes. Returns the bytes skipped.
    virtual int64_t skip(int64_t n);
    // The size in bytes; -1 when unknown.
    virtual int64_t getSize() { return -1; }
};

// An input stream that reads through a buffer of a settable size.
class cBufferableInputStream : public cInputStream
{
public:
    int getBufferSize() const { return mBufferSize; }
    virtual void setBufferSize(int size) { mBufferSize = size < 0 ? 0 : size; }

protected:
    explicit cBufferableInputStream(int bufferSize) : mBufferSize(bufferSize < 0 ? 0 : bufferSize) {}

private:
    int mBufferSize;
};

} // namespace zopIO
