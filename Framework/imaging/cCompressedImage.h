#pragma once

#include "imaging/cImage.h"

#include <cstdint>
#include <utility>

namespace zopImaging
{

// An image whose buffer holds GPU block-compressed data (1 BC1: 8 bytes per 4 x 4
// block; 2 ASTC 8 x 8: 16 bytes per 8 x 8 block), rows of blocks top to bottom.
// Row bytes and data size count blocks; colour space and component type describe
// the decoded pixels. Pixel writes are refused; BC1 texels can be read.
class cCompressedImage : public cImage
{
public:
    static constexpr int kBC1 = 1;
    static constexpr int kASTC8x8 = 2;

    // Throws "Use cImage directly to create uncompressed images." for type 0.
    explicit cCompressedImage(int compressionType);

    int getCompressionType() const override { return mCompressionType; }
    std::pair<uint8_t, uint8_t> getBlockSize() const { return {mBlockWidth, mBlockHeight}; }
    // Bytes of one block; 0 for a type without a block layout.
    unsigned getBlockBytes() const;

    // Block arithmetic: at least one block each way; nothing is reported.
    void resize(Size size, ColorSpace space, ComponentType type, bool keep) override;
    void setData(void const* source) override;
    // Decodes one BC1 texel to R, G, B, A.
    bool getPixel(unsigned x, unsigned y, void* out) const override;

    void setPixel(unsigned x, unsigned y, void const* in) override;
    void setPixels(unsigned x, unsigned y, unsigned width, unsigned height, void const* in) override;
    void copyPixels(cImage const& source, unsigned char alphaFill) override;
    void copyRegion(cImage const& source, Size srcPos, Size dstPos, Size size) override;
    void copyDataTo(void* target) const override;
    void fill(void const* pixel) override;
    void fillRect(unsigned x, unsigned y, unsigned width, unsigned height, void const* pixel) override;
    unsigned char* getWritableData() override;

private:
    [[noreturn]] static void refuseWrite();

    int32_t mCompressionType;
    uint8_t mBlockWidth = 0;
    uint8_t mBlockHeight = 0;
};

} // namespace zopImaging
