/*
 * Draws an overlay controller's controls into an image that textures a rectangle, and turns
 * pointing in 3D back into mouse events for them. Positions and sizes are in view units, while the
 * image has view units times the scale factor in pixels; setSize keeps image, controller and
 * rectangle in step. The hit tests read the image's alpha, so they see what the last render left
 * there. sendPointerInput compares its input with the state kept from earlier calls and sends the
 * events that follow from the difference.
 */
#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cGraphics2D.h"
#include "graphics/cSeparator.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "math/Color4.h"
#include "ui/overlay/OverlayRegion.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"

#include <cmath>
#include <cstdlib>

namespace zopUI
{

namespace
{

int truncated(float value)
{
    return static_cast<int>(value);
}

} // namespace

cOffscreenOverlayControlGraphicsView2D::cOffscreenOverlayControlGraphicsView2D(
    std::shared_ptr<cOverlayController> controller, zopMath::Dimension2<int> const& size, float scaleFactor)
    : mRootNode(std::make_shared<zopGraphics::cSeparator>()),
      mTransform(std::make_shared<zopGraphics::cTransform>()),
      mTexture(std::make_shared<zopGraphics::cTexture>(zopCore::cString("ColorImage"))),
      mRectangle(std::make_shared<zopGraphics::cRectangle>()), mOverlayController(std::move(controller))
{
    mRootNode->setRenderPhase(zopGraphics::kRenderPhaseTransparent);
    mRootNode->addNode(mTransform);
    auto faces = std::make_shared<zopGraphics::cFaceRenderOption>();
    faces->setFaceLighting(zopGraphics::cFaceRenderOption::kUnlit);
    mRootNode->addNode(faces);

    mTexture->setMipmapLevelCount(0);
    mTexture->setMipmapFilter(zopGraphics::cTexture::kLinear);
    mTexture->setMinifyFilter(zopGraphics::cTexture::kLinear);
    mTexture->setMagnifyFilter(zopGraphics::cTexture::kLinear);
    mTexture->setWrapS(zopGraphics::cTexture::kClampToEdge);
    mTexture->setWrapT(zopGraphics::cTexture::kClampToEdge);
    mTexture->setUpdateMode(zopGraphics::cTexture::kUpdateRows);
    // Starts as an empty image because setSize resizes the texture's existing image and takes the
    // format from it.
    mTexture->setImage(std::make_shared<zopImaging::cImage>(
        zopImaging::c2DImage::Size{0, 0}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
    mRootNode->addNode(mTexture);
    mRootNode->addNode(mRectangle);

    // A renderer that the controller already has is kept, though its scale is replaced below. Both
    // must be in place before setSize, which asks the renderer for the scale factor. The parameter
    // has been moved from, so the member is used.
    if (!mOverlayController->getRenderer())
        mOverlayController->setRenderer(
            cOverlayControlRenderer::create(zopGraphics::cGraphics2D::make({0, 0}, true)));
    mOverlayController->getRenderer()->getGraphics2D()->setScale(scaleFactor);
    // The controls keep their own alpha: nothing dims them in a headset.
    mOverlayController->setFadeEnabled(false);
    setSize(size);
}

cOffscreenOverlayControlGraphicsView2D::~cOffscreenOverlayControlGraphicsView2D() = default;

float cOffscreenOverlayControlGraphicsView2D::scaleFactor() const
{
    return mOverlayController->getRenderer()->getScaleFactor();
}

zopMath::TransformT<float> cOffscreenOverlayControlGraphicsView2D::getTransform() const
{
    return *mTransform;
}

void cOffscreenOverlayControlGraphicsView2D::setTransform(zopMath::TransformT<float> const& transform)
{
    mTransform->setTransform(transform);
}

zopMath::Dimension2<int> cOffscreenOverlayControlGraphicsView2D::getSize() const
{
    zopMath::Vector2<float> const half = mRectangle->getHalfExtents();
    // Undoes the sign that setSize gives the height: half extents (150, -100) come back as 300 by
    // 200.
    return {truncated(2 * half.x), -truncated(2 * half.y)};
}

// The controller and the rectangle take view units, the image takes pixels: 300 by 200 at scale
// 1.5 gives an image of 450 by 300. Fractions of a pixel are cut off.
void cOffscreenOverlayControlGraphicsView2D::setSize(zopMath::Dimension2<int> const& size)
{
    float const s = scaleFactor();
    zopImaging::cImage& image = *mTexture->getImage();
    image.resize({static_cast<unsigned>(truncated(static_cast<float>(size.width) * s)),
                  static_cast<unsigned>(truncated(static_cast<float>(size.height) * s))},
                 image.getColorSpace(), image.getComponentType(), false);
    mOverlayController->setSize(size);
    mRectangle->setHalfExtents(
        {static_cast<float>(size.width) * 0.5f, static_cast<float>(size.height) * -0.5f});
}

void cOffscreenOverlayControlGraphicsView2D::attachToOverlayController()
{
    // shared_from_this needs a shared_ptr that already owns the view, so this step cannot be part
    // of the constructor.
    mOverlayController->setMouseEventProducer(shared_from_this());
}

void cOffscreenOverlayControlGraphicsView2D::render()
{
    sOverlayRegion const dirty = mOverlayController->getRootContainer()->getDirtyRegion();
    if (dirty.isEmpty())
        return;
    zopGraphics::cGraphics2D& surface = *mOverlayController->getRenderer()->getGraphics2D();
    float const s = surface.getScale();
    // The region's maximum is inclusive, hence the + 1: columns 10 to 19 at scale 2 become a start
    // of 20 and a width of 20 pixels.
    surface.beginDraw({truncated(static_cast<float>(dirty.minX) * s),
                       truncated(static_cast<float>(dirty.minY) * s),
                       truncated(static_cast<float>(dirty.maxX - dirty.minX + 1) * s),
                       truncated(static_cast<float>(dirty.maxY - dirty.minY + 1) * s)});
    // The controller clears the dirty region itself before it draws; the rest of
    // the surface keeps the controls drawn before.
    mOverlayController->render(zopMath::Color4<float>::kClear);
    surface.endDraw();
    surface.copyToImage(*mTexture->getImage());
}

bool cOffscreenOverlayControlGraphicsView2D::hitTestLocalPoint(zopMath::Vector2<int>& position,
                                                               zopMath::Vector2<float> const& local) const
{
    float const s = scaleFactor();
    zopImaging::cImage const& image = *mTexture->getImage();
    // Goes from pixels to view units, then from the centred local space to a top-left position. A
    // 400 by 200 image at scale 2 is a view of 200 by 100, where local (-50, 20) gives position
    // (50, 30) and the pixel at row 60, column 100.
    int const width = truncated(static_cast<float>(image.getWidth()) * (1 / s));
    int const height = truncated(static_cast<float>(image.getHeight()) * (1 / s));
    position = {truncated(static_cast<float>(width) * 0.5f + local.x),
                truncated(static_cast<float>(height) * 0.5f - local.y)};
    if (position.x < 0 || position.x >= width || position.y < 0 || position.y >= height)
        return false;
    auto const row = static_cast<size_t>(truncated(static_cast<float>(position.y) * s));
    auto const column = static_cast<size_t>(truncated(static_cast<float>(position.x) * s));
    if (row >= image.getHeight() || column >= image.getWidth())
        return false;
    unsigned char const* pixel =
        image.getConstData() + row * image.getRowBytes() + column * image.getBytesPerPixel();
    // The image is created as 8-bit RGBA, so byte 3 is the alpha.
    return pixel[3] != 0;
}

int cOffscreenOverlayControlGraphicsView2D::hitTestPoint(zopMath::Vector3<float> const& point,
                                                         zopMath::Vector2<int>& position,
                                                         float maximumDistance) const
{
    // The distance is measured along local z, so a transform that scales also changes the reach of
    // maximumDistance. A point at exactly that distance misses, and one lying in the plane counts
    // as behind. When the distance test fails, position is not written.
    zopMath::Vector3<float> const local = mTransform->inverseTransformPoint(point);
    // Written so that a NaN distance fails the test.
    if (!(maximumDistance > std::fabs(local.z)) || !hitTestLocalPoint(position, {local.x, local.y}))
        return kNoHit;
    return local.z > 0 ? kHitInFront : kHitBehind;
}

bool cOffscreenOverlayControlGraphicsView2D::hitTestRay(zopMath::Vector3<float> const& start,
                                                        zopMath::Vector3<float> const& end, float& t,
                                                        zopMath::Vector2<int>& position) const
{
    zopMath::Vector3<float> const a = mTransform->inverseTransformPoint(start);
    zopMath::Vector3<float> const b = mTransform->inverseTransformPoint(end);
    // The quad lies in the local plane z = 0.
    float const along = b.z - a.z;
    if (along == 0)
        return false;
    // Solves a.z + along * t = 0. From z = 4 to z = -4 that is -4 / -8 = 0.5; from 4 to 2 it is 2,
    // a hit beyond the end point, which is accepted. A negative t lies before the start.
    t = -a.z / along;
    if (!(t >= 0))
        return false;
    return hitTestLocalPoint(position, {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t});
}

void cOffscreenOverlayControlGraphicsView2D::sendPointerEvent(int32_t type,
                                                              zopMath::Vector2<int> const& position,
                                                              int32_t button)
{
    fireMouseEvent(cMouseEvent(type, {position.x, position.y}, button, 0));
}

void cOffscreenOverlayControlGraphicsView2D::sendScroll(int32_t phase, zopMath::Vector2<int> const& position,
                                                        zopMath::Vector2<float> const& delta)
{
    fireMouseWheelEvent(cMouseEvent(phase, delta, false, {position.x, position.y}, 0));
}

void cOffscreenOverlayControlGraphicsView2D::sendScrollInput(zopMath::Vector2<int> const& position,
                                                             zopMath::Vector2<float> const& scroll)
{
    // The previous amount decides the phase. The amounts 0, 3, 5, 0 send began and changed for the
    // 3, changed for the 5 and ended for the last 0. mLastScroll is stored at the end because this
    // test needs the old value.
    bool const idle = mLastScroll.x == 0 && mLastScroll.y == 0;
    if (scroll.x == 0 && scroll.y == 0)
    {
        if (!idle)
            sendScroll(kScrollEnded, position, {0, 0});
    }
    else
    {
        if (idle)
            sendScroll(kScrollBegan, position, {0, 0});
        sendScroll(kScrollChanged, position, scroll);
    }
    mLastScroll = scroll;
}

bool cOffscreenOverlayControlGraphicsView2D::sendPointerInput(zopMath::Vector2<int> const& position,
                                                              bool pressed,
                                                              zopMath::Vector2<float> const& scroll)
{
    // Positions are view units: the bound is the image's size over the scale
    // factor, the same units the hit tests give.
    zopMath::Dimension2<int> const size = getSize();
    bool const inside =
        position.x >= 0 && position.y >= 0 && position.x < size.width && position.y < size.height;
    // A press holds the pointer: while it lasts, positions outside still go through as drags or as
    // the release. The exit is sent by the first later call that is still outside.
    if (!inside && !mPointerPressed)
    {
        if (mPointerInside)
        {
            mPointerInside = false;
            sendPointerEvent(kMouseExited, position, kButtonNone);
        }
        return false;
    }
    if (!mPointerInside && !mPointerPressed)
    {
        mPointerInside = true;
        sendPointerEvent(kMouseEntered, position, kButtonNone);
    }
    if (pressed)
    {
        if (mPointerPressed)
            sendPointerEvent(kMouseDragged, position, kButtonLeft);
        else
        {
            mPressPoint = position;
            mPointerPressed = true;
            sendPointerEvent(kMousePressed, position, kButtonLeft);
        }
    }
    else if (mPointerPressed)
    {
        // Cleared before the events go out, so isPointerPressed is already false for their
        // receivers. The click compares only the press and release points: after a press at (100,
        // 100), a release at (125, 80) clicks and one at (126, 100) does not, however far the drag
        // went in between.
        mPointerPressed = false;
        sendPointerEvent(kMouseReleased, position, kButtonLeft);
        if (std::abs(position.x - mPressPoint.x) <= kClickSlop &&
            std::abs(position.y - mPressPoint.y) <= kClickSlop)
            sendPointerEvent(kMouseClicked, position, kButtonLeft);
    }
    else
        sendPointerEvent(kMouseMoved, position, kButtonLeft);
    sendScrollInput(position, scroll);
    return true;
}

} // namespace zopUI
