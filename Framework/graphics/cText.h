#pragma once

#include "graphics/HitRecords.h"
#include "graphics/cNode.h"
#include "graphics/cTextRegion.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector2.h"

#include <memory>

namespace zopGraphics
{

// The hit of a 3D text: where on the quad (0..1 on each axis) and whether the
// icon at the right end was hit. A geometry hit (no normal, no triangle), so
// that the renderer's hit test can return it like every other hit.
class TextHit : public GeometryHit
{
public:
    explicit TextHit(std::shared_ptr<cNode> node) : GeometryHit(std::move(node)) {}
    TextHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location, bool iconHit,
            float distance, zopMath::Vector2<float> const& textureCoordinate);

    std::unique_ptr<HitInfo> clone() const override { return std::make_unique<TextHit>(*this); }
    void reset() override;

    zopMath::Vector2<float> const& getTextureCoordinate() const { return mTextureCoordinate; }
    bool isIconHit() const { return mIconHit; }

private:
    zopMath::Vector2<float> mTextureCoordinate{0, 0};
    bool mIconHit = false;
};

// A piece of text, optionally followed by a small icon, shown as a flat
// textured rectangle in the scene. The text region is drawn into the image of
// the node's own texture lazily: a change of the region, its font or the icon
// only marks the texture dirty, and the next request for the texture redraws it.
class cText : public cNode
{
public:
    using Placement = zopMath::RigidBodyTransformT<float>;

    explicit cText(zopCore::cString name = zopCore::cString());
    ~cText() override;

    // Scene units per texture pixel in x and y.
    zopMath::Vector2<float> const& getSize() const { return mSize; }
    void setSize(zopMath::Vector2<float> const& size) { mSize = size; }
    Placement& getTransform() { return mPlacement; }
    Placement const& getTransform() const { return mPlacement; }
    // Through the placement's own setters: translation, then rotation.
    void setTransform(Placement const& transform);

    zopCore::cString getText() const { return mRegion.getText(); }
    void setText(zopCore::cString const& text) { mRegion.setText(text); }
    cTextRegion& getTextRegion() { return mRegion; }
    cTextRegion const& getTextRegion() const { return mRegion; }
    // Takes over every setting of the region (sharing its font).
    void setTextRegion(cTextRegion const& region);

    std::shared_ptr<zopImaging::cImage> const& getIcon() const { return mIcon; }
    void setIcon(std::shared_ptr<zopImaging::cImage> icon);
    bool getBackfaceVisible() const { return mBackfaceVisible; }
    void setBackfaceVisible(bool visible) { mBackfaceVisible = visible; }
    bool getBackfaceText() const { return mBackfaceText; }
    void setBackfaceText(bool text) { mBackfaceText = text; }

    bool isDirty() const { return mDirty; }
    bool isTextureCurrent() const { return !mDirty && mTexture; }
    // Draws the text into the texture first when it is out of date.
    std::shared_ptr<cTexture> getTexture();
    zopMath::Vector2<uint32_t> getTexturePixelSize() const;
    int32_t getIconSize() const { return mIconSize; }

    std::unique_ptr<TextHit> makeTextHit(zopMath::Vector3<float> const& location,
                                         zopMath::Vector2<float> const& textureCoordinate,
                                         std::shared_ptr<HitTypeInfo> info, float distance);

    // The node contributes no description lines.
    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;
    // The texture node.
    NodeList getAttachedNodes() const override;

private:
    void attachListeners();
    void detachListeners();
    void listenToFont(std::shared_ptr<cFont> const& font);
    void stopListeningToFont();
    void markDirty() { mDirty = true; }
    void renderTexture();

    zopMath::Vector2<float> mSize{1.0f, 1.0f};
    Placement mPlacement;
    cTextRegion mRegion;
    std::shared_ptr<cTexture> mTexture;
    std::shared_ptr<zopImaging::cImage> mIcon;
    bool mBackfaceVisible = false;
    bool mBackfaceText = false;
    bool mDirty = false;
    int32_t mIconSize = 0;
    std::shared_ptr<cFont> mListenedFont;
};

// The hit's node as a text node, or empty.
std::shared_ptr<cText> getTextNode(NodeHit const& hit);

} // namespace zopGraphics
