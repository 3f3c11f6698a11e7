/*
 * Builds the main 3D view, binds it to a dataset and draws its frames. The constructor makes the
 * renderer, camera and scene before it connects the timers and properties that work on them.
 * Changes of the camera pose, cross-sections or text regions do not draw at once but ask for a
 * repaint; renderScene() then applies waiting work in a fixed order around the drawing. The scene
 * root starts disabled, so the body appears only after a first pass has run or a picture has been
 * asked for.
 */
#include "app/views/cModelSceneView.h"

#include "app/base/QRXProperty.h"
#include "app/base/StartupTimes.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cStateServices.h"
#include "app/views/ViewActions.h"
#include "app/views/ViewOptions.h"
#include "app/views/cClonedModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cViewPropertyBinder.h"
#include "core/cString.h"
#include "graphics/cRenderer.h"
#include "imaging/c3DImage.h"
#include "imaging/cImage.h"
#include "ui/cKeyEvent.h"
#include "ui/native/cNativeHTMLPane.h"
#include "utilities/cTimer.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;

// Taken as the full view angle in frameDataset(), which uses half of it.
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr int kHoverResetMilliseconds = 4000;
constexpr int kWheelRestMilliseconds = 400;
} // namespace

cModelSceneView::cModelSceneView(std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes)
    : cApplicationSceneView(pinSetTypes),
      mSavedCamera(std::make_shared<Camera>(Camera::Perspective, zopCore::cString()))
{
    setReferenceOrientation({-0.70710677f, -0.0f, -0.0f, 0.70710677f});
    setCustomFlag(true);
    setPressAndHoldEnabled(true);
    // Stored before initializeScene(), which reads the property back to decide whether the debug
    // text is visible.
    Store::setProperty(QRXProperty::kDebugOutput, readDebugOutputOption());
    initializeScene();
    mHoverResetTimer = std::make_unique<zopUtilities::cTimer>(1, kHoverResetMilliseconds);
    mOwnConnections.emplace_back(mHoverResetTimer->getFireEvent(),
                                 [this](zopUtilities::cTimer&)
                                 {
                                     // Id 0 means nothing is hovered, so an idle view is not
                                     // repainted. The reset itself passes false for startTimer, as
                                     // there is no hover left to time out.
                                     if (getHoveredStructure() != 0)
                                         setHoveredStructure(0, false, true);
                                 });
    mWheelRestTimer = std::make_unique<zopUtilities::cTimer>(1, kWheelRestMilliseconds);
    mOwnConnections.emplace_back(mWheelRestTimer->getFireEvent(),
                                 [this](zopUtilities::cTimer&) { closeWheelZoom(); });
    mAfterBodyFrameTimer = std::make_unique<zopUtilities::cTimer>(1, 0);
    mOwnConnections.emplace_back(mAfterBodyFrameTimer->getFireEvent(),
                                 [](zopUtilities::cTimer&)
                                 {
                                     zopVolumeApp::afterFirstFrame::firstFrameDrawn();
                                     zopUI::cNativeHTMLPane::releaseWebViews();
                                 });
    connectProperties();
    mOwnConnections.emplace_back(rotationCenterChanged, [this](Vec3 const& centre, Vec3 const& old)
                                 { rotationCenterReported.fire(centre, old); });
    // Typed keys go to the overlay panel in use; the view itself takes none.
    mOwnConnections.emplace_back(keyListeners,
                                 [this](zopUI::cKeyEvent const& event, int&)
                                 {
                                     if (event.getType() == zopUI::kKeyTyped)
                                         mOverlayViewManager.typeKey(zopUI::KeyType(event.getRawKeyCode()));
                                 });
}

cModelSceneView::~cModelSceneView()
{
    // Callers of createClonedView() share ownership of the clones, which may therefore outlive
    // this view. They are detached first, while the members they mirror still exist.
    for (auto const& clone : mClonedViews)
        clone->detachSource();
    // The binder holds callbacks into this view, so it goes before the dataset and text regions
    // are taken down.
    mBinder.reset();
    setQuoravexDataset(nullptr);
    // Walks a copy, because removeTextRegion() erases from mTextRegions, which would invalidate
    // the loop and the reference passed in.
    for (auto const& region : std::vector(mTextRegions))
        removeTextRegion(region);
}

void cModelSceneView::initializeScene()
{
    std::shared_ptr<zopGraphics::cRenderer> const renderer = makeHeadlitRenderer();
    setRenderer(renderer);

    // The camera has to stay of this type: renderEye() casts the view's camera to it without a
    // check.
    auto camera = std::make_shared<zopGraphics::cStereoscopicCamera>(Camera::Perspective, zopCore::cString());
    setCamera(camera);
    // The starting pose is set before the pose listener is connected, so setting it does not call
    // back into a view whose scene does not exist yet.
    camera->setPosition({1989.47f, 1901.13f, 625.0f});
    camera->lookAt({281.44f, 163.68f, 938.0f}, {0, 0, -1}, {1, 0, 0});
    mOwnConnections.emplace_back(camera, camera->getPoseChangeEvent(),
                                 [this](auto const&...)
                                 {
                                     // Without a dataset the clipping is left alone, but the new
                                     // pose is still drawn.
                                     if (mDataset)
                                         mScene->updateCameraClipping(*getCamera());
                                     repaint();
                                 });

    mScene = std::make_shared<cQRX3DScene>(renderer, false);
    mScene->setCamera(camera);
    // The application's section planes, drawn and cutting in this view.
    if (auto const planes = cStateServices::get().mPlaneManager.lock())
        for (auto const& plane : planes->getPlanes())
            mScene->addPlane(plane);
    mOwnConnections.emplace_back(mScene, mScene->getPinsChangedEvent(),
                                 [this](bool immediate) { paintPinsChange(immediate); });
    auto const& bodySpace = mScene->getBodySpace();
    std::shared_ptr<zopGraphics::cNode> markerShape;
    std::shared_ptr<zopGraphics::cMaterial> markerMaterial;
    addCenterOfRotationMarker(bodySpace, markerShape, markerMaterial);
    setInteractiveCenterOfRotationEnabled(true);
    mSepPopups = std::make_shared<zopGraphics::cSeparator>("mSepPopups");
    bodySpace->addNode(mSepPopups);
    getSceneRoot()->addNode(mScene->getRootNode());
    getSceneRoot()->setEnabled(false);
    renderer->setTransparencyEnabled(true);
    // The debug text is the view's own text, kept at the top left.
    getTextRegion()->setAlignment(
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignTop));
    getTextRegion()->setVisible(Store::getProperty<DebugOutput>(QRXProperty::kDebugOutput) !=
                                DebugOutput::kNone);
}

void cModelSceneView::connectProperties()
{
    // Has to follow initializeScene(), since the binder is handed the scene made there.
    mBinder = std::make_unique<cViewPropertyBinder>(
        *this, mScene, mPinSetTypes, [this] { updateCursor(); },
        [this](auto const& pin, auto type, auto const& scene, auto const& position)
        { onPinPlaced(pin, type, scene, position); });
    // The toolbar's tool reaches the view through the tool manager.
    mBinder->followToolManager([this](ToolType tool) { setCurrentTool(tool); });
}

// The editor opens once the next frame shows the new pin.
void cModelSceneView::onPinPlaced(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                                  std::shared_ptr<zopVolumeApp::cPinScene> const& scene, Vec3 const& position)
{
    // A pin of another scene, or of a set this scene does not show, would not appear in the next
    // frame here, so no editor is queued for it.
    if (scene.get() != mScene.get() || !mScene->showsPinSetType(type))
        return;
    // The pin and its position are captured by value, as the references passed in may be gone by
    // the time the frame is drawn.
    mPendingPinAction = [this, pin, position]
    {
        setHoveredStructure(0, false, true);
        // The projection is done when the action runs, not when the pin is placed, so the editor
        // opens where the pin lies under the camera of the frame just drawn.
        openPinEditor(getPinManager(), pin, mScene, projectToView(*getCamera(), position, viewportSize()),
                      shared_from_this());
    };
    // There is a single slot: a second pin placed before the next frame replaces the first action,
    // and the editor opens for the later pin only.
    mAfterRenderAction = mPendingPinAction;
    // Frames are drawn on demand: ask for the one that shows the pin.
    repaint();
}

void cModelSceneView::setQuoravexDataset(DatasetPtr dataset, bool hasDefaultState)
{
    // Ends the listener on the old dataset before that dataset is let go.
    mDatasetConnection.reset();
    mDataset = std::move(dataset);
    // Comes before the null check, so that unbinding reaches the scene too.
    mScene->setDataset(mDataset);
    if (!mDataset)
        return;
    mDatasetConnection = zopCore::cScopedConnection(mDataset, mDataset->getCrossSectionEvent(),
                                                    [this](auto const&...) { repaint(); });
    // Framing reads the bounds of colour volume 0. With a default state, or without a colour
    // volume, the camera stays where it is.
    if (!hasDefaultState && mDataset->getColorVolumeCount() > 0)
        frameDataset();
}

// The camera looks at the cross-section centre from the coronal side, far
// enough to show the colour volume's width.
void cModelSceneView::frameDataset()
{
    Vec3 const target = mDataset->getCrossSectionTransform().getTranslation();
    auto const box = mDataset->getColorVolume(0)->getBounds();
    Vec3 const size = box.maximum - box.minimum;
    Quat const coronal = mDataset->getCoronalOrientation();
    Vec3 const up = coronal.rotateVector({0, 1, 0});
    // The distance is half the width over the tangent of 22.5 degrees: a volume 200 wide puts the
    // camera 100 / 0.4142, about 241, from the target.
    Vec3 const position =
        target + coronal.rotateVector({0, 0, 1}) * (size.x * 0.5f / std::tan(kQuarterPi / 2));
    setCameraLookAt(position, target, up, {size.x, size.z});
    setRotationCenter(target, false);
}

void cModelSceneView::addTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region)
{
    if (!region)
        return;
    mTextRegions.push_back(region);
    // Keyed by address, so that a removal ends this region's listeners alone. A region added twice
    // is listed twice under one key, and a single removal takes out both entries and all their
    // listeners.
    auto& connections = mRegionConnections[region.get()];
    connections.emplace_back(region, region->mTextChangedEvent,
                             [this](auto const&...)
                             {
                                 if (mTextRegions.front()->isVisible())
                                     repaint();
                             });
    connections.emplace_back(region, region->mVisibilityChangedEvent, [this](auto const&...) { repaint(); });
    connections.emplace_back(region, region->mBoundsChangedEvent, [this](auto const&...) { repaint(); });
    if (region->isVisible())
        repaint();
}

void cModelSceneView::removeTextRegion(std::shared_ptr<zopGraphics::cTextRegion> const& region)
{
    if (!region)
        return;
    mRegionConnections.erase(region.get());
    std::erase(mTextRegions, region);
    if (region->isVisible())
        repaint();
}

void cModelSceneView::renderScene()
{
    // A width of 0 means that no fit is waiting. The fit moves the camera, so it comes before the
    // culling and drawing that use it.
    if (mPendingFitExtent.x != 0)
    {
        Vec2 const extent = mPendingFitExtent;
        // Emptied before the call, so that an extent stored during the fit would not be wiped
        // afterwards.
        mPendingFitExtent = {};
        fitExtent(extent);
    }
    mOverlayViewManager.render();
    mScene->updatePlaneImages();
    // Culls with the camera as it now stands; when renderEye() is the caller, that is the camera
    // set to one eye.
    if (mDataset)
        mScene->cullModels(getCamera()->getTransform(), getCamera()->getProjectionMatrix(viewportSize()), 0);
    mScene->prepareRender(getBounds().width, getBounds().height);
    // Times the base class's drawing alone; the overlay panels, plane images and culling above are
    // not counted.
    auto const started = std::chrono::steady_clock::now();
    cGraphicsView3D::renderScene();
    mLastRenderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cStartupTimes::firstFrameDrawn("3D view");
    // Tested after the drawing, so the first pass draws with the root off, enables it and asks for
    // another frame. The second pass starts the timer, and later ones do neither. If
    // renderToImage() has enabled the root before, the first pass already starts the timer.
    if (!getSceneRoot()->isEnabled())
    {
        getSceneRoot()->setEnabled(true);
        repaint();
    }
    else if (!mBodyFrameDrawn)
    {
        // The work left for after the first frame (the ray index, the volume's
        // histogram) starts once the first frame that shows the body is done,
        // from the main loop: its temporaries then do not add to the memory the
        // frame's drawing takes.
        mBodyFrameDrawn = true;
        mAfterBodyFrameTimer->start();
    }
    writeDebugText();
    if (mAfterRenderAction)
    {
        // Moved out and cleared before it runs: a moved-from function has an unspecified value,
        // and clearing the slot afterwards would drop an action queued by this one.
        auto const action = std::move(mAfterRenderAction);
        mAfterRenderAction = nullptr;
        action();
    }
    paintClonedViews();
}

// The controller's regions in order.
void cModelSceneView::renderOverlays()
{
    renderTextOverlay(mTextRegions);
}

std::shared_ptr<cModelSceneView::cClonedModelSceneView> cModelSceneView::createClonedView()
{
    auto clone = std::make_shared<cClonedModelSceneView>(*this, uint32_t(mClonedViews.size() + 1));
    mClonedViews.push_back(clone);
    return clone;
}

void cModelSceneView::paintClonedViews()
{
    for (auto const& clone : mClonedViews)
        clone->repaint();
}

void cModelSceneView::writeDebugText()
{
    // Read anew for each frame, so a change of mode shows with the next one. A mode other than
    // these two leaves the text as it was.
    auto const mode = Store::getProperty<DebugOutput>(QRXProperty::kDebugOutput);
    if (mode == DebugOutput::kCamera)
        getTextRegion()->setText(cameraDebugText(mDataset.get(), *getCamera()));
    else if (mode == DebugOutput::kPerformance && getRenderer())
        getTextRegion()->setText(performanceDebugText(getRenderer()->getStatistic(0),
                                                      getRenderer()->getTriangleStatistic(0),
                                                      readTriangleWarningOption()));
}

void cModelSceneView::renderEye(int eye)
{
    auto const camera = std::static_pointer_cast<zopGraphics::cStereoscopicCamera>(getCamera());
    // The eye stays set for the whole of renderScene(), so that culling and drawing agree on it,
    // and then returns to the centre for other users of the same camera.
    camera->setStereoEye(eye);
    renderScene();
    camera->setStereoEye(zopGraphics::cStereoscopicCamera::Center);
}

void cModelSceneView::renderSceneLeftEye()
{
    renderEye(zopGraphics::cStereoscopicCamera::Left);
}

void cModelSceneView::renderSceneRightEye()
{
    renderEye(zopGraphics::cStereoscopicCamera::Right);
}

std::unique_ptr<zopImaging::cImage> cModelSceneView::renderToImage(ImageSize size, Color const* background)
{
    // A picture asked for before the first frame shows the scene as well.
    getSceneRoot()->setEnabled(true);
    // Uses the picture's own size, which may differ from the view's bounds that renderScene()
    // prepares for.
    mScene->prepareRender(int(size.x), int(size.y));
    return cGraphicsView3D::renderToImage(size, background);
}

} // namespace Quoravex
