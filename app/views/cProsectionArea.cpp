/*
 * Fills a panel with one prosection scene view and stands between it and the rest of the program.
 * Camera and centre-of-rotation calls go straight down to the view, and the view's change events
 * come back up as the panel's own. The view exists from construction on, while initialize() only
 * places it in the layout.
 */
#include "app/views/cProsectionArea.h"

#include "app/views/cProsectionSceneView.h"
#include "ui/cBorderLayoutManager.h"

namespace Quoravex
{

// The list type is spelled out because std::make_shared cannot deduce a bare braced list.
cProsectionArea::cProsectionArea()
    : mView(std::make_shared<cProsectionSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{
          zopVolumeApp::kPinSetTypeProsection, zopVolumeApp::kPinSetTypeUserProsection}))
{
    // Both handlers hold a bare this, so they must not outlive the area, even where someone else
    // still holds the view.
    mViewConnections.emplace_back(mView, mView->cameraChangeReported,
                                  [this](Camera const& now, Camera const& before)
                                  { mCameraEvent.fire(now, before); });
    mViewConnections.emplace_back(mView, mView->rotationCenterChanged,
                                  [this](Vec3 const& centre, Vec3 const& previous)
                                  { mCenterOfRotationEvent.fire(centre, previous); });
}

std::shared_ptr<cProsectionArea> cProsectionArea::create()
{
    // std::make_shared could not reach the private constructor.
    return std::shared_ptr<cProsectionArea>(new cProsectionArea());
}

cProsectionArea::~cProsectionArea() = default;

void cProsectionArea::initialize()
{
    cPanel::initialize();
    // Adding the area to a parent initialises it again: the view is placed once.
    if (mView->getParent())
        return;
    auto const layout = std::make_shared<zopUI::cBorderLayoutManager>(0);
    setLayoutManager(layout);
    // In the centre, so that the view fills the area.
    layout->addComponent(mView, zopUI::kBorderCenter);
}

std::shared_ptr<zopUI::cComponent> cProsectionArea::getViewComponent() const
{
    return mView;
}

std::shared_ptr<cProsectionArea::Camera> cProsectionArea::getCamera() const
{
    return mView->getCamera();
}

void cProsectionArea::setCamera(Vec3 const& position, zopMath::QuaternionT<float> const& orientation,
                                float focalDistance)
{
    mView->setCamera(position, orientation, focalDistance);
}

cProsectionArea::Vec3 cProsectionArea::getCenterOfRotation() const
{
    return mView->getRotationCenter();
}

void cProsectionArea::setCenterOfRotation(Vec3 const& centre, bool updateFocalDistance)
{
    mView->setRotationCenter(centre, updateFocalDistance);
}

} // namespace Quoravex
