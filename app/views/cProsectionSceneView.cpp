#include "app/views/cProsectionSceneView.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/PinLabelLayout.h"
#include "app/views/ViewActions.h"
#include "app/views/ViewFitting.h"
#include "app/views/ViewScreen.h"
#include "app/views/cViewPropertyBinder.h"
#include "graphics/NodeTransforms.h"
#include "graphics/TransformNodes.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "utilities/cFutureAction.h"
#include "volumeapp/cDatasetHitTester.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionScene.h"
#include "volumeapp/cProsectionSeries.h"

#include <algorithm>
#include <utility>

namespace Quoravex
{
namespace
{

// The hit tester of the active prosection tests the dataset's own geometry.
constexpr int32_t kHitTesterMode = 1;
// How many frames in a row the view asks for to place its pin labels.
constexpr int kLabelFrames = 4;

bool samePoint(zopMath::Vector3<float> const& a, zopMath::Vector3<float> const& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

cProsectionSceneView::cProsectionSceneView(std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes)
    : cApplicationSceneView(pinSetTypes), mPreviousCamera(Camera::Perspective, zopCore::cString())
{
    setReferenceOrientation({-0.70710677f, 0.0f, 0.0f, 0.70710677f});
    setCustomFlag(true);
    setPressAndHoldEnabled(true);
    initializeScene();
    mBinder = std::make_unique<cViewPropertyBinder>(
        *this, mScene, mPinSetTypes, [] {},
        [this](auto const& pin, auto type, auto const& scene, auto const& point)
        {
            if (scene.get() == mScene.get() && mScene->showsPinSetType(type))
                onPinEdit(pin, scene, point);
        });
    // After the binder has sized the pin labels for the frame.
    mOwnConnections.emplace_back(willRender, [this] { separatePinLabels(); });
    followDatasetManager(cStateServices::get().mDatasetManager.lock());
    followToolManager(cUIServices::get().mToolManager.lock());
}

cProsectionSceneView::~cProsectionSceneView()
{
    mOwnConnections.clear();
    mBinder.reset();
}

void cProsectionSceneView::initializeScene()
{
    std::shared_ptr<zopGraphics::cRenderer> const renderer = makeHeadlitRenderer();
    setRenderer(renderer);

    auto const camera = std::make_shared<Camera>(Camera::Perspective, zopCore::cString());
    zopGraphics::cSceneManipulator3D::setCamera(camera);
    camera->setPosition({0, 1000, 0});
    camera->lookAt({0, 0, 0}, {0, 0, -1}, {1, 0, 0});
    zopVolumeApp::cProsectionScene::configureCamera(*camera);
    mOwnConnections.emplace_back(camera, camera->getPoseChangeEvent(),
                                 [this](auto const&...) { onCameraChanged(); });
    mPreviousCamera = *camera;

    mScene = std::make_shared<zopVolumeApp::cProsectionScene>();
    mScene->setCamera(camera);
    mOwnConnections.emplace_back(mScene, mScene->getPinsChangedEvent(),
                                 [this](bool immediate) { paintPinsChange(immediate); });
    std::shared_ptr<zopGraphics::cNode> markerShape;
    std::shared_ptr<zopGraphics::cMaterial> markerMaterial;
    addCenterOfRotationMarker(mScene->getRootNode(), markerShape, markerMaterial);
    setInteractiveCenterOfRotationEnabled(true);
    getSceneRoot()->addNode(mScene->getRootNode());
    getSceneRoot()->setEnabled(false);
    renderer->setTransparencyEnabled(true);
}

// The nodes of every prosection series hang under the prosection space; the
// list is read again whenever the manager fills it.
void cProsectionSceneView::followDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    mManagerConnections.clear();
    mDatasetManager = manager;
    if (!manager)
        return;
    auto const addSeries = [this, raw = manager.get()]
    {
        for (auto const& series : raw->getProsectionSeriesList())
        {
            auto const node = series->getNode();
            if (std::ranges::find(mScene->getSpaceNode()->getNodes(), node) ==
                mScene->getSpaceNode()->getNodes().end())
                mScene->getSpaceNode()->addNode(node);
            mSeriesConnections.connect(series, series->mChangedEvent, [this] { repaint(); });
        }
        if (!mHitTester && !raw->getProsectionSeriesList().empty())
            mHitTester = std::make_shared<zopVolumeApp::cDatasetHitTester>(kHitTesterMode);
    };
    addSeries();
    mManagerConnections.emplace_back(manager, manager->mProsectionSeriesListChangedEvent, addSeries);
    mManagerConnections.emplace_back(manager, manager->mProsectionChangingEvent,
                                     [this](auto const& incoming, auto const& outgoing)
                                     { onActiveProsection(incoming, outgoing); });
    mManagerConnections.emplace_back(manager, manager->mDatasetChangedEvent,
                                     [this](cDatasetManager::DatasetPtr dataset, auto const&)
                                     {
                                         if (mHitTester)
                                             mHitTester->setDataset(dataset);
                                     });
}

void cProsectionSceneView::onActiveProsection(std::shared_ptr<zopVolumeApp::cProsection> const& incoming,
                                              std::shared_ptr<zopVolumeApp::cProsection> const& outgoing)
{
    if (!mHitTester)
        return;
    if (outgoing)
        outgoing->getNode()->setHitTester(nullptr);
    if (incoming)
        incoming->setHitTester(mHitTester);
}

void cProsectionSceneView::followToolManager(std::shared_ptr<cToolManager> const& tools)
{
    mToolConnection.reset();
    mToolManager = tools;
    if (!tools)
        return;
    setCurrentTool(tools->getTool());
    mToolConnection = zopCore::cScopedConnection(tools, tools->mToolChangedEvent,
                                                 [this](ToolType tool) { setCurrentTool(tool); });
}

void cProsectionSceneView::setCurrentTool(ToolType tool)
{
    mCurrentTool = tool;
    repaint();
    updateCursor();
}

void cProsectionSceneView::onCameraChanged()
{
    zopVolumeApp::cProsectionScene::configureCamera(*getCamera());
    turnInteractivePinToViewer();
    repaint();
}

// While a pin follows the pointer in one of the view's pin sets, its stem
// points at the viewer, whatever way the camera turns.
void cProsectionSceneView::turnInteractivePinToViewer()
{
    auto const& pins = getPinManager();
    if (!pins || !pins->getInteractivePin()->isEnabled() ||
        !pins->isPinSetOfTypes(pins->getDragPinSet(), mPinSetTypes))
        return;
    auto const toGroup =
        zopGraphics::getNodeTransform(mScene->getRootNode(), pins->getDragPinSet()->getPinSetNode(mScene));
    if (!toGroup)
        return;
    zopMath::TransformT<float> fromScene = *toGroup;
    fromScene.invert();
    Vec3 direction = fromScene.transformVector(-getCamera()->getViewDirection());
    direction.normalize();
    auto const& pin = pins->getInteractivePin();
    pin->setPlacement(pin->getPlacement().getTranslation(), direction, Vec3(), false);
}

// The prosection's pins stand close together: their labels are moved apart on
// screen, so that none covers another. A label drawn for the first time (or at a new size) is placed by a
// later frame, and a moved label shows moved in the frame after: those frames are asked for, a few at most,
// so that labels just shown do not stay on top of each other until something else redraws the view.
void cProsectionSceneView::separatePinLabels()
{
    auto const& pins = getPinManager();
    bool const again =
        pins && Quoravex::separatePinLabels(*pins, mPinSetTypes, mScene, getSceneRoot(), *getCamera(),
                                            {getBounds().width, getBounds().height});
    mLabelFrames = again ? mLabelFrames + 1 : 0;
}

void cProsectionSceneView::setManipulationMode(int mode)
{
    setRotationMode(mode >= 1 && mode <= 5 ? mode : 0);
}

void cProsectionSceneView::reportCameraChange()
{
    cameraChangeReported.fire(*getCamera(), mPreviousCamera);
    mPreviousCamera = *getCamera();
}

cProsectionSceneView::Vec2 cProsectionSceneView::getVisibleExtent() const
{
    return visibleExtent(*getCamera(), float(getBounds().width), float(getBounds().height));
}

void cProsectionSceneView::setCameraAndFit(Vec3 const& position, Vec3 const& target, Vec3 const& up,
                                           Vec2 const& extent)
{
    if (samePoint(position, target) || samePoint(up, {0, 0, 0}))
        return;
    getCamera()->setPosition(position);
    getCamera()->lookAt(target, up, {1, 0, 0});
    fitExtent(extent);
}

void cProsectionSceneView::fitExtent(Vec2 const& extent)
{
    Bounds const bounds = getBounds();
    if (!isDisplayable() || bounds.width <= 0 || bounds.height <= 0)
    {
        mPendingFitExtent = extent;
        return;
    }
    Camera& camera = *getCamera();
    float const distance = fitDistance(camera, extent, float(bounds.width), float(bounds.height));
    Vec3 const focalPoint = camera.getFocalPoint();
    camera.setPosition(focalPoint - camera.getViewDirection() * distance);
    camera.setFocalDistance(distance);
    reportCameraChange();
}

void cProsectionSceneView::setCamera(Vec3 const& position, Quat const& orientation, float focalDistance)
{
    getCamera()->setPosition(position);
    getCamera()->setOrientation(orientation);
    getCamera()->setFocalDistance(focalDistance);
    reportCameraChange();
}

void cProsectionSceneView::setScreenSize(int width, int height)
{
    mScreenWidth = width;
    mScreenHeight = height;
}

void cProsectionSceneView::onBoundsChanged(Bounds const& bounds, Bounds const& old)
{
    cGraphicsView3D::onBoundsChanged(bounds, old);
    Vec2 const screen = screenSizeOf(weak_from_this().lock(), mScreenWidth, mScreenHeight);
    fitViewAngleToScreen(*getCamera(), float(bounds.width), float(bounds.height), screen.x, screen.y);
}

void cProsectionSceneView::renderScene()
{
    if (mPendingFitExtent.x != 0)
    {
        Vec2 const extent = std::exchange(mPendingFitExtent, Vec2{});
        fitExtent(extent);
    }
    // The scene waits for the view's first frame, which draws it: a frame asked
    // for while one is being drawn may never come, and the view would stay
    // blank until something else asked for one.
    getSceneRoot()->setEnabled(true);
    cGraphicsView3D::renderScene();
    // Asked for once this frame is over: a request made while it is drawn is lost.
    if (mLabelFrames > 0 && mLabelFrames <= kLabelFrames)
        zopUtilities::cFutureAction::schedule(0,
                                              [weak = weak_from_this()]
                                              {
                                                  if (auto const view = weak.lock())
                                                      view->repaint();
                                              });
    if (mPostRenderAction)
        std::exchange(mPostRenderAction, nullptr)();
}

// The editor opens after the next frame, at the pin's point in the view.
void cProsectionSceneView::onPinEdit(zopVolumeApp::PinPtr const& pin,
                                     std::shared_ptr<zopVolumeApp::cPinScene> const& scene, Vec3 const& point)
{
    mPostRenderAction = [this, pin, scene, point]
    {
        repaint();
        Vec3 const world = mScene->getSpaceNode()->transformPoint(point);
        openPinEditor(getPinManager(), pin, scene,
                      projectToView(*getCamera(), world, {getBounds().width, getBounds().height}),
                      shared_from_this());
    };
}

} // namespace Quoravex
