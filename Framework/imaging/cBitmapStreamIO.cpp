#include "imaging/cBitmapStreamIO.h"

#include "core/cExceptionBase.h"
#include "imaging/cMacCGImage.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace zopImaging
{
namespace
{

constexpr uint32_t kHeaderBytes = 54;

void put16(unsigned char* at, uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, uint32_t value)
{
    put16(at, static_cast<uint16_t>(value));
    put16(at + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace

uint32_t cBitmapStreamIO::getPaddedRowBytes(uint32_t width, bool alpha)
{
    return (width * (alpha ? 4u : 3u) + 3u) & ~3u;
}

cImageStreamIO::Size cBitmapStreamIO::readHeader(zopIO::cInputStream&, ColorSpace&, ComponentType&, uint32_t)
{
    throw zopCore::cExceptionBase("cBitmapStreamIO::readHeader not implemented.");
}

std::unique_ptr<cImage> cBitmapStreamIO::readImage(zopIO::cInputStream&, uint32_t)
{
    throw zopCore::cExceptionBase("cBitmapStreamIO::readImage not implemented.");
}

void cBitmapStreamIO::writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space,
                                  ComponentType type, uint32_t)
{
    recordHeader(size, space, type);
    mOutput = &stream;
    mAlpha = getAlphaIndex(space) >= 0;
    uint64_t const imageSize = uint64_t{getPaddedRowBytes(size.x, mAlpha)} * size.y;
    if (imageSize + kHeaderBytes > UINT32_MAX || size.x > INT32_MAX || size.y > INT32_MAX)
        throw zopCore::cExceptionBase("Image dimensions too large");
    std::array<unsigned char, kHeaderBytes> header{};
    header[0] = 'B';
    header[1] = 'M';
    put32(&header[2], static_cast<uint32_t>(imageSize) + kHeaderBytes);
    put32(&header[10], kHeaderBytes);
    put32(&header[14], 40);
    put32(&header[18], size.x);
    // A positive height: rows are stored bottom first.
    put32(&header[22], size.y);
    put16(&header[26], 1);
    put16(&header[28], mAlpha ? 32 : 24);
    put32(&header[34], static_cast<uint32_t>(imageSize));
    put32(&header[38], 2835);
    put32(&header[42], 2835);
    writeExactly(stream, header.data(), header.size());
    mRowsRemaining = size.y;
}

uint32_t cBitmapStreamIO::writeScanlines(cImage const& image)
{
    if (!mOutput)
        return mRowsRemaining;
    // 8-bit RGB(A) rows top first, whatever the image's layout.
    auto const bitmap = cMacCGImage::createCGImage(image);
    unsigned const channels = bitmap->mChannels;
    unsigned const stored = mAlpha ? 4 : 3;
    uint32_t const width = std::min(bitmap->mWidth, mSize.x);
    std::vector<unsigned char> row(getPaddedRowBytes(mSize.x, mAlpha), 0);
    uint32_t const rows = std::min(bitmap->mHeight, mRowsRemaining);
    for (uint32_t i = 0; i < rows; ++i)
    {
        unsigned char const* source = bitmap->mPixels.data() + size_t{rows - 1 - i} * bitmap->getRowBytes();
        for (uint32_t x = 0; x < width; ++x, source += channels)
        {
            unsigned char* target = row.data() + size_t{x} * stored;
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            if (stored == 4)
                target[3] = channels == 4 ? source[3] : 255;
        }
        writeExactly(*mOutput, row.data(), static_cast<int64_t>(row.size()));
    }
    mRowsRemaining -= rows;
    return mRowsRemaining;
}

void cBitmapStreamIO::close()
{
    mOutput = nullptr;
    cImageStreamIO::close();
}

} // namespace zopImaging
