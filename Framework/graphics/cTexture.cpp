/*
 * Ties a texture node to its image and tracks which image rows have changed since they were last
 * taken. setImage stops listening to the old image, listens to the new one and marks it modified;
 * reports from the image reach imageChanged, which widens the row range, and takeChangedRows hands
 * that range over and empties it. Copies and assignments end in setImage too, so each texture has
 * a listener of its own. The rest turns the node, and the two vertex data nodes, into text for
 * display.
 */
#include "graphics/cTexture.h"

#include "graphics/NodeText.h"
#include "graphics/cContextTexture.h"

namespace zopGraphics
{

using zopCore::cString;

namespace
{

// Shows any value other than kLinear as Nearest.
char const* filterName(int filter)
{
    return filter == cTexture::kLinear ? "Linear" : "Nearest";
}

char const* compressionName(int type)
{
    switch (type)
    {
    case 1:
        return "BC1";
    case 2:
        return "ASTC8x8";
    default:
        return "None";
    }
}

// Gives a copied texture an image object of its own instead of a shared one; null stays null.
std::shared_ptr<zopImaging::cImage> copyOf(std::shared_ptr<zopImaging::cImage> const& image)
{
    return image ? std::make_shared<zopImaging::cImage>(*image) : nullptr;
}

} // namespace

cTexture::cTexture(cString name) : cNode(kTextureNode, std::move(name)) {}

cTexture::cTexture(std::shared_ptr<zopImaging::cImage> image, cString name) : cTexture(std::move(name))
{
    setImage(std::move(image));
}

// copySettings leaves out the upload settings and the changed rows, so here they keep their member
// initializers.
cTexture::cTexture(cTexture const& other) : cNode(other)
{
    copySettings(other);
    setImage(copyOf(other.mImage));
}

cTexture& cTexture::operator=(cTexture const& other)
{
    if (this == &other)
        return *this;
    cNode::operator=(other);
    copySettings(other);
    // These values repeat the member initializers in the header, so that assignment ends in the
    // same state as copy construction; change both together. The rows are reset before setImage,
    // because marking the image modified there may report rows that must not be lost.
    mMipmapLevelCount = 1;
    mSampleCount = 1;
    mUpdateMode = kUploadOnce;
    mImageRelease = 1;
    mRenderTarget = false;
    mFirstChangedRow = 0;
    mLastChangedRow = 0;
    setImage(copyOf(other.mImage));
    return *this;
}

cTexture::~cTexture()
{
    // The image can be shared and outlive this texture. Its listener holds a raw this pointer, so
    // it has to be disconnected here.
    detach();
}

void cTexture::copySettings(cTexture const& other)
{
    mFilename = other.mFilename;
    mUsage = other.mUsage;
    mMinifyFilter = other.mMinifyFilter;
    mMipmapFilter = other.mMipmapFilter;
    mMagnifyFilter = other.mMagnifyFilter;
    mWrapS = other.mWrapS;
    mWrapT = other.mWrapT;
}

// Each line but the last ends in the suffix. The caller adds the final one, as
// cTriangleMeshNode::describe does.
cString cTexture::describe(char const* prefix, cString const& suffix) const
{
    cString text = cString::format("%s  filename: %s%s", prefix, mFilename, suffix);
    if (mImage)
        text += cString::format(
            "%s  dimensions: %d X %d, %d components%s", prefix, static_cast<uint16_t>(mImage->getWidth()),
            static_cast<uint16_t>(mImage->getHeight()), mImage->getBytesPerPixel(), suffix);
    else
        text += cString::format("%s  NO IMAGE%s", prefix, suffix);
    text += cString::format("%s  minifyFilter: %s%s", prefix, filterName(mMinifyFilter), suffix);
    text += cString::format("%s  magnifyFilter: %s", prefix, filterName(mMagnifyFilter));
    return text;
}

cNode::PropertyList cTexture::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("filename", mFilename);
    if (mImage)
    {
        properties.emplace_back("dimensions",
                                cString::format("(%d, %d)", mImage->getWidth(), mImage->getHeight()));
        properties.emplace_back("components", intText(mImage->getBytesPerPixel()));
        properties.emplace_back("compressionType", compressionName(mImage->getCompressionType()));
    }
    else
        properties.emplace_back("NO IMAGE", "");
    properties.emplace_back("minifyFilter", filterName(mMinifyFilter));
    properties.emplace_back("magnifyFilter", filterName(mMagnifyFilter));
    return properties;
}

void cTexture::imageChanged(zopImaging::cImage*, uint32_t firstRow, uint32_t lastRow)
{
    // The range only grows until it is taken. From the empty state (kNoRow, 0), a report of rows
    // 5..9 gives 5..9, and a later one of 2..3 gives 2..9, which includes the unchanged row 4.
    if (mFirstChangedRow == kNoRow || mFirstChangedRow > firstRow)
        mFirstChangedRow = firstRow;
    if (mLastChangedRow == kNoRow || mLastChangedRow < lastRow)
        mLastChangedRow = lastRow;
    notifyChanged();
}

void cTexture::setImage(std::shared_ptr<zopImaging::cImage> image)
{
    // The parameter holds its own reference, so the current image can be passed again: detach
    // releases only the member's reference.
    detach();
    attach(std::move(image));
    notifyChanged();
}

void cTexture::attach(std::shared_ptr<zopImaging::cImage> image)
{
    mImage = std::move(image);
    if (!mImage)
        return;
    // The image reports an end row; the texture keeps the last row.
    mImage->mChangedEvent.connect(this,
                                  [this](zopImaging::cImage* changed, unsigned int first, unsigned int end)
                                  {
                                      // A report of first 4 and end 8 becomes rows 4..7. An empty
                                      // report such as 0 and 0 is dropped, since end - 1 would
                                      // wrap round to 0xFFFFFFFF.
                                      if (end > first)
                                          imageChanged(changed, first, end - 1);
                                  });
    // This follows the connect, so that a report raised by the call already reaches imageChanged.
    mImage->setModified(true);
}

void cTexture::detach()
{
    if (mImage)
        mImage->mChangedEvent.disconnect(this);
    mImage.reset();
}

void cTexture::takeChangedRows(uint32_t& first, uint32_t& last)
{
    first = mFirstChangedRow;
    last = mLastChangedRow;
    // kNoRow is above every real row and 0 is the lowest, so the next report sets both ends
    // afresh.
    mFirstChangedRow = kNoRow;
    mLastChangedRow = 0;
}

std::shared_ptr<cContextTexture> cTexture::getContextTexture() const
{
    return std::dynamic_pointer_cast<cContextTexture>(getContextObject());
}

cTextureCoordinates::cTextureCoordinates(cString name) : cNode(kTextureCoordinatesNode, std::move(name)) {}

// The suffix is unused: the single line is left open for the caller to end, as in
// cTexture::describe.
cString cTextureCoordinates::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  texture coordinate count: %d", prefix,
                           static_cast<int64_t>(mCoordinates.count()));
}

cNode::PropertyList cTextureCoordinates::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("texture coordinate count",
                            intText(static_cast<long long>(mCoordinates.count())));
    return properties;
}

cNormals::cNormals(cString name) : cNode(kNormalsNode, std::move(name)) {}

cString cNormals::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  normal count: %d", prefix, static_cast<int64_t>(mNormals.count()));
}

cNode::PropertyList cNormals::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("normal count", intText(static_cast<long long>(mNormals.count())));
    return properties;
}

} // namespace zopGraphics
