/*
 * Connects the abstract state views to the running user interface. The 3D calls go to the state
 * coordinator, the cross-section and prosection calls go down from the published UI manager to a
 * scene or view, and the planes come from the plane manager. Nothing is cached between calls, so a
 * part published later is picked up by the next call. A caller cannot tell a zero result of a
 * missing part from a real zero.
 */
#include "app/state/cApplicationStateViews.h"

#include "app/shell/QRXProperty.h"
#include "app/shell/cApplicationStateCoordinator.h"
#include "app/shell/cUIManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cPlaneManager.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/cCamera.h"
#include "volumeapp/cCrossSectionScene.h"

namespace Quoravex
{

namespace
{
using Store = QRXPropertyStore;
using Vec2 = zopMath::Vector2<float>;
using Vec3 = zopMath::Vector3<float>;

std::shared_ptr<cApplicationStateCoordinator> coordinator()
{
    return Store::getProperty<std::shared_ptr<cApplicationStateCoordinator>>(QRXProperty::kStateCoordinator);
}

// The manager and the area can each be null, and either one ends the chain with null; callers test
// only the final result.
std::shared_ptr<cProsectionSceneView> prosectionView()
{
    auto const manager = cUIManager::getPublished();
    auto const area = manager ? manager->getProsectionArea() : nullptr;
    return area ? area->getProsectionSceneView() : nullptr;
}

// The scene of the main cross-section area that shows the axis.
std::shared_ptr<zopVolumeApp::cCrossSectionScene> crossSectionScene(int axis)
{
    auto const manager = cUIManager::getPublished();
    if (!manager)
        return nullptr;
    // The area ids are walked as a consecutive range, and the match is made on the axis the scene
    // itself reports, not on the area's id. An area whose scene is still null is passed over; the
    // first match is returned.
    for (int id = kAreaAxial; id <= kAreaSagittal; ++id)
        if (auto const area = manager->getCrossSectionAreaById(id))
            if (auto const& scene = area->getCrossSectionView()->getCrossSectionScene();
                scene && scene->getAxis() == axis)
                return scene;
    return nullptr;
}
} // namespace

sStateCamera cApplicationStateViews::getCamera() const
{
    // Without a coordinator the default camera is returned untouched. The coordinator fills the
    // vectors in place, but the extent needs a local of its own because the state keeps it as a
    // point.
    sStateCamera camera;
    if (auto const views = coordinator())
    {
        Vec2 extent;
        views->getCameraState(camera.mPosition, camera.mTarget, camera.mUp, extent);
        camera.mViewPlaneDimensions = {extent.x, extent.y};
    }
    return camera;
}

void cApplicationStateViews::setCamera(sStateCamera const& camera)
{
    if (auto const views = coordinator())
        views->setCameraState(camera.mPosition, camera.mTarget, camera.mUp,
                              {camera.mViewPlaneDimensions.x, camera.mViewPlaneDimensions.y});
}

Vec3 cApplicationStateViews::getCenterOfRotation() const
{
    auto const views = coordinator();
    return views ? views->getRotationCenter() : Vec3();
}

void cApplicationStateViews::setCenterOfRotation(Vec3 const& centre)
{
    if (auto const views = coordinator())
        views->setRotationCenter(centre);
}

float cApplicationStateViews::getSkinOpacity() const
{
    auto const views = coordinator();
    return views ? views->getSkinOpacity() : 0.0f;
}

void cApplicationStateViews::setSkinOpacity(float opacity)
{
    if (auto const views = coordinator())
        views->setSkinOpacity(opacity);
}

float cApplicationStateViews::getCrossSectionScale(int) const
{
    return 0.0f;
}

void cApplicationStateViews::setCrossSectionScale(int axis, float)
{
    // The offset becomes zero while the scene's present rotation is passed back in, since the one
    // call sets both and would otherwise lose the rotation.
    if (auto const scene = crossSectionScene(axis))
        scene->setViewRotationAndOffset({0, 0}, scene->getViewRotation());
}

sStateCamera cApplicationStateViews::getProsectionCamera() const
{
    sStateCamera state;
    auto const view = prosectionView();
    // The view can exist before it has a camera, so both are tested before the camera is
    // dereferenced.
    if (!view || !view->getCamera())
        return state;
    zopGraphics::cCamera const& camera = *view->getCamera();
    Vec2 const extent = view->getVisibleExtent();
    return {camera.getPosition(), camera.getFocalPoint(), camera.getUpDirection(), {extent.x, extent.y}};
}

void cApplicationStateViews::setProsectionCamera(sStateCamera const& camera)
{
    if (auto const view = prosectionView())
        view->setCameraAndFit(camera.mPosition, camera.mTarget, camera.mUp,
                              {camera.mViewPlaneDimensions.x, camera.mViewPlaneDimensions.y});
}

void cApplicationStateViews::resetProsectionView()
{
    auto const view = prosectionView();
    if (!view || !view->getCamera())
        return;
    zopGraphics::cCamera& camera = *view->getCamera();
    // lookAt is given no position, so the camera is moved first. From y = 1000 towards the origin
    // the line of sight runs along -y, and the two axes passed are perpendicular to it.
    camera.setPosition({0, 1000, 0});
    camera.lookAt({0, 0, 0}, {0, 0, -1}, {1, 0, 0});
}

// An empty list means either that there are no planes or that no plane manager is published yet.
std::vector<std::shared_ptr<zopVolumeApp::cPlane>> cApplicationStateViews::getPlanes() const
{
    auto const planes = Store::getProperty<std::shared_ptr<cPlaneManager>>(QRXProperty::kPlaneManager);
    return planes ? planes->getPlanes() : std::vector<std::shared_ptr<zopVolumeApp::cPlane>>{};
}

} // namespace Quoravex
