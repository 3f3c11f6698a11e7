#include "volumeui/cCrossSectionView.h"

#include "core/cApplication.h"
#include "core/cSystem.h"
#include "graphics/cContext3D.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "imaging/cImage.h"
#include "ui/cMouseCursorType.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>

namespace zopVolumeApp
{
namespace
{
constexpr float kZoomStep = 1.2f;

// The application's main window; none while the program has no UI application.
std::shared_ptr<zopUI::cWindow> mainWindow()
{
    auto* const application =
        dynamic_cast<zopUI::cUIApplication*>(zopCore::cApplication::existingApplication().get());
    return application ? application->getMainWindow() : nullptr;
}

} // namespace

cCrossSectionView::cCrossSectionView(uint32_t axis, uint64_t colorVolumeIndex, std::shared_ptr<Scene> scene,
                                     zopCore::cString const& sliceShader)
    : mScene(scene ? std::move(scene) : std::make_shared<Scene>(axis, colorVolumeIndex, sliceShader))
{
    mScene->getPinsChangedEvent().connect(this,
                                          [this](bool immediately)
                                          {
                                              if (immediately)
                                                  paintImmediately(false);
                                              else
                                                  repaint();
                                          });
    mScene->mActionStateEvent.connect(this,
                                      [this](CrossSectionActionState state) { onActionStateChanged(state); });
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    setRenderer(renderer);
    setCamera(mScene->getCamera());
    setSceneRoot(mScene->getRootNode());
    if (auto const window = mainWindow())
    {
        window->backingScaleFactorChanged.connect(this, [this](float scale) { setViewSize(scale); });
        mScaleWindow = window;
    }
    displayableChanged.connect(this, [this](bool displayable) { onDisplayable(displayable); });
    // The drawable may take its new size before the view's bounds follow; the
    // scene's pointer positions are measured in the bounds, so it learns them too.
    boundsChanged.connect(this, [this](zopUI::Bounds const&, zopUI::Bounds const&) { updateViewSize(); });
    showingChanged.connect(this, [this](bool showing) { onShowingChanged(showing); });
    focusChanged.connect(this, [this](bool focused) { onFocusChanged(focused); });
}

cCrossSectionView::~cCrossSectionView()
{
    if (auto const window = mScaleWindow.lock())
        window->backingScaleFactorChanged.disconnect(this);
    if (auto const context = getContext3D())
        context->getSizeChangedEvent().disconnect(this);
    mScene->getPinsChangedEvent().disconnect(this);
    mScene->mActionStateEvent.disconnect(this);
    boundsChanged.disconnect(this);
}

std::shared_ptr<cVolumeAppDataset> cCrossSectionView::getDataset() const
{
    return mScene->getDataset();
}

void cCrossSectionView::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    bool const present = dataset != nullptr;
    mScene->setDataset(std::move(dataset));
    if (!present)
        return;
    // The scene learns the view's size before its generators start: the first
    // slices are cut for it.
    updateViewSize();
    mScene->setGeneratorsEnabled(true);
}

void cCrossSectionView::onFocusChanged(bool focused)
{
    mScene->setFrameHighlighted(focused);
}

void cCrossSectionView::onShowingChanged(bool showing)
{
    if (zopCore::cSystem::isMainThread())
        mScene->setGeneratorsEnabled(showing);
}

void cCrossSectionView::updateViewSize()
{
    zopUI::Bounds const bounds = getBounds();
    if (!zopCore::cSystem::isMainThread() || bounds.width == 0 || bounds.height == 0)
        return;
    auto const context = getContext3D();
    float const drawableWidth = context ? float(context->getSize().x) : float(bounds.width);
    setViewSize(drawableWidth / float(bounds.width));
    if (isShowing())
        mScene->setGeneratorsEnabled(true);
}

void cCrossSectionView::setViewSize(float scale)
{
    zopUI::Bounds const bounds = getBounds();
    if (bounds.width > 0 && bounds.height > 0)
        mScene->setViewportSize(uint32_t(bounds.width), uint32_t(bounds.height), scale);
}

int cCrossSectionView::cursorOf(CrossSectionActionState state, int32_t part, bool upright)
{
    int const rotate = zopUI::cMouseCursorType::fromName(kRotateCursorName);
    int const rotateShown = rotate != 0 ? rotate : int(zopUI::kCursorArrow);
    switch (state)
    {
    case kActionFree:
        return zopUI::kCursorOpenHand;
    case kActionFreeBegins:
        return zopUI::kCursorClosedHand;
    case kActionEdgeRotationBegins:
    case kActionOverEdge:
        return rotateShown;
    case kActionOverAxis:
    case kActionAxisBegins:
        if (part == kDragHandle)
            return rotateShown;
        if (part == kDragLine)
            return upright ? zopUI::kCursorArrowEastWest : zopUI::kCursorArrowNorthSouth;
        return zopUI::kCursorArrow;
    default:
        return zopUI::kCursorArrow;
    }
}

bool cCrossSectionView::isOverLine() const
{
    return (mActionState == kActionOverAxis || mActionState == kActionAxisBegins) &&
           mScene->getPointerPart() != kDragNone;
}

void cCrossSectionView::updateCursor()
{
    setMouseCursor(
        cursorOf(mActionState, mScene->getPointerPart(), mScene->isLineUpright(mScene->getPointerLine())));
}

void cCrossSectionView::onActionStateChanged(CrossSectionActionState state)
{
    mActionState = state;
    updateCursor();
}

void cCrossSectionView::setFrameEnabled(bool enabled)
{
    mScene->setFrameVisible(enabled);
}

void cCrossSectionView::onDisplayable(bool displayable)
{
    auto const context = getContext3D();
    if (!displayable || !context)
        return;
    context->getSizeChangedEvent().connect(
        this, [this](zopGraphics::cContext3D::Size const&) { updateViewSize(); }, true);
}

void cCrossSectionView::renderScene()
{
    if (!mScene->getDataset())
        return;
    mScene->prepareForRender();
    cGraphicsView3D::renderScene();
}

std::unique_ptr<zopImaging::cImage> cCrossSectionView::renderToImage(ImageSize size, Color const* background)
{
    if (mScene->getDataset())
        mScene->prepareForRender();
    return cGraphicsView3D::renderToImage(size, background);
}

// On screen the frame in the axis colour, in pixels over the drawable; then the texts.
void cCrossSectionView::renderOverlays()
{
    auto const renderer = getRenderer();
    if (!renderer || !mScene->getDataset())
        return;
    if (getContext3D() && renderer->getContext() == getContext3D())
    {
        renderer->setupOverlayCamera(0);
        auto const overlay = renderer->makeOverlaySceneRoot(0);
        overlay->addNode(mScene->getFrameNode());
        renderer->renderPass(overlay, 0);
    }
    renderTextOverlay(mScene->getTextRegions());
}

void cCrossSectionView::onHitTest(zopUI::HitTestEventArg const& event)
{
    mScene->updateActionState({float(event.location.x), float(event.location.y)}, false);
    repaint();
}

void cCrossSectionView::onDragNotification(zopUI::DragNotificationEventArg& event)
{
    int32_t const state = mScene->updateActionState({float(event.location.x), float(event.location.y)}, true);
    if (state != kActionFree && state != kActionOverEdge)
        return;
    zopUI::Bounds const bounds = getBounds();
    event.targetAction = zopUI::kDragRotate;
    event.rotateOrigin = {int(float(bounds.width) * 0.5f), int(float(bounds.height) * 0.5f)};
}

// A notch of the wheel away from the user (a negative delta on this desktop)
// zooms in by one step, a notch back out by the same step, so that the notches
// back return to the view the notches away left; a finer delta makes a part
// of a step.
float cCrossSectionView::scrollZoomFactor(float deltaY)
{
    return std::pow(kZoomStep, -std::clamp(deltaY, -1.0f, 1.0f));
}

void cCrossSectionView::onManipulation(zopUI::ManipulationEventArg const& event)
{
    if (event.state == zopUI::kManipulationBegan)
        mManipulationBeganEvent.fire();
    else if (event.state == zopUI::kManipulationEnded)
        mManipulationEndedEvent.fire();
    if (event.isHover())
    {
        scroll(event);
        return;
    }
    if (!mManipulationSuppressed)
    {
        if (event.fingerCount == 1 && mActionState != kActionAxisBegins)
            mScene->moveSlice(event.deltaTranslation.y, false);
        else
            mScene->manipulate(event.deltaTranslation, event.deltaRotateAngle, event.deltaScale,
                               (event.modifierKeys & kOptionModifier) != 0);
    }
    if (event.state == zopUI::kManipulationEnded)
        mScene->resetActionState();
}

// A scroll (a hover with a vertical delta) zooms the section, or steps it with
// the Option key held. A notch of the wheel arrives as a began, a changed and
// an ended record with the same delta, a touchpad's scroll as deltas between a
// began and an ended without one: only the changed records move, so that a
// notch is one step.
void cCrossSectionView::scroll(zopUI::ManipulationEventArg const& event)
{
    if (event.state != zopUI::kManipulationChanged)
        return;
    if ((event.modifierKeys & kOptionModifier) != 0)
    {
        mScene->moveSlice(event.deltaTranslation.y, false);
        return;
    }
    if (event.deltaTranslation.y == 0.0f)
        return;
    mScene->manipulate({0.0f, 0.0f}, 0.0f, scrollZoomFactor(event.deltaTranslation.y), false);
}

} // namespace zopVolumeApp
