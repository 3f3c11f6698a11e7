/*
 * Builds the scene graph in which prosections are shown and answers picks against it. The
 * constructor fixes the tree of root, space transform and pins node, and pin sets are later hung
 * below the space transform, so one rotation stands up models and pins alike. Picking starts at
 * the root and so works in world space; the stored inverse takes points back to prosection space.
 */
#include "volumeapp/cProsectionScene.h"

#include "graphics/HitRecords.h"
#include "graphics/SceneThread.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "math/QuaternionT.h"
#include "volumeapp/ScenePick.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>
#include <cstdint>

namespace zopVolumeApp
{

namespace
{

// A rotation by -90 degrees about x: the prosection's +z becomes the world's +y.
zopMath::QuaternionT<float> const kSpaceRotation(-0.7071068f, 0.0f, 0.0f, 0.7071068f);

} // namespace

cProsectionScene::cProsectionScene()
    : cPinScene(false), mRootNode(std::make_shared<zopGraphics::cSeparator>("Prosection Scene")),
      mSpaceNode(std::make_shared<zopGraphics::cTransform>("Prosection Space")),
      mPinsNode(std::make_shared<zopGraphics::cSeparator>("Pins"))
{
    // The inverse is computed once at the end of this constructor, so the rotation has to be set
    // before it. A prosection point (0, 0, 5) lands at (0, 5, 0) in the world, and (0, 5, 0) lands
    // at (0, 0, -5).
    mSpaceNode->setRotation(kSpaceRotation);
    mRootNode->addNode(mSpaceNode);
    zopGraphics::claimForMainThread(mRootNode.get());
    mSpaceNode->addNode(mPinsNode);
    mInverseSpaceTransform = zopMath::TransformT<float>::getInverse(*mSpaceNode);
}

cProsectionScene::~cProsectionScene() = default;

void cProsectionScene::addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet)
{
    // weak_from_this gives an empty pointer unless a shared_ptr owns the scene, so the scene must
    // be held by one before pin sets are added. A set that yields no node is skipped.
    if (auto node = pinSet->getPinSetNode(weak_from_this()))
        mPinsNode->addNode(node);
}

void cProsectionScene::removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet)
{
    // Removal goes by node address and so relies on the set handing back the node it gave this
    // scene when it was added.
    if (auto node = pinSet->getPinSetNode(weak_from_this()))
        mPinsNode->removeNode(node.get());
}

zopMath::TransformT<float>& cProsectionScene::getSpaceTransform()
{
    return *mSpaceNode;
}

void cProsectionScene::configureCamera(zopGraphics::cCamera& camera)
{
    camera.setNearDistance(kNearDistance);
    camera.setFarDistance(kFarDistance);
}

std::shared_ptr<zopGraphics::NodeHit> cProsectionScene::hitTest(zopGraphics::cRenderer& renderer,
                                                                zopGraphics::cCamera& camera,
                                                                zopMath::Point2<int> pixel,
                                                                zopMath::Dimension2<int> viewportSize) const
{
    Vec3 rayStart;
    Vec3 rayEnd;
    return hitTest(renderer, camera, pixel, viewportSize, rayStart, rayEnd);
}

std::shared_ptr<zopGraphics::NodeHit> cProsectionScene::hitTest(zopGraphics::cRenderer& renderer,
                                                                zopGraphics::cCamera& camera,
                                                                zopMath::Point2<int> pixel,
                                                                zopMath::Dimension2<int> viewportSize,
                                                                Vec3& rayStart, Vec3& rayEnd) const
{
    // Meshes are picked through the hit tester the view gives the prosection's
    // mesh nodes.
    return pickScene(renderer, mRootNode, camera, pixel, viewportSize, rayStart, rayEnd);
}

} // namespace zopVolumeApp
