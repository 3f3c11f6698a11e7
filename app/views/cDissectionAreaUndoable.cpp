/*
 * Turns change events of the dissection area and its 3D scene into undo steps, and applies such
 * steps to the area again. The producer listens to three events and builds from each a step with
 * the value after and the value before. A step reaches the area through its producer at the time
 * it is applied, so it acts on the area bound then, not on the one it was recorded from.
 */
#include "app/views/cDissectionAreaUndoable.h"

#include "app/views/cDissectionArea.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "core/cNativeLocalization.h"
#include "platform/foundation/SystemLog.h"

#include <utility>

namespace Quoravex
{
namespace
{
constexpr int kCameraUndoTitle = 728;
constexpr int kCameraRedoTitle = 727;
constexpr int kCenterUndoTitle = 730;
constexpr int kCenterRedoTitle = 729;
constexpr int kSkinOpacityUndoTitle = 123;
constexpr int kSkinOpacityRedoTitle = 162;

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getLocalizedString(id);
}

// "<title>: <whole percent>%", the percentage truncated toward zero.
zopCore::cString opacityTitle(int title, float opacity)
{
    // The doubled percent sign prints a single one; an opacity of 0.999 gives 99%, not 100%.
    return localized(title) + zopCore::cString::format(": %d%%", int(opacity * 100.0f));
}

// Follows both pointers unchecked, so the area must already have its view and the view its scene.
cQRX3DScene& sceneOf(cDissectionArea const& area)
{
    return *area.getModelSceneView()->get3DScene();
}
} // namespace

void cDissectionAreaUndoableProducer::setDissectionArea(std::shared_ptr<cDissectionArea> area)
{
    // Clearing first also means that binding the same area again leaves one listener for each
    // event.
    mConnections.clear();
    mArea = std::move(area);
    if (!mArea)
        return;
    // Gives the first opacity change after binding a value to go back to.
    mLastSkinOpacity = sceneOf(*mArea).getSkinOpacity();
    mConnections.emplace_back(mArea->mCameraEvent,
                              [this](zopGraphics::cCamera const& now, zopGraphics::cCamera const& before) {
                                  record(std::make_shared<cCameraUndoable>(shared_from_this(), now, before));
                              });
    mConnections.emplace_back(
        mArea->mCenterOfRotationEvent,
        [this](zopMath::Vector3<float> const& centre, zopMath::Vector3<float> const& previous)
        { record(std::make_shared<cCenterOfRotationUndoable>(shared_from_this(), centre, previous)); });
    mConnections.emplace_back(
        sceneOf(*mArea).mSkinOpacityEvent,
        [this](float opacity)
        {
            // The event carries just the new opacity, so the old one comes from the member: with
            // 0.4 remembered and 0.7 arriving, before is 0.4 and 0.7 is kept for the next change.
            // This happens ahead of record(), so the member follows the scene whether or not the
            // step is added.
            float const before = std::exchange(mLastSkinOpacity, opacity);
            record(std::make_shared<cSkinOpacityUndoable>(shared_from_this(), opacity, before));
        });
}

void cDissectionAreaUndoableProducer::record(std::shared_ptr<zopUtilities::cUndoable> const& undoable)
{
    if (!isUndoEnabled())
        addUndoable(undoable);
}

std::shared_ptr<cDissectionArea>
boundDissectionArea(std::shared_ptr<zopUtilities::cUndoableProducer> const& producer)
{
    // The cast gives null for an empty producer and for one of another type, so both end like an
    // unbound producer: a log line and a null result.
    auto const areaProducer = std::dynamic_pointer_cast<cDissectionAreaUndoableProducer>(producer);
    auto area = areaProducer ? areaProducer->getDissectionArea() : nullptr;
    if (!area)
        platform::foundation::writeSystemLog("Dissection undo: no dissection area to apply the step to");
    return area;
}

// Copies the poses out at once, so the step does not rely on the event's camera references later.
cCameraUndoable::cCameraUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                 Camera const& after, Camera const& before)
    : cDissectionAreaUndoable(std::move(producer), poseOf(after), poseOf(before))
{
}

sCameraPose cCameraUndoable::poseOf(Camera const& camera)
{
    return {camera.getPosition(), camera.getOrientation(), camera.getFocalDistance()};
}

zopCore::cString cCameraUndoable::getUndoTitle() const
{
    return localized(kCameraUndoTitle);
}

zopCore::cString cCameraUndoable::getRedoTitle() const
{
    return localized(kCameraRedoTitle);
}

void cCameraUndoable::applyTo(cDissectionArea& area, sCameraPose const& pose)
{
    area.setCamera(pose.mPosition, pose.mOrientation, pose.mFocalDistance);
}

zopCore::cString cCenterOfRotationUndoable::getUndoTitle() const
{
    return localized(kCenterUndoTitle);
}

zopCore::cString cCenterOfRotationUndoable::getRedoTitle() const
{
    return localized(kCenterRedoTitle);
}

void cCenterOfRotationUndoable::applyTo(cDissectionArea& area, Vec3 const& centre)
{
    area.setCenterOfRotation(centre, true);
}

zopCore::cString cSkinOpacityUndoable::getUndoTitle() const
{
    // Names the opacity the undo returns to: for a change from 0.5 to 0.8 this title says 50% and
    // the redo title 80%.
    return opacityTitle(kSkinOpacityUndoTitle, getBefore());
}

zopCore::cString cSkinOpacityUndoable::getRedoTitle() const
{
    return opacityTitle(kSkinOpacityRedoTitle, getAfter());
}

void cSkinOpacityUndoable::applyTo(cDissectionArea& area, float const& opacity)
{
    sceneOf(area).setSkinOpacity(opacity);
}

} // namespace Quoravex
