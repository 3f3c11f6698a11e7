/*
 * Carries each read or write of a saved state's view values to the UI manager, and reads the
 * section planes from the plane manager. Every call locks its weak pointer afresh, so a manager
 * stays alive for the length of that call but may be gone by the next one. Both cameras go through
 * one pair of helpers, which take the manager's getter or setter as a member pointer. No value is
 * cached here, so a read gives what the manager answers at that moment.
 */
#include "app/uimanager/cUIManagerStateViews.h"

#include "app/state/cPlaneManager.h"
#include "app/uimanager/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "volumeapp/cCrossSectionScene.h"

namespace Quoravex
{

namespace
{
using Vec2 = cApplicationStateCoordinator::Vec2;
using Vec3 = cApplicationStateCoordinator::Vec3;

using CameraGetter = void (cUIManager::*)(Vec3&, Vec3&, Vec3&, Vec2&) const;
using CameraSetter = void (cUIManager::*)(Vec3 const&, Vec3 const&, Vec3 const&, Vec2 const&);

// A camera of the UI manager as states keep it; empty without a UI manager.
sStateCamera readCamera(std::weak_ptr<cUIManager> const& weak, CameraGetter get)
{
    auto const manager = weak.lock();
    if (!manager)
        return {};
    // The getter fills these through references, in the order position, target, up, extent. The
    // first three share a type, so two swapped arguments would still compile.
    Vec3 position;
    Vec3 target;
    Vec3 up;
    Vec2 extent;
    ((*manager).*get)(position, target, up, extent);
    return {position, target, up, {extent.x, extent.y}};
}

// Mirrors readCamera: the fields go out in the order they came in, so a camera read and written
// back keeps its parts in place. Without a manager the camera is dropped and the caller is not
// told.
void writeCamera(std::weak_ptr<cUIManager> const& weak, CameraSetter set, sStateCamera const& camera)
{
    if (auto const manager = weak.lock())
        ((*manager).*set)(camera.mPosition, camera.mTarget, camera.mUp,
                          {camera.mViewPlaneDimensions.x, camera.mViewPlaneDimensions.y});
}
} // namespace

cUIManagerStateViews::cUIManagerStateViews(std::weak_ptr<cUIManager> manager,
                                           std::weak_ptr<cPlaneManager> planes)
    : mManager(std::move(manager)), mPlanes(std::move(planes))
{
}

sStateCamera cUIManagerStateViews::getCamera() const
{
    return readCamera(mManager, &cUIManager::getCameraState);
}

void cUIManagerStateViews::setCamera(sStateCamera const& camera)
{
    writeCamera(mManager, &cUIManager::setCameraState, camera);
}

zopMath::Vector3<float> cUIManagerStateViews::getCenterOfRotation() const
{
    auto const manager = mManager.lock();
    return manager ? manager->getRotationCenter() : Vec3();
}

void cUIManagerStateViews::setCenterOfRotation(zopMath::Vector3<float> const& centre)
{
    if (auto const manager = mManager.lock())
        manager->setRotationCenter(centre);
}

float cUIManagerStateViews::getSkinOpacity() const
{
    auto const manager = mManager.lock();
    // The fallback 0 cannot be told apart from a manager that answers 0.
    return manager ? manager->getSkinOpacity() : 0.0f;
}

void cUIManagerStateViews::setSkinOpacity(float opacity)
{
    if (auto const manager = mManager.lock())
        manager->setSkinOpacity(opacity);
}

float cUIManagerStateViews::getCrossSectionScale(int axis) const
{
    auto const manager = mManager.lock();
    // The axis is passed on as given; no range is checked here.
    return manager ? manager->getCrossSectionViewScale(axis) : 0.0f;
}

void cUIManagerStateViews::setCrossSectionScale(int axis, float scale)
{
    if (auto const manager = mManager.lock())
        manager->setCrossSectionViewScale(axis, scale);
}

sStateCamera cUIManagerStateViews::getProsectionCamera() const
{
    return readCamera(mManager, &cUIManager::getProsectionCameraState);
}

void cUIManagerStateViews::setProsectionCamera(sStateCamera const& camera)
{
    writeCamera(mManager, &cUIManager::setProsectionCameraState, camera);
}

void cUIManagerStateViews::resetProsectionView()
{
    if (auto const manager = mManager.lock())
        manager->resetProsectionView(false);
}

// Depends on the plane manager alone, so planes can still be read after the UI manager is gone.
std::vector<std::shared_ptr<zopVolumeApp::cPlane>> cUIManagerStateViews::getPlanes() const
{
    auto const planes = mPlanes.lock();
    return planes ? planes->getPlanes() : std::vector<std::shared_ptr<zopVolumeApp::cPlane>>();
}

std::optional<cViewState> cUIManagerStateViews::captureViewState() const
{
    if (auto const manager = mManager.lock())
        return manager->captureViewState();
    // An absent state, unlike the default values of the other getters, lets the caller see that
    // there was nothing to capture.
    return std::nullopt;
}

void cUIManagerStateViews::applyViewState(cViewState const& state)
{
    if (auto const manager = mManager.lock())
        manager->applyViewState(state);
}

} // namespace Quoravex
