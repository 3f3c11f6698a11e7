#pragma once

#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/TransformT.h"
#include "math/Vector3.h"
#include "volumeapp/cPinScene.h"

#include <memory>

namespace zopGraphics
{
class cCamera;
class cRenderer;
class cSeparator;
class cTransform;
class NodeHit;
} // namespace zopGraphics

namespace zopVolumeApp
{

// The scene of the prosection view: the root "Prosection Scene" holds the
// "Prosection Space" transform, under which the view hangs the node of the
// shown prosection (or series) and, under "Pins", the pin sets of the
// prosection kinds. Prosections are stored with z up; the space transform turns
// their z axis into the world's y axis, so models and their pins line up.
// The scene has no dataset and no section axis.
class cProsectionScene : public cPinScene
{
public:
    using Vec3 = zopMath::Vector3<float>;

    static constexpr int kPinDirectionMode = 2;
    static constexpr float kNearDistance = 1.0f;
    static constexpr float kFarDistance = 5000.0f;

    cProsectionScene();
    ~cProsectionScene() override;

    std::shared_ptr<cVolumeAppDataset> getDataset() const override { return {}; }
    std::shared_ptr<zopGraphics::cCamera> getCamera() const override { return mCamera; }
    int getPinDirectionMode() const override { return kPinDirectionMode; }
    // Hangs the set's node for this scene under "Pins", or takes it out.
    void addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet) override;
    void removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet) override;

    void setCamera(std::shared_ptr<zopGraphics::cCamera> camera) { mCamera = std::move(camera); }
    std::shared_ptr<zopGraphics::cSeparator> const& getRootNode() const { return mRootNode; }
    std::shared_ptr<zopGraphics::cTransform> const& getSpaceNode() const { return mSpaceNode; }
    std::shared_ptr<zopGraphics::cSeparator> const& getPinsNode() const { return mPinsNode; }
    zopMath::TransformT<float>& getSpaceTransform();
    // Maps world points back into prosection space.
    zopMath::TransformT<float> const& getInverseSpaceTransform() const { return mInverseSpaceTransform; }

    // Near 1 and far 5000, the range the prosection view draws with.
    static void configureCamera(zopGraphics::cCamera& camera);

    // The nearest hit below the root along the camera's pick ray through the
    // pixel (in a viewport of that size); an empty hit when nothing is hit,
    // never an empty pointer. The second form also writes the ray's two ends.
    std::shared_ptr<zopGraphics::NodeHit> hitTest(zopGraphics::cRenderer& renderer,
                                                  zopGraphics::cCamera& camera, zopMath::Point2<int> pixel,
                                                  zopMath::Dimension2<int> viewportSize) const;
    std::shared_ptr<zopGraphics::NodeHit> hitTest(zopGraphics::cRenderer& renderer,
                                                  zopGraphics::cCamera& camera, zopMath::Point2<int> pixel,
                                                  zopMath::Dimension2<int> viewportSize, Vec3& rayStart,
                                                  Vec3& rayEnd) const;

private:
    std::shared_ptr<zopGraphics::cCamera> mCamera;
    std::shared_ptr<zopGraphics::cSeparator> mRootNode;
    std::shared_ptr<zopGraphics::cTransform> mSpaceNode;
    zopMath::TransformT<float> mInverseSpaceTransform;
    std::shared_ptr<zopGraphics::cSeparator> mPinsNode;
};

} // namespace zopVolumeApp
