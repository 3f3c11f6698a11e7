#include "app/base/QRXProperty.h"
#include "app/views/ViewFitting.h"
#include "app/views/ViewScreen.h"
#include "app/views/cModelSceneView.h"
#include "ui/cWindow.h"
#include "utilities/cTimer.h"
#include "volumeapp/cPinManager.h"

#include <algorithm>
#include <cmath>

namespace Quoravex
{
namespace
{
bool samePoint(cModelSceneView::Vec3 const& a, cModelSceneView::Vec3 const& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void cModelSceneView::saveCamera()
{
    mSavedCamera = std::make_shared<Camera>(*getCamera());
}

void cModelSceneView::reportCameraChange()
{
    cameraChangeReported.fire(*getCamera(), *mSavedCamera);
}

void cModelSceneView::setCameraLookAt(Vec3 const& position, Vec3 const& target, Vec3 const& up,
                                      Vec2 const& extent)
{
    if (samePoint(position, target) || samePoint(up, {0, 0, 0}))
        return;
    closeWheelZoom();
    saveCamera();
    getCamera()->setPosition(position);
    getCamera()->lookAt(target, up, {1, 0, 0});
    fitExtent(extent);
}

void cModelSceneView::fitExtent(Vec2 const& extent)
{
    Bounds const bounds = getBounds();
    if (!isDisplayable() || bounds.width <= 0 || bounds.height <= 0)
    {
        mPendingFitExtent = extent;
        return;
    }
    Camera& camera = *getCamera();
    Vec2 const factors =
        viewportAspectFactors(camera.getViewResizePolicy(), float(bounds.width), float(bounds.height));
    float const s = std::tan(camera.getPerspectiveViewAngle() / 2);
    float const distance = std::max(extent.x / (2 * s * factors.x), extent.y / (2 * s * factors.y));
    Vec3 const focalPoint = camera.getFocalPoint();
    camera.setPosition(focalPoint - camera.getViewDirection() * distance);
    camera.setFocalDistance(distance);
    reportCameraChange();
    saveCamera();
}

cModelSceneView::Vec2 cModelSceneView::getVisibleExtent() const
{
    Bounds const bounds = getBounds();
    if (bounds.width <= 0)
        return {};
    float const angle = getCamera()->getPerspectiveViewAngle();
    float const focal = getCamera()->getFocalDistance();
    float const ratio = float(bounds.height) / float(bounds.width);
    return {2 * focal * std::tan(angle / 2), 2 * focal * std::tan(ratio * angle / 2)};
}

void cModelSceneView::setCameraPose(Vec3 const& position, Quat const& orientation, float focalDistance)
{
    closeWheelZoom();
    saveCamera();
    getCamera()->setPosition(position);
    getCamera()->setOrientation(orientation);
    getCamera()->setFocalDistance(focalDistance);
    reportCameraChange();
    saveCamera();
}

void cModelSceneView::showStandardView(unsigned index)
{
    setStandardView(index < 6 ? int(index) : 2);
}

void cModelSceneView::setScreenSize(int width, int height)
{
    mScreenWidth = width;
    mScreenHeight = height;
}

// Keeps objects at the same size on screen whatever the view's size: the view
// angle is the share of the screen the view spans times 45 degrees.
void cModelSceneView::onBoundsChanged(Bounds const& bounds, Bounds const& old)
{
    cGraphicsView3D::onBoundsChanged(bounds, old);
    Vec2 const screen = screenSizeOf(weak_from_this().lock(), mScreenWidth, mScreenHeight);
    fitViewAngleToScreen(*getCamera(), float(bounds.width), float(bounds.height), screen.x, screen.y);
}

// Drags, pinches and scrolls: the camera before the manipulation is saved at
// its start, and one change is reported at its end.
template <typename Step>
void cModelSceneView::manipulate(zopUI::ManipulationEventArg const& event, bool drag, bool rotate,
                                 Step const& step)
{
    if (event.state == zopUI::kManipulationBegan)
    {
        closeWheelZoom();
        saveCamera();
        if (drag)
        {
            mDragMode = rotate ? kDragModeRotating : kDragModePanning;
            updateCursor();
        }
    }
    step();
    if (event.state == zopUI::kManipulationEnded)
    {
        if (drag)
        {
            mDragMode = kDragModeNone;
            updateCursor();
        }
        reportCameraChange();
    }
}

void cModelSceneView::manipulateDrag(zopUI::ManipulationEventArg const& event, bool rotate,
                                     Viewport const& viewport)
{
    manipulate(event, true, rotate, [&] { onDrag(event, rotate, viewport); });
}

void cModelSceneView::manipulatePinch(zopUI::ManipulationEventArg const& event, Viewport const& viewport)
{
    manipulate(event, false, false, [&] { onGesture(event, viewport); });
}

// The wheel zooms as in the desktop's own applications: a notch away from the
// user (a negative amount on this desktop, where the manipulator zooms in for
// a positive one) brings the camera closer. Each notch arrives as a began, a
// changed and an ended record with the same amount; only the changed one
// zooms, so a notch is one step. The notches of a burst make one camera
// change, reported once the wheel has rested for a moment.
void cModelSceneView::manipulateScroll(zopUI::ManipulationEventArg const& event, Viewport const& viewport)
{
    if (getPinManager() && getPinManager()->isPlacingPin())
        return;
    switch (event.state)
    {
    case zopUI::kManipulationBegan:
        if (!mWheelZoomOpen)
            saveCamera();
        mWheelZoomOpen = true;
        mWheelRestTimer->stop();
        break;
    case zopUI::kManipulationChanged:
    {
        zopUI::ManipulationEventArg inverted = event;
        inverted.deltaTranslation = {-event.deltaTranslation.x, -event.deltaTranslation.y};
        onScroll(inverted, viewport);
        break;
    }
    default:
        mWheelCamera = std::make_shared<Camera>(*getCamera());
        mWheelRestTimer->start();
        break;
    }
}

// Reports the zoom of a wheel burst that is still open; nothing when another
// change moved the camera since (an undo, say), as that change stands alone.
void cModelSceneView::closeWheelZoom()
{
    if (!mWheelZoomOpen)
        return;
    mWheelZoomOpen = false;
    mWheelRestTimer->stop();
    Camera const& camera = *getCamera();
    if (mWheelCamera && samePoint(camera.getPosition(), mWheelCamera->getPosition()) &&
        camera.getOrientation() == mWheelCamera->getOrientation())
        reportCameraChange();
    saveCamera();
}

} // namespace Quoravex
