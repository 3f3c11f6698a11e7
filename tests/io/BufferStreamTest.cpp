#include "io/StreamUtilities.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStream.h"

#include <gtest/gtest.h>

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
        int step = static_cast<int>(std::min<int64_t>(n, mLeft));
        std::fill_n(static_cast<char*>(buffer), step, 'x');
        mLeft -= step;
        mReads.push_back(n);
        return step;
    }
    std::vector<int> mReads;

private:
    int64_t mLeft;
};

} // namespace

TEST(cBufferInputStream, ReadsSeeksAndSkips)
{
    zopIO::cBufferInputStream in(bufferOf("abcdef"));
    EXPECT_TRUE(in.canSetPosition());
    EXPECT_EQ(in.skip(2), 2);
    char two[2];
    EXPECT_EQ(in.read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "cd");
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
    EXPECT_EQ(in.skip(9000), 9000);
    EXPECT_EQ(in.mReads, (std::vector<int>{4096, 4096, 808}));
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

    auto sink = std::make_shared<zopIO::cBufferOutputStream>();
    zopIO::cEncodedOutputStreamPassthrough passthrough(sink);
    zopIO::cBufferInputStream again(bufferOf("through"));
    EXPECT_TRUE(zopIO::copyStream(again, passthrough));
    EXPECT_EQ(textOf(*sink->getBuffer()), "through");
}
