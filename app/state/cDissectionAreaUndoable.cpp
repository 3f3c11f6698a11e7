/*
 * Turns the 3D view's reports of camera and rotation-centre changes into undo steps and plays
 * those steps back. setModelSceneView ties the producer to the two signals of one view; a report
 * brings the value after and the value before, which go into a step passed to addUndoable. The
 * steps hold plain values and no view, so apply sends the chosen side to the view the published UI
 * manager has at that moment, even if another view reported the change.
 */
#include "app/state/cDissectionAreaUndoable.h"

#include "app/shell/cUIManager.h"
#include "app/views/cModelSceneView.h"
#include "core/cNativeLocalization.h"
#include "graphics/cCamera.h"

namespace Quoravex
{

namespace
{
// In both pairs the redo text has the lower number: 728 is undo and 727 redo.
constexpr int kCameraUndoTitle = 728;
constexpr int kCameraRedoTitle = 727;
constexpr int kCenterUndoTitle = 730;
constexpr int kCenterRedoTitle = 729;

// The 3D view the steps apply to: the published UI manager's, at the moment.
std::shared_ptr<cModelSceneView> currentView()
{
    // Null without a published manager; both apply methods then do nothing.
    auto const manager = cUIManager::getPublished();
    return manager ? manager->getModelSceneView() : nullptr;
}
} // namespace

cDissectionAreaUndoableProducer::~cDissectionAreaUndoableProducer()
{
    // An empty view runs just the disconnecting half, so a view that outlives the producer keeps
    // no callback with a dangling this.
    setModelSceneView(nullptr);
}

void cDissectionAreaUndoableProducer::setModelSceneView(std::shared_ptr<cModelSceneView> const& view)
{
    // The weak pointer gives null for a view already destroyed, which leaves nothing to
    // disconnect. Disconnecting first keeps a repeated call with the same view from adding to its
    // earlier connections.
    if (auto const previous = mView.lock())
    {
        previous->cameraChangeReported.disconnect(this);
        previous->rotationCenterReported.disconnect(this);
    }
    mView = view;
    if (!view)
        return;
    // shared_from_this() needs a shared_ptr to own the producer when a report arrives, which is
    // why binding is a separate call and not part of construction.
    view->cameraChangeReported.connect(
        this, [this](zopGraphics::cCamera const& after, zopGraphics::cCamera const& before)
        { addUndoable(std::make_shared<cCameraUndoable>(shared_from_this(), after, before)); });
    view->rotationCenterReported.connect(
        this, [this](zopMath::Vector3<float> const& after, zopMath::Vector3<float> const& before)
        { addUndoable(std::make_shared<cCenterOfRotationUndoable>(shared_from_this(), after, before)); });
}

cCameraUndoable::cCameraUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                 zopGraphics::cCamera const& after, zopGraphics::cCamera const& before)
    : cStateUndoable(std::move(producer)), mAfter(poseOf(after)), mBefore(poseOf(before))
{
}

// Takes the three values that setCameraPose accepts; other camera settings are not part of the
// step and do not come back with undo.
cCameraUndoable::sPose cCameraUndoable::poseOf(zopGraphics::cCamera const& camera)
{
    return {camera.getPosition(), camera.getOrientation(), camera.getFocalDistance()};
}

zopCore::cString cCameraUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kCameraUndoTitle);
}

zopCore::cString cCameraUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kCameraRedoTitle);
}

void cCameraUndoable::apply(bool after)
{
    sPose const& pose = after ? mAfter : mBefore;
    if (auto const view = currentView())
        view->setCameraPose(pose.mPosition, pose.mOrientation, pose.mFocalDistance);
}

cCenterOfRotationUndoable::cCenterOfRotationUndoable(
    std::shared_ptr<zopUtilities::cUndoableProducer> producer, zopMath::Vector3<float> const& after,
    zopMath::Vector3<float> const& before)
    : cStateUndoable(std::move(producer)), mAfter(after), mBefore(before)
{
}

zopCore::cString cCenterOfRotationUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kCenterUndoTitle);
}

zopCore::cString cCenterOfRotationUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kCenterRedoTitle);
}

// The camera's focal distance follows the centre, as when the user sets it.
void cCenterOfRotationUndoable::apply(bool after)
{
    if (auto const view = currentView())
        view->setRotationCenter(after ? mAfter : mBefore, true);
}

} // namespace Quoravex
