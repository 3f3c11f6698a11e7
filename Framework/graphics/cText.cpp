/*
 * Turns a text region and an optional icon into the image of a texture, and builds the hit records
 * for the resulting quad. Changes to the region or its font arrive as events that set mDirty;
 * getTexture then measures the text, sizes a drawing surface, draws and copies the pixels out. The
 * icon size and region bounds left by a draw are also what makeTextHit works with, so it depends
 * on a draw having happened.
 */
#include "graphics/cText.h"

#include "graphics/NodeText.h"
#include "graphics/cGraphics2D.h"
#include "imaging/cMultipleResolutionImage.h"

namespace zopGraphics
{

using zopCore::cString;

namespace
{

// Room around the text: the icon square is the text height less this, and sits
// half of it from the top, bottom and right edges.
constexpr int kIconMargin = 16;

// The region's own settings, through its setters so that its events fire.
void assignRegion(cTextRegion& to, cTextRegion const& from)
{
    to.setFont(from.getFont());
    to.setText(from.getText());
    to.setAlignment(from.getAlignment());
    to.setTextColor(from.getTextColor());
    to.setBackgroundColor(from.getBackgroundColor());
    to.setBorderColor(from.getBorderColor());
    to.setClearColor(from.getClearColor());
    to.setVisible(from.isVisible());
    to.setWordWrap(from.getWordWrap());
    to.setPadding(from.getPadding());
    to.setFlag(from.getFlag());
    to.setBounds(from.getBounds(), from.isBoundsFixed());
    to.setShadow(from.getShadow());
    to.setDebugOutline(from.getDebugOutline());
}

zopImaging::cImage::Size zeroSize()
{
    return {0, 0};
}

} // namespace

TextHit::TextHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location, bool iconHit,
                 float distance, zopMath::Vector2<float> const& textureCoordinate)
    : GeometryHit(std::move(node), location, {}, distance), mTextureCoordinate(textureCoordinate),
      mIconHit(iconHit)
{
}

void TextHit::reset()
{
    GeometryHit::reset();
    mTextureCoordinate = {0, 0};
    mIconHit = false;
}

cText::cText(cString name) : cNode(kTextNode, std::move(name)), mTexture(std::make_shared<cTexture>())
{
    // Clamping keeps linear filtering from blending opposite edges of the quad into each other.
    mTexture->setWrapS(cTexture::kClampToEdge);
    mTexture->setWrapT(cTexture::kClampToEdge);
    mTexture->setMipmapLevelCount(0);
    mTexture->setMagnifyFilter(cTexture::kLinear);
    mTexture->setMinifyFilter(cTexture::kLinear);
    mTexture->setUpdateMode(cTexture::kUpdateRows);
    mTexture->setImage(std::make_shared<zopImaging::cImage>(zeroSize(), zopImaging::kColorSpaceRGBA,
                                                            zopImaging::kComponentUInt8));
    attachListeners();
}

cText::~cText()
{
    // The callbacks capture this, and the shared font may outlive the node, so they must be
    // disconnected here.
    detachListeners();
}

void cText::attachListeners()
{
    mRegion.mChangedEvent.connect(this, [this] { markDirty(); });
    mRegion.mFontChangedEvent.connect(this, [this](std::shared_ptr<cFont>, std::shared_ptr<cFont> font)
                                      { listenToFont(font); });
    listenToFont(mRegion.getFont());
}

void cText::detachListeners()
{
    mRegion.mChangedEvent.disconnect(this);
    mRegion.mFontChangedEvent.disconnect(this);
    stopListeningToFont();
}

void cText::listenToFont(std::shared_ptr<cFont> const& font)
{
    // The old font is left first, so at most one font has listeners. mListenedFont shares
    // ownership of it, which keeps it alive until it is disconnected; a null font leaves nothing
    // to listen to.
    stopListeningToFont();
    mListenedFont = font;
    if (!font)
        return;
    font->mNameChangedEvent.connect(this, [this](cString const&) { markDirty(); });
    font->mSizeChangedEvent.connect(this, [this](int32_t) { markDirty(); });
    font->mBoldChangedEvent.connect(this, [this](bool) { markDirty(); });
    font->mItalicChangedEvent.connect(this, [this](bool) { markDirty(); });
}

void cText::stopListeningToFont()
{
    if (!mListenedFont)
        return;
    mListenedFont->mNameChangedEvent.disconnect(this);
    mListenedFont->mSizeChangedEvent.disconnect(this);
    mListenedFont->mBoldChangedEvent.disconnect(this);
    mListenedFont->mItalicChangedEvent.disconnect(this);
    mListenedFont.reset();
}

void cText::setTransform(Placement const& transform)
{
    // The placement is not part of the drawn image, so moving the text does not mark it dirty.
    mPlacement.setTranslation(transform.getTranslation());
    mPlacement.setRotation(transform.getRotation());
}

void cText::setTextRegion(cTextRegion const& region)
{
    // Detached during the copy, so the setters do not call back into this node one by one.
    // attachListeners then reads the new font straight from the region, and the dirty flag is set
    // by hand because no event did so.
    detachListeners();
    assignRegion(mRegion, region);
    attachListeners();
    mDirty = true;
}

void cText::setIcon(std::shared_ptr<zopImaging::cImage> icon)
{
    mIcon = std::move(icon);
    mDirty = true;
}

std::shared_ptr<cTexture> cText::getTexture()
{
    if (mDirty)
        renderTexture();
    return mTexture;
}

zopMath::Vector2<uint32_t> cText::getTexturePixelSize() const
{
    // Reads the image as last drawn and never draws. While mDirty is set the size can be out of
    // date, so a caller that needs the current one calls getTexture first.
    auto const& image = mTexture ? mTexture->getImage() : nullptr;
    if (!image)
        return {0, 0};
    return {image->getWidth(), image->getHeight()};
}

void cText::renderTexture()
{
    std::unique_ptr<cGraphics2D> const surface = cGraphics2D::make({0, 0}, true);
    // Drops the fixed bounds that the previous draw left in the region, so that the text is
    // measured afresh.
    mRegion.setBounds({0, 0, 0, 0}, false);
    // The natural box of the region: the text with the room its background
    // and border take around it, so that the box never clips the letters.
    zopMath::Rectangle<int> const box = surface->getTextRect(mRegion, {0, 0});
    int width = box.width;
    int height = box.height;
    zopImaging::cImage& image = *mTexture->getImage();
    if (width < 1 || height < 1 || mRegion.getText().isEmpty())
    {
        if (!mIcon)
        {
            image.resize(zeroSize(), zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, false);
            // An empty text is shown as nothing, which the empty image is; only a
            // text that could not be measured is tried again on the next request.
            mDirty = !mRegion.getText().isEmpty();
            return;
        }
        cString const text = mRegion.getText();
        // There is no text height to derive the icon size from, so a sample text is measured in
        // the region's own font and the real text is put back before drawing. A sample 40 high
        // gives an icon of 24 in a 40 by 40 image.
        mRegion.setText("Wy");
        mIconSize = surface->getTextRect(mRegion, {0, 0}).height - kIconMargin;
        mRegion.setText(text);
        width = height = mIconSize + kIconMargin;
    }
    else
    {
        // A text of 100 by 40 gives an icon size of 24, and with an icon the width grows by a
        // square to 140. The icon is then drawn at x 108, y 8, which leaves 8 pixels free on its
        // right.
        mIconSize = height - kIconMargin;
        if (mIcon)
            width += height;
    }

    surface->setSize({width, height});
    mRegion.setBounds({0, 0, static_cast<float>(width), static_cast<float>(height)}, true);
    surface->beginDraw({0, 0, width, height});
    surface->setColor(mRegion.getClearColor());
    surface->clear();
    surface->drawTextRegion(mRegion);
    // A height of 16 or less makes the icon size zero or negative; the icon is then left out,
    // though its room stays in the width.
    if (mIcon && mIconSize > 0)
    {
        std::shared_ptr<zopImaging::cImage> icon = mIcon;
        if (auto const* multiple = dynamic_cast<zopImaging::cMultipleResolutionImage const*>(mIcon.get()))
            if (auto resolution = multiple->getImage(0))
                icon = std::move(resolution);
        surface->drawImage(*icon, width - mIconSize - kIconMargin / 2, kIconMargin / 2, mIconSize, mIconSize,
                           1.0f);
    }
    surface->endDraw();
    surface->copyToImage(image);
    image.updateTransparency();
    // Cleared last, because the setBounds and setText calls above can fire the change event, which
    // sets the flag again.
    mDirty = false;
}

std::unique_ptr<TextHit> cText::makeTextHit(zopMath::Vector3<float> const& location,
                                            zopMath::Vector2<float> const& textureCoordinate,
                                            std::shared_ptr<HitTypeInfo> info, float distance)
{
    bool iconHit = false;
    if (mIcon && mIconSize > 0)
    {
        float const boundsWidth = mRegion.getBounds().width;
        auto const x = static_cast<int>(boundsWidth * textureCoordinate.x);
        // Only the x coordinate counts, and the zone includes the margin around the icon. With a
        // width of 140 and an icon of 24 it starts at 100: a coordinate of 0.75 gives 105, a hit,
        // and 0.5 gives 70, a miss.
        iconHit = static_cast<float>(x) >= boundsWidth - static_cast<float>(mIconSize + kIconMargin);
    }
    // The node has to be owned by a shared_ptr already, or shared_from_this fails.
    auto hit = std::make_unique<TextHit>(shared_from_this(), location, iconHit, distance, textureCoordinate);
    hit->setHitTypeInfo(std::move(info));
    return hit;
}

cString cText::describe(char const*, cString const&) const
{
    return cString();
}

cNode::PropertyList cText::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("text", mRegion.getText());
    properties.emplace_back("backfaceVisible", boolText(mBackfaceVisible));
    properties.emplace_back("backfaceText", boolText(mBackfaceText));
    return properties;
}

cNode::NodeList cText::getAttachedNodes() const
{
    // Hands out the texture as it is, without the redraw that getTexture would do for a dirty one.
    return {mTexture};
}

std::shared_ptr<cText> getTextNode(NodeHit const& hit)
{
    return std::dynamic_pointer_cast<cText>(hit.getNode());
}

} // namespace zopGraphics
