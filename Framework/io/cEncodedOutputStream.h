#pragma once

#include "io/cOutputStream.h"

#include <memory>

namespace zopIO
{

// An output stream that carries the kind of text encoding its bytes are in
// (the kinds of cTextOutput).
class cEncodedOutputStream : public cOutputStream
{
public:
    int getEncoding() const { return mEncoding; }
    void setEncoding(int encoding) { mEncoding = encoding; }

private:
    int mEncoding = 2;
};

// Passes the bytes through to a shared output stream unchanged.
class cEncodedOutputStreamPassthrough : public cEncodedOutputStream
{
public:
    explicit cEncodedOutputStreamPassthrough(std::shared_ptr<cOutputStream> stream)
        : mStream(std::move(stream))
    {
    }

    int write(void const* bytes, int n) override { return mStream ? mStream->write(bytes, n) : 0; }
    void flush() override
    {
        if (mStream)
            mStream->flush();
    }
    void close() override
    {
        if (mStream)
            mStream->close();
    }

private:
    std::shared_ptr<cOutputStream> mStream;
};

} // namespace zopIO
