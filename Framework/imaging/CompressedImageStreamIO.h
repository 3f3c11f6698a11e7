#pragma once

#include "imaging/cCompressedImage.h"
#include "imaging/cImageStreamIO.h"

namespace zopImaging
{

// Shared by the block-compressed containers: a whole image per call, and a
// data size from the file that must match the blocks of the header's size.
class cBlockImageStreamIO : public cImageStreamIO
{
public:
    void close() override;
    using cImageStreamIO::readHeader;
    using cImageStreamIO::readImage;
    using cImageStreamIO::writeHeader;

protected:
    // Throws "Compressed image must be read entirely." unless count is the
    // header height.
    void requireWholeImage(uint32_t count) const;
    // Resizes the image to the header and reads dataSize bytes of blocks into it;
    // a size other than the blocks of that image, or more than the stream holds,
    // is refused before anything is allocated.
    void readBlocks(cImage& image, uint32_t dataSize);
    void writeBlocks(cImage const& image);

    zopIO::cInputStream* mInput = nullptr;
    zopIO::cOutputStream* mOutput = nullptr;
};

// The ".bc1" container: width, height, row bytes and data size (32-bit
// little-endian each), then the BC1 blocks.
class cBC1StreamIO : public cBlockImageStreamIO
{
public:
    Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                    uint32_t options) override;
    std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) override;
    uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) override;
    void writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                     uint32_t options) override;
    uint32_t writeScanlines(cImage const& image) override;
    using cBlockImageStreamIO::readHeader;
    using cBlockImageStreamIO::readImage;
    using cBlockImageStreamIO::writeHeader;
};

// KTX 1.1 files holding one BC1 or ASTC 8 x 8 image.
class cKTXStreamIO : public cBlockImageStreamIO
{
public:
    static constexpr uint32_t kBC1Format = 0x83F1;
    static constexpr uint32_t kASTC8x8Format = 0x93B7;

    Size readHeader(zopIO::cInputStream& stream, ColorSpace& space, ComponentType& type,
                    uint32_t options) override;
    std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, uint32_t options) override;
    uint32_t readScanlines(cImage& image, uint32_t lineCount, bool flag) override;
    // Throws "KTX files hold only BC1 or ASTC 8x8 compressed images." for any
    // other image.
    void writeImage(cImage const& image, zopIO::cOutputStream& stream, uint32_t options) override;
    void writeHeader(zopIO::cOutputStream& stream, Size size, ColorSpace space, ComponentType type,
                     uint32_t options) override;
    uint32_t writeScanlines(cImage const& image) override;
    using cBlockImageStreamIO::readHeader;
    using cBlockImageStreamIO::readImage;
    using cBlockImageStreamIO::writeHeader;

private:
    int mCompressionType = cCompressedImage::kBC1;
    bool mSwap = false;
};

} // namespace zopImaging
