#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/TransformT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopGraphics
{

class cNode;
class cShaderProgram;
class cTexture;

// The scene nodes that show one flat slice of a volume in 3D: a unit square in
// the frame of a shared transform, drawn by two branches (each with its own
// root) as an outline, a fill, or the slice image shaded with a label mask
// (which label each pixel has, which labels are selected, a colour per label).
// It also finds the slice pixel a segment hits and the label at a pixel, and
// keeps the per-label selection table.
class cSliceVisualization
{
public:
    using Event = zopCore::EventBase<cSliceVisualization*>;

    // Indices of getNode.
    enum : int
    {
        kColorRoot = 0,
        kImageRoot = 1,
        kTransformNode = 2,
        kFirstSwitch = 3,
        kFirstMaterial = 5,
        kColorImageTexture = 7,
        kFirstRenderOption = 8,
        kNodeCount = 10
    };

    // Display modes of a branch.
    enum : int
    {
        kImage = 0,
        kFilled = 1,
        kOutline = 2,
        kHidden = 3
    };

    Event mTransformChangedEvent;
    // Fired when the image of the mask selection or mask colour table changes.
    Event mMaskChangedEvent;

    // shaderFileName empty: the text for the back end's shading language.
    cSliceVisualization(zopCore::cString const& shaderFileName, zopCore::cString const& namePrefix);
    ~cSliceVisualization();
    cSliceVisualization(cSliceVisualization const&) = delete;
    cSliceVisualization& operator=(cSliceVisualization const&) = delete;

    void setDisplayMode(int branch, int mode);
    int getDisplayMode(int branch) const;
    // One colour for the outline and fill of both branches; a branch showing
    // the image keeps its white material until its mode changes.
    void setColor(int branch, zopMath::Vector3<float> const& color);
    void setTransparency(int branch, float transparency);

    zopMath::TransformT<float> getTransform() const;
    // The slice never scales along its normal: the z scale is kept at 1.
    void setTransform(zopMath::TransformT<float> const& transform);

    std::shared_ptr<cNode> getNode(int index) const;
    std::shared_ptr<cTexture> getColorImageTexture() const;
    std::shared_ptr<cTexture> const& getMaskImageTexture() const { return mMaskImageTexture; }
    std::shared_ptr<cTexture> const& getMaskSelectionTexture() const { return mMaskSelectionTexture; }
    std::shared_ptr<cTexture> const& getMaskColorTableTexture() const { return mMaskColorTableTexture; }
    // Throws (changing nothing) for a null texture or when the current colour
    // image texture is not in the branches' switches.
    void setColorImageTexture(std::shared_ptr<cTexture> texture);
    void setMaskImageTexture(std::shared_ptr<cTexture> texture);
    void setMaskSelectionTexture(std::shared_ptr<cTexture> texture);
    void setMaskColorTableTexture(std::shared_ptr<cTexture> texture);
    // Shares the other's colour image (when this one's is in the switches) and
    // takes its three mask texture references as they are.
    void copyTexturesFrom(cSliceVisualization const& other);

    std::shared_ptr<cShaderProgram> const& getMaskShader() const { return mMaskShader; }
    zopMath::Vector3<float> const& getColor() const { return mColor; }
    float getHighlightAlpha() const { return mHighlightAlpha; }
    void setHighlightAlpha(float alpha) { mHighlightAlpha = alpha; }
    bool getShowVisibleOnly() const { return mShowVisibleOnly; }
    void setShowVisibleOnly(bool on) { mShowVisibleOnly = on; }
    bool getHighlightOnBlack() const { return mHighlightOnBlack; }
    void setHighlightOnBlack(bool on) { mHighlightOnBlack = on; }
    void setColorLevels(zopMath::Vector3<float> const& lower, zopMath::Vector3<float> const& upper);
    zopMath::Vector3<float> const& getLowerColorLevel() const { return mLowerColorLevel; }
    zopMath::Vector3<float> const& getUpperColorLevel() const { return mUpperColorLevel; }

    // A mask image wider than one pixel is set.
    bool hasMask() const;
    // The slice pixel where the segment (in the coordinates of the slice's
    // parent) crosses the slice: false when it is parallel, when the crossing
    // lies outside the segment (t outside 0..1, pixel not written) or outside
    // the image. Pixels are measured in the mask image, or without a mask in
    // the colour image.
    bool hitTestSlice(zopMath::Vector3<float> const& start, zopMath::Vector3<float> const& end, float& t,
                      zopMath::Vector2<uint32_t>& pixel) const;
    // The label at the pixel; 0 without a mask or outside it.
    uint16_t getMaskValue(zopMath::Vector2<uint32_t> const& pixel) const;
    bool isLabelSelected(uint16_t label) const;
    // Writes 3 (selected) or 0 into the label's cell of the selection image and
    // reports the change.
    void setLabelSelected(uint16_t label, bool selected);

    // Pushes the five shader arguments; runs whenever the mask shader becomes
    // current during a traversal.
    void updateShaderArguments();

private:
    void watchImage(std::shared_ptr<zopImaging::cImage>& watched, std::shared_ptr<cTexture> const& texture);
    void bindMaskTexture(std::shared_ptr<cTexture>& slot, std::shared_ptr<zopImaging::cImage>& watched,
                         std::shared_ptr<cTexture> texture, char const* name, char const* sampler, int unit);

    std::array<std::shared_ptr<cNode>, kNodeCount> mNodes;
    zopMath::Vector3<float> mColor{0, 0, 0};
    std::shared_ptr<cShaderProgram> mMaskShader;
    std::shared_ptr<cTexture> mMaskImageTexture;
    std::shared_ptr<cTexture> mMaskSelectionTexture;
    std::shared_ptr<cTexture> mMaskColorTableTexture;
    float mHighlightAlpha = 0.5f;
    bool mShowVisibleOnly = false;
    bool mHighlightOnBlack = false;
    zopMath::Vector3<float> mLowerColorLevel{0, 0, 0};
    zopMath::Vector3<float> mUpperColorLevel{1, 1, 1};
    // The images whose change events this object listens to.
    std::shared_ptr<zopImaging::cImage> mSelectionImage;
    std::shared_ptr<zopImaging::cImage> mColorTableImage;
};

} // namespace zopGraphics
