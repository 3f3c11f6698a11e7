#pragma once

#include "core/cString.h"
#include "graphics/cSeparator.h"
#include "math/Color3.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cPin.h"

#include <memory>

namespace zopGraphics
{
class cCylinder;
class cMaterial;
class cMeshNodeBase;
class cSphere;
class cText;
class cTransform;
class cTranslation;
} // namespace zopGraphics

namespace zopUI
{
class cImageButtonImageSet;
}

namespace zopVolumeApp
{

// The drawing of one pin in one scene: a thin stem along the pin's local +Z axis,
// a spherical head at its far end and a text label beside the head, with an
// optional edit icon at the end of the label. The pin may follow a model's mesh
// node: its placement is then kept relative to the node, it moves with the
// node's transform and hides while the node is disabled.
class cGraphicalPin : public zopGraphics::cSeparator
{
public:
    static constexpr float kDefaultHeadRadius = 2.5f;
    static constexpr float kStemRadiusFactor = 0.2f;
    static constexpr float kStemLengthFactor = 5.0f;
    static constexpr float kLabelGap = 5.0f;

    // Display modes of the pin and of its stem.
    static constexpr int kDisplayHidden = 0;
    static constexpr int kDisplayAlways = 1;
    static constexpr int kDisplayWhenVisible = 2;

    // Edit icon states.
    static constexpr int kIconNormal = 0;
    static constexpr int kIconPressed = 1;
    static constexpr int kIconMouseOver = 2;

    using Placement = zopMath::RigidBodyTransformT<float>;
    using MeshNodePtr = std::shared_ptr<zopGraphics::cMeshNodeBase>;

    cGraphicalPin(PinPtr pin, SceneObjectType objectType, bool labelFollowsTextNormal,
                  zopCore::cString const& name);
    ~cGraphicalPin() override;
    cGraphicalPin(cGraphicalPin const&) = delete;
    cGraphicalPin& operator=(cGraphicalPin const&) = delete;

    PinPtr const& getPin() const { return mPin; }

    void setHeadRadius(float radius, bool adjustStem);
    float getHeadRadius() const;
    void setStemLength(float length);
    float getStemLength() const;
    float getStemRadius() const;
    // The head centre in the coordinates of the pin's parent node.
    zopMath::Vector3<float> getHeadPosition() const;
    void setColor(zopMath::Color3<float> const& color);
    zopMath::Color3<float> getColor() const;
    void setTransparency(float transparency);

    void setLabelText(zopCore::cString const& text);
    zopCore::cString getLabelText() const;
    std::shared_ptr<zopGraphics::cText> const& getLabelNode() const { return mLabel; }
    void setLabelOffset(float offset);
    float getLabelOffset() const { return mLabelOffset; }
    bool isLabelLayoutPending() const { return mLabelLayoutPending; }
    // Places the label beside the head once its text is rendered; without force
    // an unrendered label waits for the next frame.
    void updateLabelPosition(bool force);
    // The top of the label in the coordinates of the pin's parent.
    zopMath::Vector3<float> getLabelAnchor() const;

    // Places the pin at the position, its stem along the direction; the position
    // is local to the linked mesh node when positionIsLocal is set.
    void setPlacement(zopMath::Vector3<float> const& position, zopMath::Vector3<float> const& direction,
                      zopMath::Vector3<float> const& labelNormal, bool positionIsLocal);
    Placement getPlacement() const;
    Placement const& getLocalPlacement() const { return mLocalPlacement; }
    void orientLabel(zopMath::Vector3<float> const& labelNormal);
    void setLabelViewVectors(zopMath::Vector3<float> const& up, zopMath::Vector3<float> const& right);

    void setModelNode(MeshNodePtr const& node);
    MeshNodePtr getModelNode() const { return mModelNode.lock(); }
    // Stops following the linked node's enabled flag; its transform is still followed.
    void detachModelNode();

    void setDisplayModes(int pinMode, int stemMode);
    int getPinDisplayMode() const { return mPinDisplayMode; }
    int getStemDisplayMode() const { return mStemDisplayMode; }
    void updateVisibility();

    void setIconImages(std::shared_ptr<zopUI::cImageButtonImageSet> images);
    std::shared_ptr<zopUI::cImageButtonImageSet> const& getIconImages() const { return mIconImages; }
    void setIconVisible(bool visible);
    bool isIconVisible() const { return mIconShown; }
    void setIconState(bool pointerOver, bool pressed);
    int getIconState() const { return mIconState; }

    std::shared_ptr<zopGraphics::cSphere> const& getHeadNode() const { return mHead; }
    std::shared_ptr<zopGraphics::cCylinder> const& getStemNode() const { return mStem; }
    std::shared_ptr<zopGraphics::cTransform> const& getMainTransform() const { return mMainTransform; }

private:
    float getRenderedLabelHeight() const;
    void setMainTransform(Placement const& placement);
    Placement getModelNodePlacement(zopGraphics::cMeshNodeBase const& node) const;
    void followModelNode();
    void refreshIcon();

    PinPtr mPin;
    bool mLabelFollowsTextNormal;
    Placement mLocalPlacement;
    std::shared_ptr<zopGraphics::cTransform> mMainTransform;
    std::shared_ptr<zopGraphics::cTranslation> mHeadOffset;
    std::shared_ptr<zopGraphics::cSphere> mHead;
    std::shared_ptr<zopGraphics::cTransform> mStemTransform;
    std::shared_ptr<zopGraphics::cCylinder> mStem;
    std::shared_ptr<zopGraphics::cMaterial> mHeadMaterial;
    std::shared_ptr<zopGraphics::cMaterial> mStemMaterial;
    std::shared_ptr<zopGraphics::cText> mLabel;
    float mLabelOffset = 0.0f;
    bool mLabelLayoutPending = false;
    std::shared_ptr<zopUI::cImageButtonImageSet> mIconImages;
    bool mIconShown = false;
    int mIconState = kIconNormal;
    std::weak_ptr<zopGraphics::cMeshNodeBase> mModelNode;
    bool mFollowsNodeEnabled = false;
    int mPinDisplayMode = kDisplayWhenVisible;
    int mStemDisplayMode = kDisplayWhenVisible;
    zopMath::Vector3<float> mLabelViewUp;
    zopMath::Vector3<float> mLabelViewRight;
};

} // namespace zopVolumeApp
