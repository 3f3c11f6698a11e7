/*
 * Assembles the 3D work area and forwards nearly all calls to the model scene view, which the
 * controller owns. create must finish its second step before the area is used, since the getters
 * go through mController. Camera and rotation centre changes travel from the view through the
 * area's own events, while dataset changes travel from the manager through onDatasetChanged to the
 * controller.
 */
#include "app/views/cDissectionArea.h"

#include "app/datasets/cDatasetManager.h"
#include "app/state/cStateServices.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "app/views/cModelSceneView.h"
#include "imaging/cImage.h"
#include "ui/cBorderLayoutManager.h"

namespace Quoravex
{
std::shared_ptr<cDissectionArea> cDissectionArea::create()
{
    // Built in two steps because shared_from_this works only once a shared_ptr owns the area, so
    // not in the constructor. The constructor is private, which also rules out make_shared.
    std::shared_ptr<cDissectionArea> area(new cDissectionArea());
    area->initializeDissectionArea();
    return area;
}

void cDissectionArea::initializeDissectionArea()
{
    auto const self = std::static_pointer_cast<cDissectionArea>(shared_from_this());
    // Has to come before getModelSceneView below, which dereferences mController.
    mController = std::make_shared<cDissectionAreaController>(self);
    mMenuHandler = std::make_shared<cDissectionAreaMenuHandler>(self);
    auto const& view = getModelSceneView();
    mViewConnections.emplace_back(view, view->cameraChangeReported,
                                  [this](Camera const& now, Camera const& before)
                                  { mCameraEvent.fire(now, before); });
    mViewConnections.emplace_back(view, view->rotationCenterReported,
                                  [this](Vec3 const& centre, Vec3 const& previous)
                                  { mCenterOfRotationEvent.fire(centre, previous); });
    // lock gives null when the manager no longer exists, and the area then simply follows none.
    setDatasetManager(cStateServices::get().mDatasetManager.lock());
}

cDissectionArea::~cDissectionArea() = default;

void cDissectionArea::setDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // Dropped first, so that a null manager leaves no listener behind and a change of manager
    // never leaves two.
    mDatasetManagerConnection.reset();
    if (manager)
        mDatasetManagerConnection = zopCore::cScopedConnection(
            manager, manager->mDatasetChangedEvent,
            [this](cDatasetManager::DatasetPtr dataset, auto const&) { onDatasetChanged(dataset); });
}

void cDissectionArea::initialize()
{
    cPanel::initialize();
    // Adding the area to a parent initialises it again: the view is placed once.
    if (getModelSceneView()->getParent())
        return;
    auto const layout = std::make_shared<zopUI::cBorderLayoutManager>(0);
    setLayoutManager(layout);
    // In the centre, so that the view fills the area.
    layout->addComponent(getModelSceneView(), zopUI::kBorderCenter);
}

std::shared_ptr<cModelSceneView> const& cDissectionArea::getModelSceneView() const
{
    return mController->getModelSceneView();
}

std::shared_ptr<zopUI::cComponent> cDissectionArea::getViewComponent() const
{
    return getModelSceneView();
}

std::shared_ptr<cDissectionArea::Camera> cDissectionArea::getCamera() const
{
    return getModelSceneView()->getCamera();
}

void cDissectionArea::setCamera(Vec3 const& position, zopMath::QuaternionT<float> const& orientation,
                                float focalDistance)
{
    getModelSceneView()->setCameraPose(position, orientation, focalDistance);
}

cDissectionArea::Vec3 cDissectionArea::getCenterOfRotation() const
{
    return getModelSceneView()->getRotationCenter();
}

void cDissectionArea::setCenterOfRotation(Vec3 const& centre, bool updateFocalDistance)
{
    getModelSceneView()->setRotationCenter(centre, updateFocalDistance);
}

std::unique_ptr<zopImaging::cImage> cDissectionArea::renderToImage(zopMath::Color4<float> const* background)
{
    // The size {0, 0} stands for the view's own size.
    return getModelSceneView()->renderToImage({0, 0}, background);
}

void cDissectionArea::onDatasetChanged(std::shared_ptr<cQuoravexDataset> const& dataset)
{
    // Repeated reports of the same dataset are harmless, as the controller returns early for the
    // one it already has.
    mController->setDataset(dataset);
}

} // namespace Quoravex
