#pragma once

#include "core/EventBase.h"
#include "imaging/c2DImage.h"

#include <cstdint>
#include <memory>

namespace zopImaging
{

// The in-memory raster image: a grid of pixels stored row after row in an owned
// byte buffer, with a row order, a record of what was modified since the last
// report and a change event that tells observers which rows changed.
//
// Pixel (x, y) starts at byte y * row bytes + x * bytes per pixel, y counting rows
// in memory order. The buffer holds data-size bytes: row bytes rounded up to a
// multiple of 4, times the height (the rounding only adds spare bytes at the end).
class cImage : public c2DImage
{
public:
    static constexpr uint32_t kNoRow = 0xFFFFFFFFu;

    // Row order 1: the first row in memory is the top row of the picture.
    static constexpr int32_t kTopDown = 1;
    static constexpr int32_t kBottomUp = 0;

    struct sRowRange
    {
        uint32_t mFirst = kNoRow;
        uint32_t mEnd = 0;
        bool operator==(sRowRange const&) const = default;
    };

    struct sRectangle
    {
        uint32_t mMinX = kNoRow;
        uint32_t mMinY = kNoRow;
        uint32_t mMaxX = 0;
        uint32_t mMaxY = 0;
        bool operator==(sRectangle const&) const = default;
    };

    // Selects the constructor that leaves the pixels for the caller to write.
    struct sUninitialized
    {
    };

    cImage() = default;
    // A zeroed image of the given row order.
    cImage(int32_t rowOrder, Size size, ColorSpace space, ComponentType type);
    // The same with the pixels not yet written, for a reader that fills every
    // row at once (a decoder): no pass over the buffer before it.
    cImage(int32_t rowOrder, Size size, ColorSpace space, ComponentType type, sUninitialized);
    // A top-down image filled with data-size bytes from pixels, zeroed when null.
    cImage(Size size, ColorSpace space, ComponentType type, void const* pixels = nullptr);
    // Copies format, size, origin, scale, flags, row order and pixels; the copy
    // starts with nothing modified and without listeners.
    cImage(cImage const& other);
    cImage& operator=(cImage const& other) { return assign(other); }
    cImage& assign(cImage const& other);
    ~cImage() override = default;

    bool getPixel(unsigned x, unsigned y, void* out) const override;
    void getPixels(unsigned x, unsigned y, unsigned width, unsigned height, void* out) const override;
    void setPixel(unsigned x, unsigned y, void const* in) override;
    // Throws "Region exceeds boundaries of image." when the region does not fit;
    // a null in only marks the region modified.
    void setPixels(unsigned x, unsigned y, unsigned width, unsigned height, void const* in) override;

    // Copies the pixels of the source: one block for equal formats (rows reversed
    // for opposite row orders), else the overlapping rows and columns converted,
    // a fourth component missing in the source filled with alphaFill.
    virtual void copyPixels(cImage const& source, unsigned char alphaFill);
    // Block copy of a clipped region between images of equal component type and
    // bytes per pixel; RGB and BGR orders are exchanged as needed.
    virtual void copyRegion(cImage const& source, Size srcPos, Size dstPos, Size size);
    virtual void setData(void const* source);
    virtual void copyDataTo(void* target) const;
    virtual void fill(void const* pixel);
    virtual void fillRect(unsigned x, unsigned y, unsigned width, unsigned height, void const* pixel);
    // Changes size and format; with keep set and an unchanged format the pixels
    // keep their positions (the part inside the new size), the rest is zero.
    virtual void resize(Size size, ColorSpace space, ComponentType type, bool keep);
    virtual int getCompressionType() const { return 0; }
    virtual uint32_t getRowBytes() const { return mRowBytes; }
    virtual uint32_t getDataSize() const { return mDataSize; }
    // The buffer for writing; the pending modified rows are discarded, a caller
    // that writes reports through setModified (true).
    virtual unsigned char* getWritableData();
    virtual unsigned char const* getConstData() const { return mData; }
    virtual unsigned char* getData() { return mData; }
    virtual bool releaseData();
    virtual void setFlagB(bool value) { mFlagB = value; }
    virtual bool getFlagB() const { return mFlagB; }
    virtual bool getFlagA() const { return mFlagA; }
    virtual void setFlagA(bool value) { mFlagA = value; }
    virtual bool hasTransparency() const { return mHasTransparency; }
    virtual void updateTransparency();

    void clearTransparency() { mHasTransparency = false; }
    int32_t getRowOrder() const { return mRowOrder; }
    bool isBottomUp() const { return mRowOrder == kBottomUp; }

    // Reports the modified rows ([0, height) when whole is set) to the listeners
    // of the change event and empties them; without listeners they stay pending.
    void setModified(bool whole);
    sRowRange getModifiedRows() const { return mModifiedRows; }
    sRectangle getModifiedRect(bool reset);

    // Exchanges the rows top to bottom and toggles the row order.
    void flipVertical();
    // Drops the alpha channel (GA -> G, RGBA -> RGB, BGRA -> BGR).
    void removeAlpha();

    // Fired with the image, the first modified row and the end row (exclusive).
    zopCore::EventBase<cImage*, unsigned int, unsigned int> mChangedEvent;

protected:
    // Replaces the buffer by one of dataSize bytes with the given row bytes,
    // keeping the first min(old, new) bytes when keep is set (else zeroed); for
    // subclasses whose layout is not plain rows of pixels.
    void setStorage(uint32_t rowBytes, uint32_t dataSize, bool keep);

    unsigned char* pixelAddress(unsigned x, unsigned y)
    {
        return mData + rowOffset(y) + x * getBytesPerPixel();
    }
    unsigned char const* pixelAddress(unsigned x, unsigned y) const
    {
        return mData + rowOffset(y) + x * getBytesPerPixel();
    }

private:
    struct sLayout
    {
        uint32_t mRowBytes;
        uint32_t mDataSize;
    };

    size_t rowOffset(unsigned y) const { return static_cast<size_t>(y) * mRowBytes; }
    // Row bytes and data size; throws when they do not fit 32 bits.
    static sLayout layoutFor(Size size, unsigned bytesPerPixel);
    // Fresh buffer for the current size and format, zeroed unless told otherwise.
    void allocate(bool zeroed = true);
    void markModified(unsigned x, unsigned y, unsigned width, unsigned height);
    bool isTranslucent(unsigned char const* pixel) const;
    void convertPixels(cImage const& source, unsigned char alphaFill);

    unsigned char* mData = nullptr;
    std::unique_ptr<unsigned char[]> mBuffer;
    uint32_t mRowBytes = 0;
    uint32_t mDataSize = 0;
    bool mFlagA = false;
    bool mHasTransparency = false;
    bool mFlagB = false;
    int32_t mRowOrder = kTopDown;
    sRowRange mModifiedRows;
    sRectangle mModifiedRect;
};

} // namespace zopImaging
