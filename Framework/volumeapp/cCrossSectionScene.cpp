/*
 * Runs one cross-section view of a dataset: a colour slice, an optional mask slice, the pins and
 * the camera looking at them. Dataset events move the section plane, which goes to the slice
 * generators; when one has an image it asks for a redraw, and prepareForRender then takes the
 * finished images into the slice textures and sets the camera. Nothing is generated at a useful
 * size until a dataset is set and setViewportSize has then given a non-zero viewport. A volume
 * with two-byte voxels takes a detour through a grey image, so that window changes need no new
 * slice.
 */
#include "volumeapp/cCrossSectionScene.h"

#include "core/cSystem.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/SceneThread.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "graphics/cSliceVisualization.h"
#include "graphics/cTextRegion.h"
#include "graphics/cTexture.h"
#include "imaging/WindowLevel.h"
#include "imaging/c3DImage.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cImage.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cCrossSectionPlaneHitValidator.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>

namespace zopVolumeApp
{

namespace
{

constexpr int kColorKind = 0;
constexpr int kMaskKind = 1;
constexpr uint8_t kColorPartitions = 4;
constexpr uint8_t kMaskPartitions = 1;
// Passed to waitForCompletion in updateSliceImages, on the render path, so larger values can hold
// up a frame for longer.
constexpr long kColorWaitTicks = 1;
constexpr long kMaskWaitTicks = 5;
constexpr float kNearDistance = 10.0f;
constexpr float kFarDistance = 3000.0f;
// Rotations that keep an axis within this cosine of itself are not oblique.
constexpr float kAxisAlignedCosine = 0.9999939f;

using Vec2 = cCrossSectionScene::Vec2;
using Vec3 = cCrossSectionScene::Vec3;

} // namespace

cCrossSectionScene::cCrossSectionScene(uint32_t axis, uint64_t colorVolumeIndex, zopCore::cString const& name)
    : cPinScene(false),
      mCamera(std::make_shared<zopGraphics::cCamera>(zopGraphics::cCamera::Orthographic, "Camera")),
      mAxis(axis), mFrameNode(std::make_shared<zopGraphics::cSeparator>()),
      mFrameGroup(std::make_shared<zopGraphics::cSeparator>()),
      mFrameMaterial(std::make_shared<zopGraphics::cMaterial>()),
      mPinsNode(std::make_shared<zopGraphics::cSeparator>("Pins")), mColorVolumeIndex(colorVolumeIndex),
      mSliceVisualization(std::make_shared<zopGraphics::cSliceVisualization>(name, getAxisName(axis))),
      mHitValidator(std::make_shared<cCrossSectionPlaneHitValidator>(axis)),
      mRootNode(std::make_shared<zopGraphics::cSeparator>("Root")),
      mAxesNode(std::make_shared<zopGraphics::cSeparator>("Axes")),
      mAxesTransform(std::make_shared<zopGraphics::cTransform>())
{
    mCamera->setViewResizePolicy(zopGraphics::cCamera::Width);
    mCamera->setNearDistance(kNearDistance);
    mCamera->setFarDistance(kFarDistance);

    std::shared_ptr<zopGraphics::cNode> const slice = mSliceVisualization->getNode(0);
    slice->setHitInfo(static_cast<int64_t>(axis), kSceneObjectPlane, 0);
    slice->setHitTester(mHitValidator);
    mHitValidator->setSliceVisualization(mSliceVisualization);
    auto sliceGroup = std::make_shared<zopGraphics::cSeparator>();
    sliceGroup->addNode(slice);
    mRootNode->addNode(sliceGroup);
    mRootNode->addNode(mPinsNode);
    mRootNode->addNode(mAxesNode);
    zopGraphics::claimForMainThread(mRootNode.get());
    buildAxes();
    buildFrame();

    // A 1x1 placeholder, so that the colour texture has an image from the start. updateSliceImages
    // and convertGreyImage write into the image the texture already holds and do not create one.
    mSliceVisualization->getColorImageTexture()->setImage(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
    mSliceVisualization->mTransformChangedEvent.connect(this, [this](zopGraphics::cSliceVisualization*)
                                                        { requestRedraw(false); });
    setAxisState(0, kDragNone);
    setAxisState(1, kDragNone);
}

cCrossSectionScene::~cCrossSectionScene()
{
    // Passing null disconnects the dataset events, whose handlers capture this, and destroys the
    // generators.
    cCrossSectionScene::setDataset(nullptr);
    mSliceVisualization->mTransformChangedEvent.disconnect(this);
    removeAllTextRegions();
    // The validator hangs on the slice node and holds the slice: let go of the loop.
    mHitValidator->setSliceVisualization(nullptr);
}

zopCore::cString cCrossSectionScene::getAxisName(uint32_t axis)
{
    // The order matches the axis numbers in getAxisOrientation and getAxisNormal. An axis above 2
    // gives an empty name.
    static char const* const kNames[] = {"sagittal", "coronal", "transverse"};
    return axis < 3 ? zopCore::cString(kNames[axis]) : zopCore::cString();
}

void cCrossSectionScene::requestRedraw(bool regenerating)
{
    // The flag is true from restartGenerators and updateSliceTransform, which give the generators
    // new work, and false where the scene just has to be drawn again.
    getPinsChangedEvent().fire(regenerating);
}

// Pins

void cCrossSectionScene::updatePinsForPlanes()
{
    if (mDataset && getPinManager())
        updateVisiblePinVisibilityForPlane(*mDataset, mAxis, true);
}

void cCrossSectionScene::addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet)
{
    if (!pinSet)
        return;
    // The set looks up its node by scene. weak_from_this is empty until a shared_ptr owns the
    // scene, so pin sets cannot be added from the constructor.
    if (std::shared_ptr<zopGraphics::cSeparator> const node = pinSet->getPinSetNode(weak_from_this()))
        mPinsNode->addNode(node);
    updatePinsForPlanes();
}

void cCrossSectionScene::removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet)
{
    if (!pinSet)
        return;
    if (std::shared_ptr<zopGraphics::cSeparator> const node = pinSet->getPinSetNode(weak_from_this()))
        mPinsNode->removeNode(node.get());
}

// Dataset and generators

void cCrossSectionScene::disconnectDataset()
{
    // Has to undo each connection made in connectDataset, and to run while mDataset still points
    // at the dataset being left.
    mDataset->getCrossSectionEvent().disconnect(this);
    mDataset->getViewWidthEvent().disconnect(this);
    mDataset->getWindowLevel().getChangeEvent().disconnect(this);
    mDataset->getWindowWidth().getChangeEvent().disconnect(this);
}

void cCrossSectionScene::connectDataset()
{
    mDataset->getCrossSectionEvent().connect(
        this, [this](RigidTransform const& current, RigidTransform const& previous)
        { onCrossSectionTransformChanged(current, previous); });
    mDataset->getViewWidthEvent().connect(this, [this](float width, float previous)
                                          { onViewWidthChanged(width, previous); });
    mDataset->getWindowLevel().getChangeEvent().connect(this, [this](int16_t value, int16_t previous)
                                                        { onWindowChanged(value, previous); });
    mDataset->getWindowWidth().getChangeEvent().connect(this, [this](int16_t value, int16_t previous)
                                                        { onWindowChanged(value, previous); });
}

void cCrossSectionScene::setDataset(std::shared_ptr<cVolumeAppDataset> dataset)
{
    if (dataset == mDataset)
        return;
    // Read before the generators are reset, because areGeneratorsEnabled answers false once the
    // colour generator is gone.
    bool const wereEnabled = areGeneratorsEnabled();
    if (mDataset)
    {
        disconnectDataset();
        mColorGenerator.reset();
        mMaskGenerator.reset();
        mGreyImage.reset();
    }
    mDataset = std::move(dataset);
    if (!mDataset)
    {
        // Remembers the enabled state across a gap without a dataset: enabled, then null, then a
        // new dataset turns the new generators on again if the viewport is known.
        if (wereEnabled)
            mReenableGenerators = true;
        return;
    }
    connectDataset();
    createSliceImageGenerators();
    for (auto* generator : {mColorGenerator.get(), mMaskGenerator.get()})
        if (generator)
            generator->getImageEvent().connect(this,
                                               [this](zopImaging::cSliceImageGenerator*,
                                                      zopImaging::cImage const&,
                                                      zopMath::TransformT<float> const&, bool)
                                               {
                                                   // The image passed to the event is ignored. The
                                                   // handler just asks for a redraw on the main thread,
                                                   // and updateSliceImages later takes the image from
                                                   // the generator.
                                                   firePinsChangedOnMainThread(false);
                                                   notifyChangedOnMainThread(mRootNode);
                                               });
    // Without a viewport the slice image size would be 0 by 0. In that case setViewportSize does
    // the sizing and placing once the first size arrives.
    if (mViewportWidth != 0)
    {
        updateGeneratorOutputs();
        updateSliceTransform();
        layout();
        updateSampleSpacing();
        if (wereEnabled || mReenableGenerators)
            setGeneratorsEnabled(true);
    }
    mReenableGenerators = false;
    updatePinsForPlanes();
}

std::shared_ptr<zopImaging::c3DImage> cCrossSectionScene::currentColorVolume() const
{
    return mDataset ? mDataset->getColorVolume(mColorVolumeIndex) : nullptr;
}

void cCrossSectionScene::createSliceImageGenerators()
{
    mColorGenerator.reset();
    mMaskGenerator.reset();
    mGreyImage.reset();
    // A colour volume index past the dataset's volumes gives no generators
    // rather than generators over no volume; the placeholder slice stays.
    std::shared_ptr<zopImaging::c3DImage> const colorVolume = currentColorVolume();
    if (!colorVolume)
        return;
    mColorGenerator = std::make_unique<zopImaging::cCoordinatedSliceImageGenerator>(
        colorVolume, 0, kColorKind, kColorPartitions, true, "Color-" + getAxisName(mAxis));
    // Sets the model transform and decides between the grey and the colour path, so it has to run
    // before updateGeneratorOutputs picks the output format.
    updateColorVolume();
    // The mask is optional. mMaskGenerator stays null without one, and the code that uses it tests
    // for that.
    if (std::shared_ptr<zopImaging::c3DImage> const mask = mDataset->getMaskVolume())
    {
        mMaskGenerator = std::make_unique<zopImaging::cCoordinatedSliceImageGenerator>(
            mask, 0, kMaskKind, kMaskPartitions, true, "Mask-" + getAxisName(mAxis));
        mMaskGenerator->setModelTransform(mDataset->getTransform());
    }
}

void cCrossSectionScene::updateColorVolume()
{
    std::shared_ptr<zopImaging::c3DImage> const volume = currentColorVolume();
    mGreyImage.reset();
    if (!mColorGenerator || !volume)
        return;
    mColorGenerator->setVolume(volume, kColorPartitions);
    mColorGenerator->setModelTransform(mDataset->getColorVolumeTransform(mColorVolumeIndex));
    // Two-byte voxels are sliced as 16-bit grey and windowed into the colour texture afterwards. A
    // non-null mGreyImage is the sign of this path everywhere else; its size of 0 by 0 means that
    // no slice has been taken yet.
    if (volume->getBytesPerVoxel() == 2)
        mGreyImage =
            std::make_unique<zopImaging::cImage>(zopImaging::cImage::kTopDown, zopImaging::cImage::Size{0, 0},
                                                 zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
}

void cCrossSectionScene::setColorVolumeIndex(uint64_t index)
{
    if (index == mColorVolumeIndex)
        return;
    // With no dataset any index is stored, and it is looked up when the generators are created.
    if (mDataset && index >= mDataset->getColorVolumeCount())
        return;
    mColorVolumeIndex = index;
    if (!mColorGenerator)
        return;
    updateColorVolume();
    restartGenerators();
}

void cCrossSectionScene::setGeneratorsEnabled(bool enabled)
{
    // The colour generator stands for both: createSliceImageGenerators makes a mask generator only
    // after it has made a colour one.
    if (!mColorGenerator)
        return;
    mColorGenerator->setEnabled(enabled);
    if (mMaskGenerator)
        mMaskGenerator->setEnabled(enabled);
}

bool cCrossSectionScene::areGeneratorsEnabled() const
{
    return mColorGenerator && mColorGenerator->isEnabled();
}

void cCrossSectionScene::restartGenerators()
{
    for (auto* generator : {mColorGenerator.get(), mMaskGenerator.get()})
        if (generator)
        {
            // Work already running is cancelled before a new pass is requested, so that a pass
            // begun with the previous volume is not carried on.
            generator->cancelGeneration();
            generator->regenerate(false);
        }
    requestRedraw(true);
}

void cCrossSectionScene::setViewportSize(uint32_t width, uint32_t height, float pixelRatio)
{
    // A size that arrives before the dataset is dropped and has to be sent again. As zero sizes
    // are refused too, a non-zero mViewportWidth tells the other methods that the viewport is
    // known.
    if (!zopCore::cSystem::isMainThread() || width == 0 || height == 0 || !mDataset)
        return;
    uint32_t const oldWidth = mViewportWidth;
    mViewportWidth = width;
    mViewportHeight = height;
    mPixelRatio = pixelRatio;
    layout();
    updateGeneratorOutputs();
    // Needed for the first size only, since updateSliceTransform returns early while the width is
    // 0. The section's scale comes from the view width, so later resizes leave the plane as it is.
    if (oldWidth == 0)
        updateSliceTransform();
}

std::pair<uint32_t, uint32_t> cCrossSectionScene::getSliceImageSize() const
{
    double const w = mViewportWidth;
    double const h = mViewportHeight;
    // The side of the square is the viewport's diagonal in pixels, so the slice still covers the
    // viewport when the view is rolled about its centre. A viewport of 300 by 400 at a pixel ratio
    // of 2 gives 1000 by 1000.
    auto const n = static_cast<uint32_t>(std::ceil(std::sqrt(w * w + h * h) * mPixelRatio));
    return {n, n};
}

void cCrossSectionScene::updateGeneratorOutputs()
{
    auto const [n, m] = getSliceImageSize();
    zopImaging::cImage::Size const size{n, m};
    if (mColorGenerator)
    {
        // The format has to suit the image that updateSliceImages passes to takeImage: one 16-bit
        // channel for mGreyImage, four 8-bit channels for the texture's own image.
        if (mGreyImage)
            mColorGenerator->setImageSize(size, 1, zopImaging::kComponentUInt16, true);
        else
            mColorGenerator->setImageSize(size, 4, zopImaging::kComponentUInt8, true);
        mColorGenerator->setPixelSize(mWorldUnitsPerPixel);
    }
    if (mMaskGenerator)
    {
        mMaskGenerator->setPixelSize(mWorldUnitsPerPixel);
        mMaskGenerator->setImageSize(size, 1, zopImaging::kComponentUInt16, true);
    }
}

void cCrossSectionScene::updateSampleSpacing()
{
    // Changes the sampling distance and leaves the image size alone. Both callers run layout
    // first.
    for (auto* generator : {mColorGenerator.get(), mMaskGenerator.get()})
        if (generator)
            generator->setPixelSize(mWorldUnitsPerPixel);
}

zopMath::TransformT<float> cCrossSectionScene::getSectionTransform() const
{
    zopMath::TransformT<float> transform;
    if (!mDataset)
        return transform;
    transform.setTranslation(mDataset->getCrossSectionTransform().getTranslation());
    transform.setRotation(getSectionRotation());
    auto const [sx, sy] = getSliceImageSize();
    // With no viewport the scale keeps its default, and the divisions by sx below are not reached.
    if (sx == 0)
        return transform;
    float const width = mDataset->getViewWidth();
    // The image is square, so x and y both come out as the view width: 250 with sx and sy at 1000
    // gives {250, 250, 1}.
    Vec3 const scale{width * float(sx) / float(sx), width * float(sy) / float(sx), 1.0f};
    Vec3 const& current = transform.getScaleFactor();
    float const eps = zopMath::TransformT<float>::kScaleEpsilon;
    if (std::fabs(current.x - scale.x) > eps || std::fabs(current.y - scale.y) > eps ||
        std::fabs(current.z - scale.z) > eps)
        transform.setScaleFactor(scale);
    return transform;
}

void cCrossSectionScene::updateSliceTransform()
{
    if (mViewportWidth == 0)
        return;
    // A finished image may still be waiting to be taken, so a redraw is requested before the plane
    // moves on.
    if ((mColorGenerator && mColorGenerator->isImageReady()) ||
        (mMaskGenerator && mMaskGenerator->isImageReady()))
        requestRedraw(true);
    zopMath::TransformT<float> const section = getSectionTransform();
    // Both generators get the same plane, which keeps the labels in register with the colour
    // slice.
    for (auto* generator : {mColorGenerator.get(), mMaskGenerator.get()})
        if (generator)
            generator->setPlaneTransform(section);
}

void cCrossSectionScene::convertGreyImage()
{
    // Needs mGreyImage and mDataset. A non-null mGreyImage implies a dataset, because setDataset
    // drops the grey image together with the old dataset, so callers need to test just the image.
    std::shared_ptr<zopImaging::cImage> const target =
        mSliceVisualization->getColorImageTexture()->getImage();
    // Stays 0 if there is no volume. Two bytes are enough for getEmptyVoxel to write to, since
    // this path is taken for two-byte voxels only.
    int16_t empty = 0;
    if (std::shared_ptr<zopImaging::c3DImage> const volume = currentColorVolume())
        volume->getEmptyVoxel(&empty);
    zopImaging::applyWindowLevel(*mGreyImage, *target, mDataset->getWindowLevel().getValue(),
                                 mDataset->getWindowWidth().getValue(), empty);
    target->clearTransparency();
    // The pixels were replaced inside the same image object, so the change has to be flagged.
    target->setModified(true);
}

void cCrossSectionScene::updateSliceImages()
{
    if (!mColorGenerator)
        return;
    // If an image is ready, its generator gets a short wait to finish and counts as busy only when
    // that runs out. If none is ready there is no waiting, just a check whether a pass is running.
    auto const busy = [](zopImaging::cCoordinatedSliceImageGenerator& generator, bool ready, long ticks)
    { return ready ? !generator.waitForCompletion(ticks) : generator.isGenerating(); };
    bool const colorReady = mColorGenerator->isImageReady();
    bool const colorBusy = busy(*mColorGenerator, colorReady, kColorWaitTicks);
    bool const maskReady = mMaskGenerator && mMaskGenerator->isImageReady();
    bool const maskBusy = mMaskGenerator && busy(*mMaskGenerator, maskReady, kMaskWaitTicks);
    // Neither image is taken while either generator is busy, so colour and labels change in the
    // same frame. The next prepareForRender tries again.
    if (mWaitForBothImages && (colorBusy || maskBusy))
        return;
    if (maskReady)
    {
        std::shared_ptr<zopImaging::cImage> const mask =
            mSliceVisualization->getMaskImageTexture()->getImage();
        // The mask's placement is not used: the slice has a single transform, and that one comes
        // from the colour image.
        zopMath::TransformT<float> unused;
        mMaskGenerator->takeImage(*mask, unused);
        mask->setModified(true);
    }
    if (colorReady)
    {
        std::shared_ptr<zopImaging::cImage> const image =
            mSliceVisualization->getColorImageTexture()->getImage();
        zopMath::TransformT<float> placement;
        if (mGreyImage)
        {
            mColorGenerator->takeImage(*mGreyImage, placement);
            convertGreyImage();
        }
        else
        {
            mColorGenerator->takeImage(*image, placement);
            image->clearTransparency();
            image->setModified(true);
        }
        // Uses the placement delivered with this image, not the current section, which may have
        // moved since the image was cut.
        mSliceVisualization->setTransform(placement);
    }
    // Follow-up work is scheduled after the images have been taken, and only for a generator that
    // is not busy.
    if (mMaskGenerator && !maskBusy)
        mMaskGenerator->scheduleFollowUp();
    if (!colorBusy)
        mColorGenerator->scheduleFollowUp();
}

void cCrossSectionScene::onWindowChanged(int16_t, int16_t)
{
    // Without a grey image, or before its first slice has arrived, there is nothing to convert.
    // Otherwise the kept 16-bit slice is windowed again with no work for the generators.
    if (!mGreyImage || mGreyImage->getWidth() == 0 || mGreyImage->getHeight() == 0)
        return;
    convertGreyImage();
    requestRedraw(false);
}

void cCrossSectionScene::onCrossSectionTransformChanged(RigidTransform const&, RigidTransform const&)
{
    updateSliceTransform();
    updatePinsForPlanes();
}

void cCrossSectionScene::onViewWidthChanged(float, float)
{
    if (mViewportWidth == 0)
        return;
    layout();
    requestRedraw(false);
    updateSampleSpacing();
}

void cCrossSectionScene::prepareForRender()
{
    updateSliceImages();
    updateCamera();
}

void cCrossSectionScene::resetView()
{
    setViewRotationAndOffset({0, 0}, 0);
}

void cCrossSectionScene::setCamera(std::shared_ptr<zopGraphics::cCamera> camera)
{
    // Null is accepted: updateCamera, viewToSection and getObjectIdAt each test for it.
    mCamera = std::move(camera);
}

// Camera and section geometry

cCrossSectionScene::Quaternion cCrossSectionScene::getAxisOrientation() const
{
    if (!mDataset)
        return {};
    switch (mAxis)
    {
    case 0:
        return mDataset->getSagittalOrientation();
    case 1:
        return mDataset->getCoronalOrientation();
    case 2:
        return mDataset->getTransverseOrientation();
    default:
        return {};
    }
}

Vec3 cCrossSectionScene::getAxisNormal() const
{
    switch (mAxis)
    {
    case 0:
        return {1, 0, 0};
    case 1:
        return {0, 1, 0};
    case 2:
        return {0, 0, 1};
    default:
        return {0, 0, 0};
    }
}

cCrossSectionScene::Quaternion cCrossSectionScene::getSectionRotation() const
{
    if (!mDataset)
        return {};
    // The axis orientation stands on the right, so it applies first and the rotation of the whole
    // cross section then turns the result.
    return mDataset->getCrossSectionTransform().getRotation() * getAxisOrientation();
}

void cCrossSectionScene::updateCamera()
{
    if (!mCamera)
        return;
    zopMath::TransformT<float> const section = getSectionTransform();
    float const w = float(mViewportWidth) * mWorldUnitsPerPoint;
    // The axes follow the section itself; pan and roll are applied to the camera alone.
    mAxesTransform->setTranslation(section.getTranslation());
    mAxesTransform->setRotation(section.getRotation());
    // The distance at which a perspective camera with this view angle, in radians, would see
    // exactly the width w. For w of 200 and an angle of 90 degrees, d is 100 / tan(45 degrees) =
    // 100.
    float const d = (w / 2) / std::tan(mCamera->getPerspectiveViewAngle() / 2);
    mCamera->setOrientation(section.getRotation());
    mCamera->setPosition(section.getTranslation() + section.getRotation().rotateVector({0, 0, 1}) * d);
    // The pan happens while the camera still has the unrolled section orientation, so the offset
    // counts along the section's axes. Rolling first would turn the pan direction with the view.
    mCamera->translate({-mViewOffset.x, -mViewOffset.y, 0}, zopGraphics::cCamera::kLocalFrame);
    // A rotation by -mViewAngle about the viewing axis, written with half angles in x, y, z, w
    // order. viewToSection has to use the same angle and sign.
    Quaternion const roll{0, 0, std::sin(-mViewAngle / 2), std::cos(-mViewAngle / 2)};
    mCamera->setOrientation(section.getRotation() * roll);
    mCamera->setFocalDistance(d);
    mCamera->setOrthographicViewSize(w);
}

void cCrossSectionScene::setViewRotationAndOffset(Vec2 const& offset, float angle)
{
    // The angle is compared exactly, the offset within a tolerance. Small offset steps are dropped
    // without being stored, so they still add up against the last accepted offset.
    if (angle == mViewAngle && std::fabs(offset.x - mViewOffset.x) <= kViewOffsetTolerance &&
        std::fabs(offset.y - mViewOffset.y) <= kViewOffsetTolerance)
        return;
    float const oldAngle = mViewAngle;
    Vec2 const oldOffset = mViewOffset;
    mViewAngle = angle;
    mViewOffset = offset;
    // Fired after the new values are stored and before the dataset test, so listeners are told
    // even when there is no dataset to draw.
    mViewChangedEvent.fire(angle, offset, oldAngle, oldOffset);
    mAccumulatedRotation = 0;
    if (!mDataset)
        return;
    updateCamera();
    layoutAxes();
    requestRedraw(false);
}

Vec2 cCrossSectionScene::viewToSection(Vec2 const& point) const
{
    // Measured from the viewport centre, where the camera looks, then flipped to the camera's axis
    // directions.
    float dx = point.x - float(mViewportWidth) / 2;
    float dy = point.y - float(mViewportHeight) / 2;
    if (mCamera && mCamera->isXAxisMirrored())
        dx = -dx;
    if (mCamera && mCamera->isYAxisUp())
        dy = -dy;
    float const c = std::cos(mViewAngle);
    float const s = std::sin(mViewAngle);
    float const m = mWorldUnitsPerPoint;
    // Turns the camera's axes back into section axes, scales to world units, and removes the pan,
    // which put the camera at minus the offset. A point 100 to the right of the centre, at 0.5
    // units per point and no offset, gives {50, 0} at angle 0 and {0, -50} at 90 degrees.
    return {(c * dx + s * dy) * m - mViewOffset.x, (c * dy - s * dx) * m - mViewOffset.y};
}

Vec3 cCrossSectionScene::viewToWorld(Vec2 const& point) const
{
    Vec2 const s = viewToSection(point);
    Vec3 const translation = mDataset ? mDataset->getCrossSectionTransform().getTranslation() : Vec3{0, 0, 0};
    // The point lies on the section plane, hence z of 0. With no dataset the default rotation and
    // a zero translation are used.
    return getSectionRotation().rotateVector({s.x, s.y, 0}) + translation;
}

uint16_t cCrossSectionScene::getObjectIdAt(Vec2 const& point) const
{
    // A result of 0 means no object: no camera, a ray that misses the slice, or a pixel without a
    // label.
    if (!mCamera)
        return 0;
    Vec3 origin;
    Vec3 const direction =
        mCamera->getPickRay(static_cast<int>(point.x), static_cast<int>(point.y),
                            {static_cast<int>(mViewportWidth), static_cast<int>(mViewportHeight)}, origin,
                            zopGraphics::cCamera::kParentFrame);
    float t = 0;
    zopMath::Vector2<uint32_t> pixel;
    if (!mSliceVisualization->hitTestSlice(origin, origin + direction, t, pixel))
        return 0;
    return mSliceVisualization->getMaskValue(pixel);
}

int32_t cCrossSectionScene::getSliceNumber(zopImaging::c3DImage const& volume,
                                           RigidTransform const& transform, Vec3 const& spacing) const
{
    Quaternion const& rotation = transform.getRotation();
    // If x and y both keep their direction, so does z, and two tests are enough. A rotated section
    // cuts across slices and has no single number, so it returns -1.
    bool const aligned = rotation.rotateVector({1, 0, 0}).dot({1, 0, 0}) > kAxisAlignedCosine &&
                         rotation.rotateVector({0, 1, 0}).dot({0, 1, 0}) > kAxisAlignedCosine;
    if (!aligned || mAxis > 2)
        return -1;
    Vec3 const& size = volume.getVoxelSize();
    Vec3 const& t = transform.getTranslation();
    // Rescales from the given spacing to the volume's own voxel size before the voxel lookup. A
    // translation of 30 at a spacing of 1.5 and a voxel size of 1 becomes 20.
    Vec3 const p{t.x * size.x / spacing.x, t.y * size.y / spacing.y, t.z * size.z / spacing.z};
    auto const voxel = zopImaging::c3DImage::roundToVoxel(volume.worldToVoxel(p));
    int32_t const slice = voxel[static_cast<int>(mAxis)];
    // Positions before the first slice give 0, which keeps -1 for the case without a slice number.
    return slice > 0 ? slice : 0;
}

// Text regions

void cCrossSectionScene::addTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region)
{
    if (!region)
        return;
    // The handler captures this and the region is shared, so both removal methods disconnect
    // before they let go of a region.
    region->mChangedEvent.connect(this, [this]() { requestRedraw(false); });
    mTextRegions.push_back(std::move(region));
}

void cCrossSectionScene::removeTextRegion(std::shared_ptr<zopGraphics::cTextRegion> const& region)
{
    // Regions are matched by pointer, and one that was not added is ignored.
    auto const found = std::find(mTextRegions.begin(), mTextRegions.end(), region);
    if (found == mTextRegions.end())
        return;
    (*found)->mChangedEvent.disconnect(this);
    mTextRegions.erase(found);
}

void cCrossSectionScene::removeAllTextRegions()
{
    for (auto const& region : mTextRegions)
        region->mChangedEvent.disconnect(this);
    mTextRegions.clear();
}

} // namespace zopVolumeApp
