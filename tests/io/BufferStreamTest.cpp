/*
 * Exercises the in-memory streams and the helpers that read, skip and copy whole streams. Two
 * hand-made input streams stand in for awkward sources: one cannot seek and logs the reads it
 * gets, the other reports a wrong number of remaining bytes and may return short reads. The
 * expected results rest on one contract: read returns how many bytes it delivered, and 0 means the
 * end.
 */
#include "core/cExceptionBase.h"
#include "io/StreamUtilities.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using zopIO::ByteBuffer;

namespace
{

std::shared_ptr<ByteBuffer const> bufferOf(std::string const& text)
{
    return std::make_shared<ByteBuffer>(reinterpret_cast<unsigned char const*>(text.data()),
                                        static_cast<int>(text.size()));
}

std::string textOf(ByteBuffer const& buffer)
{
    // The size is passed explicitly, so zero bytes inside the buffer do not cut the text short.
    return std::string(reinterpret_cast<char const*>(buffer.getData()), buffer.getSize());
}

// A stream that cannot be positioned and records the size of every read.
class CountingStream : public zopIO::cInputStream
{
public:
    explicit CountingStream(int64_t size) : mLeft(size) {}
    int64_t available() override { return mLeft; }
    int read(void* buffer, int n) override
    {
        // The minimum is taken in 64 bits and is never above n, so narrowing it to int loses
        // nothing.
        int step = static_cast<int>(std::min<int64_t>(n, mLeft));
        std::fill_n(static_cast<char*>(buffer), step, 'x');
        mLeft -= step;
        // Logs the size asked for, not the size delivered, so the log shows how the caller split
        // its work.
        mReads.push_back(n);
        return step;
    }
    std::vector<int> mReads;

private:
    int64_t mLeft;
};

// Bytes 0, 1, 2, ... delivered at most `piece` at a time, saying `told` remain
// (or fewer as they are read), whatever is really left.
class MisstatingStream : public zopIO::cInputStream
{
public:
    MisstatingStream(int size, int64_t told, int piece) : mSize(size), mTold(told), mPiece(piece) {}
    // Falls to 0 once the position passes the told size, even if bytes are left.
    int64_t available() override { return std::max<int64_t>(0, mTold - mPosition); }
    int read(void* buffer, int n) override
    {
        // A short read is not the end; 0 comes only when mSize is reached, given a positive n and
        // piece.
        int const step = std::min({n, mPiece, mSize - mPosition});
        for (int i = 0; i < step; ++i)
            static_cast<unsigned char*>(buffer)[i] = static_cast<unsigned char>(mPosition + i);
        mPosition += step;
        return step;
    }

private:
    int mSize;
    // Affects available() alone; read() ignores it.
    int64_t mTold;
    int mPiece;
    int mPosition = 0;
};

} // namespace

TEST(StreamUtilities, ReadAllTakesEveryByteWhateverTheStreamSaysRemains)
{
    struct Case
    {
        char const* mWhat;
        int mSize;
        int64_t mTold;
        int mPiece;
    };
    Case const cases[] = {
        {"told exactly, read in one go", 200000, 200000, 1 << 30},
        {"told exactly, short reads", 200000, 200000, 1000},
        {"told nothing", 200000, 0, 70000},
        {"told too little", 200000, 150000, 1 << 30},
        {"told too much", 200000, 250000, 4096},
        {"empty", 0, 0, 10},
    };
    for (Case const& c : cases)
    {
        // In the "told too little" case available() already says 0 after 150000 bytes with 50000
        // still to come, so readAll has to go on until read returns 0.
        MisstatingStream in(c.mSize, c.mTold, c.mPiece);
        ByteBuffer const all = zopIO::readAll(in);
        // Must stop the test on failure, because the loop below indexes up to mSize.
        ASSERT_EQ(all.getSize(), c.mSize) << c.mWhat;
        // One flag collects the result, so a wrong order gives one failure instead of up to
        // 200000.
        bool inOrder = true;
        for (int i = 0; i < c.mSize; ++i)
            inOrder = inOrder && all.getData()[i] == static_cast<unsigned char>(i);
        EXPECT_TRUE(inOrder) << c.mWhat;
    }
    // The stream admits to 10 bytes but holds 2000, one above the limit, so the limit must be held
    // against the bytes really read.
    MisstatingStream tooLarge(2000, 10, 100);
    EXPECT_THROW(zopIO::readAll(tooLarge, 1999), zopCore::cExceptionBase);
}

TEST(cBufferInputStream, ReadsSeeksAndSkips)
{
    zopIO::cBufferInputStream in(bufferOf("abcdef"));
    EXPECT_TRUE(in.canSetPosition());
    EXPECT_EQ(in.skip(2), 2);
    char two[2];
    EXPECT_EQ(in.read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    // Two bytes were skipped and two read, so 2 of the 6 remain; skip reports what it really
    // passed over.
    EXPECT_EQ(in.skip(100), 2);
    EXPECT_EQ(in.read(two, 2), 0);
    EXPECT_TRUE(in.isAtEnd());
    EXPECT_TRUE(in.reset());
    EXPECT_EQ(in.available(), 6);
    zopIO::cBufferInputStream empty(std::make_shared<ByteBuffer>());
    EXPECT_EQ(empty.available(), 0);
}

TEST(cInputStream, SkipReadsInPiecesOf4096WhenItCannotSeek)
{
    CountingStream in(10000);
    EXPECT_FALSE(in.reset());
    EXPECT_EQ(in.getPosition(), -1);
    // 9000 = 4096 + 4096 + 808: the last read must ask for the remainder only, or bytes beyond the
    // skip would be lost.
    EXPECT_EQ(in.skip(9000), 9000);
    EXPECT_EQ(in.mReads, (std::vector<int>{4096, 4096, 808}));
    // Only 1000 bytes are left, so the count comes back short.
    EXPECT_EQ(in.skip(5000), 1000);
}

TEST(cBufferOutputStream, CollectsBytesAndHelpersCopyThem)
{
    zopIO::cBufferOutputStream out;
    std::string big(100000, 'q');
    EXPECT_EQ(out.write("head", 4), 4);
    EXPECT_EQ(out.write(big.data(), static_cast<int>(big.size())), 100000);
    EXPECT_EQ(textOf(*out.getBuffer()), "head" + big);

    zopIO::cBufferInputStream in(bufferOf("copied bytes"));
    EXPECT_EQ(textOf(zopIO::readAll(in)), "copied bytes");

    // The test keeps its own pointer to the sink so that it can look at the bytes behind the
    // passthrough.
    auto sink = std::make_shared<zopIO::cBufferOutputStream>();
    zopIO::cEncodedOutputStreamPassthrough passthrough(sink);
    zopIO::cBufferInputStream again(bufferOf("through"));
    EXPECT_TRUE(zopIO::copyStream(again, passthrough));
    // Nothing is closed or flushed here, so the bytes must have reached the sink by the time
    // copyStream returns.
    EXPECT_EQ(textOf(*sink->getBuffer()), "through");
}
