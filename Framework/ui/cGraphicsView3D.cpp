/*
 * Draws a scene graph through a renderer, either onto the on-screen context or into a texture for
 * pictures and framebuffers. Scene changes reach requestFrame, which merges them into one repaint;
 * draw may hold that back, and a cScreenFrame brackets the work, handling the request flag, upload
 * budget and timing. renderMono chooses the eye and renderScene the target, and both routes meet
 * in renderInto. Manipulation events set the moving state, and the end of a movement asks for a
 * whole frame. Text overlays are drawn on a 2D canvas and kept as a texture until their inputs
 * change.
 */
#include "ui/cGraphicsView3D.h"

#include "core/cExceptionBase.h"
#include "core/cSystem.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/SceneBounds.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cContext3D.h"
#include "graphics/cGraphics2D.h"
#include "graphics/cMetalTextureRenderTarget.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cTextRegion.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cNativeComponentFactory.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace zopUI
{
namespace
{
constexpr int kFrameInterval = 33;
// A screen frame drawn while the view moves has this many times fewer pixels
// each way, stretched over the view: on a software renderer shading the
// fragments is most of a frame's work. The frame after the movement is whole.
constexpr unsigned kMovingPixelDivisor = 2;
// Milliseconds that must pass before renderMono switches to the other eye.
constexpr int kAlternateInterval = 100;
// The wheel counts as resting this long after its last step.
constexpr int kWheelRestInterval = 200;

// Milliseconds of the main loop's monotonic clock.
int64_t nowMilliseconds()
{
    auto const since = platform::foundation::MainLoop::main().now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

bool sameColor(zopMath::Color4<float> const& a, zopMath::Color4<float> const& b)
{
    // Compared exactly, so the smallest difference in one channel counts as a change and fires
    // sceneBackgroundColorChanged.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
} // namespace

namespace
{

// A visible region whose drawing would leave every pixel clear.
bool drawsNothing(zopGraphics::cTextRegion const& region)
{
    using Color = zopGraphics::cTextRegion::Color;
    // Empty text alone is not enough: a background, a border or a debug outline, the region's own
    // or the global one, still leaves pixels.
    return region.getText().isEmpty() && region.getBackgroundColor() == Color::kClear &&
           region.getBorderColor() == Color::kClear && !region.getDebugOutline() &&
           !zopGraphics::cTextRegion::getDebugOutlines();
}

} // namespace

// What a text overlay was drawn from, and the drawing.
struct cGraphicsView3D::sTextOverlay
{
    // The weak pointer does not keep the region alive. An expired one locks to null, which never
    // equals a visible region, so a new region at the same address is not mistaken for the old
    // one.
    struct sRegion
    {
        std::weak_ptr<zopGraphics::cTextRegion> region;
        uint64_t revision = 0;
        // A copy compared by value, so a change within the region's font object is noticed even if
        // the revision stays the same.
        zopGraphics::cFont font;
    };

    // True when the cached texture can be reused. Regions are compared by position, so the same
    // ones in another order count as a change; the count is checked before the loop to keep the
    // index within both lists.
    bool matches(std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& visible, ImageSize drawable,
                 float width, bool outlines) const
    {
        if (drawable != size || width != viewWidth || outlines != debugOutlines ||
            visible.size() != regions.size())
            return false;
        for (size_t i = 0; i < visible.size(); ++i)
            if (regions[i].region.lock() != visible[i] || regions[i].revision != visible[i]->getRevision() ||
                !(regions[i].font == *visible[i]->getFont()))
                return false;
        return true;
    }

    ImageSize size{};
    // In points. It sets the canvas scale together with size, so a resized view needs a new
    // drawing even if the pixel size stays the same.
    float viewWidth = 0;
    bool debugOutlines = false;
    std::vector<sRegion> regions;
    std::shared_ptr<zopGraphics::cTexture> texture;
};

// The marker's transform goes into its separator here; material and shape follow in
// addCenterOfRotationMarker, and the marker stays disabled until a centre is chosen. The context
// may be null, so its uses are guarded.
cGraphicsView3D::cGraphicsView3D()
    : mTextRegion(std::make_shared<zopGraphics::cTextRegion>(
          static_cast<zopGraphics::Alignment>(zopGraphics::kAlignRight | zopGraphics::kAlignTop))),
      mContext(cNativeComponentFactory::get().createOnscreenContext3D()),
      mSceneRoot(std::make_shared<zopGraphics::cSeparator>()),
      mFrameTimer(std::make_unique<zopUtilities::cTimer>(1, kFrameInterval)),
      mWheelRestTimer(std::make_unique<zopUtilities::cTimer>(1, kWheelRestInterval)),
      mSepCenterOfRotation(std::make_shared<zopGraphics::cSeparator>("mSepCenterOfRotation")),
      mXfCenterOfRotation(std::make_shared<zopGraphics::cTransform>("mXfCenterOfRotation"))
{
    if (mContext)
        mContext->setSRGB(true);
    mFrameTimer->getFireEvent().connect(this,
                                        [this](zopUtilities::cTimer& timer)
                                        {
                                            // Stopped before repainting, because deferFrame takes
                                            // a running timer as a frame already waiting and would
                                            // defer this one again.
                                            timer.stop();
                                            repaint();
                                        });
    mWheelRestTimer->getFireEvent().connect(this,
                                            [this](zopUtilities::cTimer& timer)
                                            {
                                                timer.stop();
                                                setMoving(false);
                                            });
    hitTestEvent.addConnection(this, &cGraphicsView3D::onHitTest);
    touchEvent.addConnection(this, &cGraphicsView3D::onTouch);
    tapBehaviorEvent.addConnection(this, &cGraphicsView3D::onTapBehavior);
    dragEvent.addConnection(this, &cGraphicsView3D::onDragNotification);
    fingerCountEvent.addConnection(this, &cGraphicsView3D::onFingerCountChanged);
    manipulationEvent.addConnection(this, &cGraphicsView3D::onManipulation);
    // A second listener on the same event under its own key: it keeps the drag times and the
    // moving state, while onManipulation turns the event into gestures, scrolls and drags.
    manipulationEvent.connect(&mDragTimes,
                              [this](ManipulationEventArg const& event) { followMovement(event); });
    displayableChanged.addConnection(this, &cGraphicsView3D::onDisplayableChanged);
    boundsChanged.addConnection(this, &cGraphicsView3D::onBoundsChanged);
    viewCommandApplied.connect(this, [this] { repaint(); });
    mTextRegion->setVisible(false);
    mSepCenterOfRotation->setEnabled(false);
    mXfCenterOfRotation->setScaleFactor({3, 3, 3});
    mSepCenterOfRotation->addNode(mXfCenterOfRotation);
    followSceneRoot();
}

// The view leaves the screen while its own part still exists.
cGraphicsView3D::~cGraphicsView3D()
{
    // The root is shared and may outlive the view, and its listener captures this, so it must not
    // be called afterwards.
    if (mSceneRoot)
        mSceneRoot->subtreeChanged.disconnect(this);
    setDisplayable(false);
}

void cGraphicsView3D::setSceneRoot(std::shared_ptr<zopGraphics::cSeparator> root)
{
    if (root == mSceneRoot)
        return;
    // Without this, changes in the old tree would go on requesting frames.
    if (mSceneRoot)
        mSceneRoot->subtreeChanged.disconnect(this);
    mSceneRoot = std::move(root);
    followSceneRoot();
    requestFrame();
}

// Connects to the current root only, so it must run after each replacement of mSceneRoot.
void cGraphicsView3D::followSceneRoot()
{
    if (mSceneRoot)
        mSceneRoot->subtreeChanged.connect(this, [this](zopGraphics::cNode&) { requestFrame(); });
}

void cGraphicsView3D::requestFrame()
{
    // Only the main thread draws: its own changes while drawing are the frame's.
    if (zopCore::cSystem::isMainThread() && mDrawingFrame)
        return;
    // The first request sets the flag and repaints; later ones return until a cScreenFrame clears
    // it, so ten node changes before the next frame cost one repaint.
    if (mFrameRequested.exchange(true))
        return;
    repaint();
}

cGraphicsView3D::cScreenFrame::cScreenFrame(cGraphicsView3D& view)
    : mView(view), mStart(cDragFrameTimes::Clock::now())
{
    // Cleared before drawing, not after, so a request from another thread during the frame
    // survives and leads to a further frame.
    mView.mFrameRequested = false;
    mView.mDrawingFrame = true;
    if (mView.mRenderer)
    {
        // The view's budget holds for this frame only; the destructor restores the renderer's
        // earlier one.
        mPreviousBudget = mView.mRenderer->getUploadBudget();
        mView.mRenderer->setUploadBudget(mView.mUploadBudget);
    }
}

// Runs on every way out of a frame, early returns and exceptions included. The drawing flag falls
// first, because requestFrame would otherwise ignore the main thread's own request at the end.
cGraphicsView3D::cScreenFrame::~cScreenFrame()
{
    mView.mDrawingFrame = false;
    mView.mDragTimes.frameDrawn(mStart, cDragFrameTimes::Clock::now());
    if (std::string const report = mView.mDragTimes.takeReport(); !report.empty())
        platform::foundation::writeSystemLog(report);
    if (!mView.mRenderer)
        return;
    mView.mRenderer->setUploadBudget(mPreviousBudget);
    // Uploads that did not fit the budget need another frame, and no scene change may follow to
    // ask for one.
    if (mView.mRenderer->hasPendingUploads())
        mView.requestFrame();
}

std::unique_ptr<zopImaging::cImage> cGraphicsView3D::renderFrameToImage(ImageSize size)
{
    // Made before willRender fires, so scene changes its listeners make on the main thread belong
    // to this frame and request no other. Unlike draw, this path has neither the rate limit nor
    // the visibility check.
    cScreenFrame const frame(*this);
    willRender.fire();
    return renderToImage(size);
}

bool cGraphicsView3D::renderFrameToFramebuffer(ImageSize size, unsigned framebuffer)
{
    // Also sets the drawing flag, without which drawingSize would not reduce the frame while the
    // view moves.
    cScreenFrame const frame(*this);
    willRender.fire();
    return renderToFramebuffer(size, framebuffer);
}

// Fits the camera to the whole scene, keeping its up direction, and puts the rotation centre in
// the middle of the box: corners (0, 0, 0) and (4, 2, 2) give (2, 1, 1). Without a camera or with
// an empty box nothing changes.
void cGraphicsView3D::viewAll()
{
    std::shared_ptr<zopGraphics::cCamera> const& camera = getCamera();
    if (!camera)
        return;
    zopMath::cBoundingBox<float> const bounds = zopGraphics::computeSceneBounds(mSceneRoot);
    if (bounds.isEmpty())
        return;
    Viewport const size = getViewSize();
    // A view not yet laid out may have no size; at least 1 each way keeps the aspect ratio finite.
    camera->viewAll(bounds.minimum, bounds.maximum, camera->getUpDirection(),
                    {std::max(size.width, 1), std::max(size.height, 1)});
    setRotationCenter((bounds.minimum + bounds.maximum) * 0.5f, false);
    requestFrame();
}

std::shared_ptr<cNativeComponent> cGraphicsView3D::createNativeComponent()
{
    return cNativeComponentFactory::get().createGraphicsView3D(*this);
}

void cGraphicsView3D::setContext3D(std::shared_ptr<zopGraphics::cOnscreenContext3D> context)
{
    // Null is ignored and the present context stays. The renderer receives the new one later, when
    // the view is shown or drawn.
    if (context)
        mContext = std::move(context);
}

void cGraphicsView3D::setSceneBackgroundColor(Color const& color)
{
    if (sameColor(color, mSceneBackgroundColor))
        return;
    mSceneBackgroundColor = color;
    sceneBackgroundColorChanged.fire(color);
}

void cGraphicsView3D::setStereo(bool stereo)
{
    if (stereo == mStereo)
        return;
    mStereo = stereo;
    stereoChanged.fire(stereo);
}

void cGraphicsView3D::setAlternatingEyes(bool alternate)
{
    if (alternate == mAlternateEyes)
        return;
    mAlternateEyes = alternate;
    // The eyes switch only while a frame is drawn, so the view is registered with the animator for
    // as long as they alternate.
    setAnimated(alternate);
}

// A frame less than 33 ms after the previous one is deferred to the timer.
bool cGraphicsView3D::deferFrame()
{
    if (!mLimitFrameRate)
        return false;
    if (mFrameTimer->isRunning())
        return true;
    double const now = double(nowMilliseconds());
    // A last time of 0 means no frame yet. With the last frame at 1000 ms, a call at 1010 starts
    // the timer and is deferred; the timer fires near 1043, and the draw that follows sees 43 ms
    // and goes ahead.
    if (mLastFrameTime > 0 && now - mLastFrameTime < kFrameInterval)
    {
        mFrameTimer->restart();
        return true;
    }
    mLastFrameTime = now;
    return false;
}

void cGraphicsView3D::draw()
{
    // A request a hidden view cannot answer would swallow the later ones.
    if (!isShowing())
        mFrameRequested = false;
    // A deferred draw leaves mFrameRequested as it is: the timer's repaint answers the pending
    // request, and those made meanwhile need none of their own.
    if (!isShowing() || deferFrame())
        return;
    cScreenFrame const frame(*this);
    willRender.fire();
    if (!mContext)
        return;
    mContext->setClearColor(mSceneBackgroundColor);
    // With no frame begun there is none to end; the cScreenFrame still closes on this return.
    if (!mContext->beginFrame())
        return;
    // Two images are drawn only if the context offers stereo, has it enabled and the view asks for
    // it.
    if (mContext->isStereoAvailable() && mContext->isStereoEnabled() && mStereo)
    {
        mContext->setEye(zopGraphics::cOnscreenContext3D::kLeftEye);
        renderSceneLeftEye();
        mContext->setEye(zopGraphics::cOnscreenContext3D::kRightEye);
        renderSceneRightEye();
    }
    else
        renderMono();
    mContext->endFrame();
}

void cGraphicsView3D::renderMono()
{
    if (mContext)
        mContext->setEye(zopGraphics::cOnscreenContext3D::kSingleImage);
    // Cleared for each frame so that renderOwnText can tell text set during rendering from none,
    // and fills in the render time only when there is none.
    mTextRegion->setText({});
    if (!mAlternateEyes)
        renderScene();
    else
    {
        int64_t const now = nowMilliseconds();
        // With a switch at 0 and frames 33 ms apart, those at 33, 66 and 99 keep the eye and the
        // one at 132 switches.
        if (now - mLastAlternateToggle > kAlternateInterval)
        {
            mAlternatePhase = !mAlternatePhase;
            mLastAlternateToggle = now;
        }
        if (mAlternatePhase)
            renderSceneLeftEye();
        else
            renderSceneRightEye();
    }
    renderOwnText();
}

void cGraphicsView3D::renderOwnText()
{
    if (!mTextRegion->isVisible() || !mRenderer)
        return;
    // The statistic is multiplied by 1000 for display: 0.0042 shows as 4.2.
    if (mTextRegion->getText().isEmpty())
        mTextRegion->setText(
            zopCore::cString::format("Render time: %.1f", double(mRenderer->getStatistic(0)) * 1000.0));
    renderTextOverlay({mTextRegion});
}

// Draws the scene and then the overlays into the given context. Callers make sure that mRenderer
// exists. The moving state is dropped before the overlays and also on an exception, so it does not
// carry over to later drawing.
void cGraphicsView3D::renderInto(std::shared_ptr<zopGraphics::cContext3D> const& context, ImageSize size)
{
    mRenderer->setContext(context);
    mRenderer->setViewportSize(size);
    if (getCamera())
        mRenderer->setCamera(*getCamera());
    // Only frames for the screen draw coarser while moving; pictures are whole.
    mRenderer->setMoving(mMoving && mDrawingFrame);
    try
    {
        mRenderer->render(mSceneRoot);
    }
    catch (...)
    {
        mRenderer->setMoving(false);
        throw;
    }
    mRenderer->setMoving(false);
    renderOverlays();
}

// Lends the target to renderScene for one renderMono, so an off-screen frame gets the same eye
// choice and own text as one for the screen. The target is let go on an exception too; otherwise
// the next draw would still go into it.
void cGraphicsView3D::renderFrameInto(std::shared_ptr<zopGraphics::cContext3D> const& context, ImageSize size)
{
    mFrameTarget = context;
    mFrameTargetSize = size;
    try
    {
        renderMono();
    }
    catch (...)
    {
        mFrameTarget.reset();
        throw;
    }
    mFrameTarget.reset();
}

void cGraphicsView3D::renderScene()
{
    if (!mRenderer)
        return;
    if (mFrameTarget)
        renderInto(mFrameTarget, mFrameTargetSize);
    else if (mContext)
        renderInto(mContext, mContext->getSize());
    // The own text is laid out over the whole view.
    Bounds const bounds = getBounds();
    mTextRegion->setBounds({0, 0, float(bounds.width), float(bounds.height)}, false);
}

// Draws into a texture of its own and reads it back. A size of 0 by 0 stands for the context's
// size, while a single zero side gives null. Within a screen frame it goes through renderMono;
// otherwise it calls renderInto alone, without eye choice or renderOwnText.
std::unique_ptr<zopImaging::cImage> cGraphicsView3D::renderToImage(ImageSize size, Color const* background)
{
    if (!mOnscreen || !mRenderer)
        return nullptr;
    if (size.x == 0 && size.y == 0 && mContext)
        size = mContext->getSize();
    if (size.x == 0 || size.y == 0)
        return nullptr;
    auto const previous = mRenderer->getContext();
    // Follows the context the renderer used before, or the on-screen one if there was none, so
    // colours match.
    bool const sRGB = previous ? previous->isSRGB() : (mContext && mContext->isSRGB());
    ImageSize const drawn = drawingSize(size);
    std::unique_ptr<zopGraphics::cMetalTextureRenderTarget> target(
        zopGraphics::cMetalTextureRenderTarget::make(drawn, zopImaging::kColorSpaceRGBA,
                                                     mContext ? mContext->getSampleCount() : 1, true, sRGB));
    if (!target)
        return nullptr;
    target->setBackgroundColor(background ? *background : mSceneBackgroundColor);
    // The target has the drawn size and the framebuffer the size asked for, so a reduced frame is
    // stretched when copied.
    target->getNativeContext().setOutputFramebuffer(mOutputFramebuffer, size);
    target->beginRender();
    if (mDrawingFrame)
        renderFrameInto(target->getContext(), drawn);
    else
        renderInto(target->getContext(), drawn);
    // The target lives only for this call, so the renderer must not keep its context.
    mRenderer->setContext(mContext ? std::static_pointer_cast<zopGraphics::cContext3D>(mContext) : previous);
    target->endRender();
    // The empty image is only a non-null sign of success for renderToFramebuffer; no pixels are
    // read back.
    if (mOutputFramebuffer)
        return std::make_unique<zopImaging::cImage>();
    auto const image = target->readImage();
    return image ? std::make_unique<zopImaging::cImage>(*image) : nullptr;
}

// Only screen frames copied into a framebuffer are drawn smaller: a picture
// read back has the size asked for.
cGraphicsView3D::ImageSize cGraphicsView3D::drawingSize(ImageSize size) const
{
    if (!mMoving || !mDrawingFrame || !mOutputFramebuffer)
        return size;
    // Rounded up, so odd sizes lose no edge: 801 by 601 gives 401 by 301, and 1 by 1 stays as it
    // is.
    return {std::max(1u, (size.x + kMovingPixelDivisor - 1) / kMovingPixelDivisor),
            std::max(1u, (size.y + kMovingPixelDivisor - 1) / kMovingPixelDivisor)};
}

bool cGraphicsView3D::renderToFramebuffer(ImageSize size, unsigned framebuffer)
{
    // Held as an optional, so framebuffer 0 counts as a target too. Left set after an exception,
    // it would make the next renderToImage return an empty image.
    mOutputFramebuffer = framebuffer;
    std::unique_ptr<zopImaging::cImage> drawn;
    try
    {
        drawn = renderToImage(size);
    }
    catch (...)
    {
        mOutputFramebuffer.reset();
        throw;
    }
    mOutputFramebuffer.reset();
    return drawn != nullptr;
}

// Draws into the renderer's current context, so that must be set before, as renderInto does. When
// no region would leave a pixel, no texture is made or drawn.
void cGraphicsView3D::renderTextOverlay(std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& regions)
{
    auto const context = mRenderer ? mRenderer->getContext() : nullptr;
    bool const anyDrawn = std::any_of(regions.begin(), regions.end(),
                                      [](auto const& region)
                                      { return region && region->isVisible() && !drawsNothing(*region); });
    if (!context || !anyDrawn)
        return;
    // The regions are laid out in points; the drawable may have more pixels.
    ImageSize const size = context->getSize();
    Bounds const bounds = getBounds();
    // textOverlayTexture divides by the width, so it must be above zero.
    if (size.x == 0 || size.y == 0 || bounds.width <= 0)
        return;
    auto const texture = textOverlayTexture(regions, size);
    mRenderer->setupOverlayCamera(0);
    mRenderer->drawTextureOverlay(texture, true, {0, 0}, size);
}

std::shared_ptr<zopGraphics::cTexture>
cGraphicsView3D::textOverlayTexture(std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& regions,
                                    ImageSize size)
{
    // Null and hidden regions stay out of the comparison, so changing a hidden one does not
    // rebuild the texture.
    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> visible;
    for (auto const& region : regions)
        if (region && region->isVisible())
            visible.push_back(region);
    float const width = getBounds().width;
    bool const outlines = zopGraphics::cTextRegion::getDebugOutlines();
    if (mTextOverlay && mTextOverlay->matches(visible, size, width, outlines))
        return mTextOverlay->texture;

    auto const canvas = zopGraphics::cGraphics2D::make({int(size.x), int(size.y)}, true);
    // Turns points into pixels: 1600 pixels over a view 800 points wide give a scale of 2.
    canvas->setScale(float(size.x) / width);
    canvas->beginDraw({0, 0, int(size.x), int(size.y)});
    canvas->setColor(Color::kClear);
    canvas->clear();
    for (auto const& region : visible)
        canvas->drawTextRegion(*region);
    canvas->endDraw();
    zopImaging::cImage image;
    canvas->copyToImage(image);
    // Rows are packed here without gaps, while the image may pad its own, hence the copy row by
    // row. The vector starts as zeros, so pixels the image does not cover stay clear.
    std::vector<uint8_t> pixels(size_t(size.x) * size.y * 4);
    for (uint32_t row = 0; row < size.y && row < image.getHeight(); ++row)
        std::memcpy(pixels.data() + size_t(row) * size.x * 4,
                    image.getConstData() + size_t(row) * image.getRowBytes(),
                    std::min<size_t>(size_t(size.x) * 4, image.getRowBytes()));

    auto overlay = std::make_unique<sTextOverlay>();
    overlay->size = size;
    overlay->viewWidth = width;
    overlay->debugOutlines = outlines;
    for (auto const& region : visible)
        overlay->regions.push_back({region, region->getRevision(), *region->getFont()});
    overlay->texture = zopGraphics::cRenderer::makeOverlayTexture(size, pixels.data(), true);
    // The new overlay is complete by now, so an exception further up leaves the old cache usable.
    if (mTextOverlay)
        mTextOverlay->texture->releaseContextObjects(0);
    mTextOverlay = std::move(overlay);
    return mTextOverlay->texture;
}

void cGraphicsView3D::releaseRenderResources()
{
    if (mTextOverlay)
        mTextOverlay->texture->releaseContextObjects(0);
    // Dropped as a whole: a kept entry would still match and hand out a texture whose context
    // objects are released.
    mTextOverlay.reset();
    if (mRenderer)
        mRenderer->releaseResources();
}

// A view put on or taken off the screen owes no frame: its peer draws the first.
void cGraphicsView3D::onDisplayableChanged(bool displayable)
{
    mFrameRequested = false;
    // setContext3D may have replaced the context since the renderer last received one.
    if (displayable && mRenderer && mContext)
        mRenderer->setContext(mContext);
}

void cGraphicsView3D::onBoundsChanged(Bounds const&, Bounds const&)
{
    // Taken from the context, whose size is in pixels, not from the bounds, which are in points.
    if (mRenderer && mContext)
        mRenderer->setViewportSize(mContext->getSize());
}

// A view that enables the interactive centre without replacing the
// calculation fails here; the failure stays inside this handler instead of
// crossing the event dispatch that called it.
void cGraphicsView3D::onTouch(TouchEventArg const& event)
{
    if (!mInteractiveCenterOfRotation || event.action != kTouchDoubleTapped)
        return;
    std::optional<zopMath::Vector3<float>> point;
    try
    {
        point = calculateInteractiveCenterOfRotation(event);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return;
    }
    // An empty point leaves the centre and its marker as they were.
    if (point)
        setInteractiveCenterOfRotation(*point);
}

void cGraphicsView3D::onTapBehavior(TapBehaviorRequestArg& request)
{
    // Added to the bits already set. onTouch acts on double taps, so they must be told apart from
    // single ones.
    if (mInteractiveCenterOfRotation)
        request.behavior |= kWaitForDoubleTap;
}

void cGraphicsView3D::followMovement(ManipulationEventArg const& event)
{
    auto const now = cDragFrameTimes::Clock::now();
    // No end of a wheel movement is handled here, so the timer stands in for it: each step
    // restarts it, and 200 ms after the last one the movement is over. Wheel steps stay out of the
    // drag times.
    if (event.isHover())
    {
        setMoving(true);
        mWheelRestTimer->restart();
        return;
    }
    // A drag begins with its first move.
    if (event.state == kManipulationBegan)
        mDragTimes.started(now);
    // A state other than these two ends the drag.
    if (event.state == kManipulationBegan || event.state == kManipulationChanged)
    {
        mDragTimes.moved(now);
        setMoving(true);
    }
    else
    {
        mDragTimes.released(now);
        setMoving(false);
    }
    if (std::string const report = mDragTimes.takeReport(); !report.empty())
        platform::foundation::writeSystemLog(report);
}

void cGraphicsView3D::setMoving(bool moving)
{
    if (moving == mMoving)
        return;
    mMoving = moving;
    // The last frame of a movement may be a coarse one, and no scene change need follow to replace
    // it.
    if (!moving)
        requestFrame();
}

void cGraphicsView3D::onManipulation(ManipulationEventArg const& event)
{
    Viewport const viewport = getViewSize();
    // The order matters: two fingers come before everything else, and hover before single fingers
    // and buttons. One finger or the left button passes true to onDrag unless Shift is down; with
    // Shift it passes false, as the right button always does.
    if (event.fingerCount == 2)
        onGesture(event, viewport);
    else if (event.isHover())
        onScroll(event, viewport);
    else if (event.fingerCount == 1)
        onDrag(event, !event.isShiftDown(), viewport);
    else if (event.mouseButtonType == kButtonRight)
        onDrag(event, false, viewport);
    else if (event.mouseButtonType == kButtonLeft)
        onDrag(event, !event.isShiftDown(), viewport);
}

std::optional<zopMath::Vector3<float>>
cGraphicsView3D::calculateInteractiveCenterOfRotation(TouchEventArg const&)
{
    if (!mInteractiveCenterOfRotation)
        return std::nullopt;
    // A view that enables the interactive centre has to override this. When onTouch is the caller,
    // it catches the exception and the centre stays where it was.
    throw zopCore::cExceptionBase(
        "cGraphicsView3D: calculateInteractiveCenterOfRotation must be implemented in derived class.");
}

// Material and shape work both ways: those given are used, and null ones are created and handed
// back. Each call appends to the same separator, so one call per view is enough. The parent must
// not be null.
void cGraphicsView3D::addCenterOfRotationMarker(std::shared_ptr<zopGraphics::cSeparator> const& parent,
                                                std::shared_ptr<zopGraphics::cNode>& shape,
                                                std::shared_ptr<zopGraphics::cMaterial>& material)
{
    if (!material)
    {
        material = std::make_shared<zopGraphics::cMaterial>();
        material->setAmbientColor({0.2f, 0, 0});
        material->setDiffuseColor({1, 0, 0});
        material->setSpecularColor({1, 1, 1});
        material->setShininess(0.2f);
    }
    if (!shape)
        shape = std::make_shared<zopGraphics::cSphere>();
    mSepCenterOfRotation->addNode(material);
    mSepCenterOfRotation->addNode(shape);
    parent->addNode(mSepCenterOfRotation);
}

void cGraphicsView3D::setInteractiveCenterOfRotation(zopMath::Vector3<float> const& point)
{
    setRotationCenter(point, true);
    // The rotation centre has moved in either case; only the marker depends on the interactive
    // setting.
    if (!mInteractiveCenterOfRotation)
        return;
    if (getCamera() && getBounds().height > 0)
    {
        // Here h is the scene height seen at the focal distance, so s makes one marker unit 20
        // points tall on screen: an h of 10 over 500 points gives 0.4. Without a camera or a
        // height the previous scale stays.
        float const h = getCamera()->getViewSizeAtFocalDistance(getViewSize()).y;
        float const s = 20.0f * h / float(getBounds().height);
        mXfCenterOfRotation->setScaleFactor({s, s, s});
    }
    // Read back instead of using point, so the marker stands at the centre the view holds.
    mXfCenterOfRotation->setTranslation(getRotationCenter());
    mSepCenterOfRotation->setEnabled(true);
    if (!mCenterOfRotationTimer)
    {
        mCenterOfRotationTimer = std::make_unique<zopUtilities::cTimer>(1, 1000);
        mCenterOfRotationTimer->getFireEvent().connect(this,
                                                       [this](zopUtilities::cTimer&)
                                                       {
                                                           mSepCenterOfRotation->setEnabled(false);
                                                           repaint();
                                                       });
    }
    // Restarted for each new centre, so another double tap while the marker shows keeps it up for
    // a full second from then.
    mCenterOfRotationTimer->restart();
    repaint();
}

} // namespace zopUI
