// The axis lines, the frame and the pointer interaction of the cross-section scene.

#include "geometry/Distances.h"
#include "geometry/Planar.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "imaging/c3DImage.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>

namespace zopVolumeApp
{

namespace
{

using Vec2 = cCrossSectionScene::Vec2;
using Vec3 = cCrossSectionScene::Vec3;
using Color = cCrossSectionScene::Color;

// Line parts lie this far in front of the slice.
constexpr float kLineDepth = 0.5f;
constexpr float kActiveIntensity = 0.7f;
constexpr float kActiveTransparency = 0.01f;
// Pointers this close to the crossing point (in points) never hit a line body.
constexpr float kCrossingClearance = 50.0f;
// In points. With the default hit radius of 1, line bodies still react within 5 points, while
// handles use the plain radius.
constexpr float kMinimumHitTolerance = 5.0f;

// The edge and free drag modes count as rest here, just like kDragNone, so only a handle or line
// hit highlights a line.
bool isActiveState(int32_t state)
{
    return state == kDragHandle || state == kDragLine;
}

// Each line takes the frame colour of the view whose plane it marks.
Color lineColor(uint32_t sceneAxis, uint32_t line, float v)
{
    static Color const kColors[3][2] = {
        {{0, 0, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}};
    if (sceneAxis > 2 || line > 1)
        return {0, 0, 0};
    Color const& c = kColors[sceneAxis][line];
    return {c.red * v, c.green * v, c.blue * v};
}

Color frameColor(uint32_t sceneAxis)
{
    static Color const kColors[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return sceneAxis < 3 ? kColors[sceneAxis] : Color{0, 0, 0};
}

// The translation has to precede the rectangle it moves. The group of its own confines it to that
// rectangle, since layoutAxes computes each position from the crossing point and not from the part
// before.
std::shared_ptr<zopGraphics::cSeparator> placed(std::shared_ptr<zopGraphics::cTranslation> const& translation,
                                                std::shared_ptr<zopGraphics::cRectangle> const& rectangle)
{
    auto group = std::make_shared<zopGraphics::cSeparator>();
    group->addNode(translation);
    group->addNode(rectangle);
    return group;
}

void setVector(zopGraphics::cTranslation& translation, Vec3 const& v)
{
    translation.x = v.x;
    translation.y = v.y;
    translation.z = v.z;
}

} // namespace

void cCrossSectionScene::buildAxes()
{
    auto option = std::make_shared<zopGraphics::cRenderOption>();
    option->setDepthFunction(zopGraphics::cRenderOption::kDepthAlways);
    mAxesNode->addNode(option);
    mAxesNode->addNode(mAxesTransform);
    for (uint32_t line = 0; line < 2; ++line)
    {
        sAxisLine& parts = mAxisLines[line];
        // Both ends of the line share this one rectangle, so a single size change in layout
        // resizes both handles; only their translations differ.
        parts.mHandle = std::make_shared<zopGraphics::cRectangle>();
        for (size_t side = 0; side < 2; ++side)
        {
            parts.mHandleTranslations[side] = std::make_shared<zopGraphics::cTranslation>();
            parts.mSegmentTranslations[side] = std::make_shared<zopGraphics::cTranslation>();
            parts.mSegments[side] = std::make_shared<zopGraphics::cRectangle>();
        }
        mAxisMaterials[line] = std::make_shared<zopGraphics::cMaterial>();
        // Placed ahead of this line's parts, so the material colours them and setAxisState can
        // highlight one line without the other.
        mAxesNode->addNode(mAxisMaterials[line]);
        // Line 0 lists side 1 first, line 1 side 2 first.
        size_t const first = line == 0 ? 0 : 1;
        for (size_t side : {first, 1 - first})
        {
            mAxesNode->addNode(placed(parts.mHandleTranslations[side], parts.mHandle));
            mAxesNode->addNode(placed(parts.mSegmentTranslations[side], parts.mSegments[side]));
        }
    }
}

void cCrossSectionScene::buildFrame()
{
    auto option = std::make_shared<zopGraphics::cRenderOption>();
    option->setDepthFunction(zopGraphics::cRenderOption::kDepthAlways);
    mFrameNode->addNode(option);
    mFrameNode->addNode(mFrameGroup);
    mFrameMaterial->setColor(frameColor(mAxis));
    mFrameGroup->addNode(mFrameMaterial);
    for (size_t bar = 0; bar < 4; ++bar)
    {
        mFrameTranslations[bar] = std::make_shared<zopGraphics::cTranslation>();
        mFrameBars[bar] = std::make_shared<zopGraphics::cRectangle>();
        mFrameTranslations[bar]->addNode(mFrameBars[bar]);
        mFrameGroup->addNode(mFrameTranslations[bar]);
    }
    setFrameHighlighted(false);
}

// Colours

void cCrossSectionScene::setAxisState(uint32_t line, int32_t state)
{
    // Also ignores 2, the index that stands for no line. Only the material changes below;
    // setAxisColorFactors and resetActionState request the redraw themselves.
    if (line > 1)
        return;
    bool const active = isActiveState(state);
    float const v = active ? kActiveIntensity : mAxisIntensity;
    Color color = lineColor(mAxis, line, v);
    zopGraphics::cMaterial& material = *mAxisMaterials[line];
    if (active)
    {
        material.setColor(color);
        material.setTransparency(kActiveTransparency);
        return;
    }
    color = {color.red * mAxisIntensity, color.green * mAxisIntensity, color.blue * mAxisIntensity};
    material.setColor(color);
    material.setTransparency(mAxisTransparency);
}

void cCrossSectionScene::applyBackgroundColor(Color const& color)
{
    // The lookup compares the float components exactly, so a colour that differs slightly from a
    // table entry finds nothing and the present factors stay.
    auto const found = mAxisColorTable.find(color);
    if (found != mAxisColorTable.end())
        setAxisColorFactors(found->second.first, found->second.second);
}

void cCrossSectionScene::setAxisColorFactors(float intensity, float transparency)
{
    mAxisIntensity = intensity;
    mAxisTransparency = transparency;
    // Both lines go back to their rest look, because the factors apply only there. A line
    // highlighted under the pointer loses its highlight until the next updateActionState that hits
    // it.
    setAxisState(0, kDragNone);
    setAxisState(1, kDragNone);
    requestRedraw(false);
}

void cCrossSectionScene::setAxisStyle(uint32_t lineWidth, uint32_t thickLineWidth, uint32_t handleLength,
                                      uint32_t frameWidth, uint32_t hitRadius)
{
    auto const keepOrSet = [](uint32_t& setting, uint32_t value)
    {
        if (value != 0)
            setting = value;
    };
    keepOrSet(mLineWidth, lineWidth);
    keepOrSet(mThickLineWidth, thickLineWidth);
    keepOrSet(mHandleLength, handleLength);
    keepOrSet(mFrameWidth, frameWidth);
    // hitTestAxes reads this setting directly, so a new radius counts from the next hit test,
    // whereas the drawn sizes wait for a layout.
    keepOrSet(mHitRadius, hitRadius);
    requestRedraw(false);
}

bool cCrossSectionScene::isAxesVisible() const
{
    return mAxesNode->isEnabled();
}

void cCrossSectionScene::setAxesVisible(bool visible)
{
    // An unchanged state costs no redraw. hitTestAxes checks the same flag, so hidden axes can't
    // be grabbed either.
    if (visible == mAxesNode->isEnabled())
        return;
    mAxesNode->setEnabled(visible);
    requestRedraw(false);
}

void cCrossSectionScene::setFrameHighlighted(bool highlighted)
{
    mFrameMaterial->setTransparency(highlighted ? 0.0f : 0.5f);
    requestRedraw(false);
}

void cCrossSectionScene::setFrameVisible(bool visible)
{
    // Switches only the group below mFrameNode and requests no redraw, so the change shows when
    // the view next draws.
    mFrameGroup->setEnabled(visible);
}

// Layout

void cCrossSectionScene::layout()
{
    // The width is a divisor below and the view width comes from the dataset, so without either
    // the previous layout stays.
    if (mViewportWidth == 0 || !mDataset)
        return;
    // A view width of 200 world units over 400 points gives 0.5 units per point; at a pixel ratio
    // of 2 that is 0.25 per pixel.
    mWorldUnitsPerPoint = mDataset->getViewWidth() / float(mViewportWidth);
    mWorldUnitsPerPixel = mWorldUnitsPerPoint / mPixelRatio;
    float const m = mWorldUnitsPerPoint;
    // With handles disabled the handle rectangles are still drawn, but only as thick as the line,
    // so they look like its ends.
    float const w = float(mHandlesEnabled ? mThickLineWidth : mLineWidth);
    float const length = float(mHandleLength);
    mAxisLines[0].mHandle->setHalfExtents({length * m / 2, w * m / 2});
    mAxisLines[1].mHandle->setHalfExtents({w * m / 2, length * m / 2});
    // Has to follow the scale and the handle sizes set above, since it reads both to place the
    // handles and fit the segments between them.
    layoutAxes();
    layoutFrame();
}

void cCrossSectionScene::layoutFrame()
{
    float const ratio = mPixelRatio;
    float const W = float(mViewportWidth) * ratio;
    float const H = float(mViewportHeight) * ratio;
    float const f = float(mFrameWidth) * 0.5f * ratio;
    // Everything here is in device pixels. The upright bars take the full height and the level
    // ones stop short of them, so the half-transparent corners aren't blended twice. With W = 800
    // and f = 4, a level bar runs from 8 to 792.
    Vec2 const halfExtents[4] = {{f, H / 2}, {W / 2 - 2 * f, f}, {f, H / 2}, {W / 2 - 2 * f, f}};
    Vec3 const positions[4] = {{f, H / 2, 0}, {W / 2, f, 0}, {W - f, H / 2, 0}, {W / 2, H - f, 0}};
    for (size_t bar = 0; bar < 4; ++bar)
    {
        mFrameBars[bar]->setHalfExtents(halfExtents[bar]);
        setVector(*mFrameTranslations[bar], positions[bar]);
    }
}

// Places the parts relative to the crossing point of the two lines, which is the origin here. The
// view offset and angle only decide where each line leaves the view, and so how far out its
// handles sit. Called alone after a drag, it relies on the scale and handle sizes of the last
// layout.
void cCrossSectionScene::layoutAxes()
{
    float const m = mWorldUnitsPerPoint;
    float const c = std::cos(mViewAngle);
    float const s = std::sin(mViewAngle);
    // u and v are the half edges of the view rectangle, turned into section axes by the view
    // angle. At angle 0 they are simply half the width along x and half the height along y.
    Vec2 const u = Vec2{c, -s} * (float(mViewportWidth) * m / 2);
    Vec2 const v = Vec2{s, c} * (float(mViewportHeight) * m / 2);
    float const gap = 2.0f * float(mLineWidth) * m;
    float const thickness = float(mLineWidth) * m / 2;
    for (uint32_t line = 0; line < 2; ++line)
    {
        sAxisLine& parts = mAxisLines[line];
        Vec2 const direction = line == 0 ? Vec2{1, 0} : Vec2{0, 1};
        Vec2 const handle = parts.mHandle->getHalfExtents();
        float const h = line == 0 ? handle.x : handle.y;
        float below = 0;
        float above = 0;
        // The results are signed distances from the crossing point to both view edges, and each
        // handle is pulled in by its half length to end at the edge. If the line misses the view,
        // the handles keep their last places and the segments are fitted to those.
        if (kwrGeometry::intersectLineRectangle(mViewOffset, direction, {0, 0}, u, v, below, above))
        {
            Vec2 const first = direction * (below + h);
            Vec2 const second = direction * (above - h);
            setVector(*parts.mHandleTranslations[0], {first.x, first.y, kLineDepth});
            setVector(*parts.mHandleTranslations[1], {second.x, second.y, kLineDepth});
        }
        float const h1 = line == 0 ? parts.mHandleTranslations[0]->x : parts.mHandleTranslations[0]->y;
        float const h2 = line == 0 ? parts.mHandleTranslations[1]->x : parts.mHandleTranslations[1]->y;
        // Each segment fills the space from the gap at the crossing to the inner end of its
        // handle. With an edge at -100, h = 7.5 and gap = 2, the handle centre is -92.5, half1 is
        // 41.5 and the centre is -43.5, so the segment runs from -85 to -2.
        float const half1 = (-h1 - h - gap) / 2;
        float const half2 = (h2 - h - gap) / 2;
        Vec2 const centre1 = direction * (-gap - half1);
        Vec2 const centre2 = direction * (gap + half2);
        setVector(*parts.mSegmentTranslations[0], {centre1.x, centre1.y, kLineDepth});
        setVector(*parts.mSegmentTranslations[1], {centre2.x, centre2.y, kLineDepth});
        parts.mSegments[0]->setHalfExtents(line == 0 ? Vec2{half1, thickness} : Vec2{thickness, half1});
        parts.mSegments[1]->setHalfExtents(line == 0 ? Vec2{half2, thickness} : Vec2{thickness, half2});
    }
    requestRedraw(false);
}

// Interaction

bool cCrossSectionScene::hitTestAxes(Vec2 const& point, uint32_t& line, int32_t& part) const
{
    if (!mAxesNode->isEnabled() || (!mLinesEnabled && !mHandlesEnabled))
        return false;
    // Testing in section coordinates puts the crossing point at the origin and the lines on the x
    // and y axes, whatever the view angle.
    Vec2 const s = viewToSection(point);
    float const m = mWorldUnitsPerPoint;
    float const r = float(mHitRadius) * m;
    float const tolerance = std::max(kMinimumHitTolerance, float(mHitRadius)) * m;
    // Handles are tested first, so they win where the tolerance of a line body overlaps them.
    if (mHandlesEnabled)
        for (uint32_t l = 0; l < 2; ++l)
        {
            Vec2 const half = mAxisLines[l].mHandle->getHalfExtents();
            for (auto const& translation : mAxisLines[l].mHandleTranslations)
            {
                Vec2 closest;
                float const d2 = kwrGeometry::closestPointInRectangle2D(s, {translation->x, translation->y},
                                                                        {half.x, 0}, {0, half.y}, closest);
                // The comparison is strict, so a radius of 0 would miss even points inside the
                // handle; setAxisStyle keeps the old radius when given 0.
                if (d2 < r * r)
                {
                    line = l;
                    part = kDragHandle;
                    return true;
                }
            }
        }
    if (!mLinesEnabled)
        return false;
    float const clearance = kCrossingClearance * m;
    if (std::fabs(s.x) < tolerance && std::fabs(s.y) > clearance)
    {
        line = 1;
        part = kDragLine;
        return true;
    }
    if (std::fabs(s.y) < tolerance && std::fabs(s.x) > clearance)
    {
        line = 0;
        part = kDragLine;
        return true;
    }
    return false;
}

bool cCrossSectionScene::isOverAxis(Vec2 const& point) const
{
    uint32_t line = 2;
    int32_t part = kDragNone;
    return hitTestAxes(point, line, part);
}

int32_t cCrossSectionScene::updateActionState(Vec2 const& point, bool begin)
{
    uint32_t line = 2;
    int32_t part = kDragNone;
    int32_t mode = kDragNone;
    bool const overLine = hitTestAxes(point, line, part);
    // Recorded for hovering as well as pressing, unlike the drag members below, which change only
    // when a press begins.
    mPointerLine = line;
    mPointerPart = part;
    if (!overLine)
    {
        float const width = float(mViewportWidth);
        float const height = float(mViewportHeight);
        // With the zone at 0.45, the outer 5 percent on each side counts as edge: in a view 400
        // points wide, x below 20 or above 380.
        bool const edge = std::fabs(point.x - width / 2) > mEdgeZone * width ||
                          std::fabs(point.y - height / 2) > mEdgeZone * height;
        setAxisState(0, kDragNone);
        setAxisState(1, kDragNone);
        // The edge takes precedence over the free action. With edge rotation off, the border acts
        // like the interior; with both off, no event fires and the mode stays kDragNone.
        if (mEdgeRotationEnabled && edge)
        {
            fireActionState(kActionOverEdge);
            mode = kDragEdge;
        }
        else if (mFreeActionEnabled)
        {
            fireActionState(kActionFree);
            mode = kDragFree;
        }
    }
    else
    {
        setAxisState(line, part);
        fireActionState(kActionOverAxis);
        // Works because hitTestAxes reports its part with the kDragHandle and kDragLine values.
        mode = part;
    }
    // A press fires a second event after the hover event above, so listeners get both in that
    // order. If nothing can be dragged, the previous drag members stay untouched.
    if (begin && mode != kDragNone)
    {
        mDragStart = viewToSection(point);
        mDragMode = mode;
        mDragAxis = line;
        if (mode == kDragHandle || mode == kDragLine)
            fireActionState(kActionAxisBegins);
        else if (mode == kDragEdge)
            fireActionState(kActionEdgeRotationBegins);
        else
            fireActionState(kActionFreeBegins);
    }
    return mode;
}

bool cCrossSectionScene::isLineUpright(uint32_t line) const
{
    // Line 1 runs along the section's y axis, which the view turns by its angle.
    bool const yUpright = std::fabs(std::cos(mViewAngle)) >= std::fabs(std::sin(mViewAngle));
    return line == 1 ? yUpright : !yUpright;
}

// Ends a drag: until the next press, manipulate pans and turns the whole section. The pointer line
// and part are left as the last updateActionState found them.
void cCrossSectionScene::resetActionState()
{
    mDragAxis = 2;
    mDragMode = kDragNone;
    setAxisState(0, kDragNone);
    setAxisState(1, kDragNone);
    requestRedraw(false);
}

void cCrossSectionScene::manipulate(Vec2 const& translation, float rotation, float scale, bool keepSection)
{
    if (!mDataset)
        return;
    bool const mirroredX = mCamera && mCamera->isXAxisMirrored();
    bool const yUp = mCamera && mCamera->isYAxisUp();
    float const c = std::cos(mViewAngle);
    float const s = std::sin(mViewAngle);
    if (translation.x != 0 || translation.y != 0)
    {
        Vec2 t = translation * mWorldUnitsPerPoint;
        if (mirroredX)
            t.x = -t.x;
        if (yUp)
            t.y = -t.y;
        // The picture follows the pointer, so the section moves the opposite way, with the step
        // turned into section axes. At view angle 0 a step of (2, 0) moves the section by (-2, 0);
        // at 90 degrees it moves it by (0, 2).
        if (mDragMode != kDragLine)
            moveSectionInPlane({-(t.x * c + t.y * s), -(t.y * c - t.x * s)});
        else
        {
            // The dragged line follows the pointer while the slice stays.
            Vec2 const along = mDragAxis == 0 ? Vec2{0, t.y} : Vec2{t.x, 0};
            Vec2 const previous = mViewOffset;
            mViewOffset = mViewOffset + along;
            // Steps of up to 0.001 world units per component still add to the offset but aren't
            // announced.
            if (std::fabs(along.x) > 0.001f || std::fabs(along.y) > 0.001f)
                mViewChangedEvent.fire(mViewAngle, mViewOffset, mViewAngle, previous);
            moveSectionInPlane(along);
            layoutAxes();
        }
    }
    if (rotation != 0)
    {
        // One mirrored axis reverses the sense of a turn; two cancel each other out.
        if (mirroredX != yUp)
            rotation = -rotation;
        // Tiny turns are collected rather than dropped. Three steps of 0.0002 radians reach
        // 0.0006, pass the threshold of 0.0005 and are applied as one turn.
        mAccumulatedRotation += rotation;
        if (std::fabs(mAccumulatedRotation) > kRotationThreshold)
        {
            float const r = mAccumulatedRotation;
            if (mDragMode == kDragHandle)
            {
                float const cr = std::cos(r);
                float const sr = std::sin(r);
                Vec2 const o = mViewOffset;
                float const previousAngle = mViewAngle;
                // Turns the offset by -r, in step with the angle below. For r of 90 degrees, (1,
                // 0) becomes (0, -1).
                mViewOffset = {o.x * cr + o.y * sr, o.y * cr - o.x * sr};
                mViewAngle -= r;
                mViewChangedEvent.fire(mViewAngle, mViewOffset, previousAngle, o);
                // An angle of 0 makes rotateSection return at once, so only the view's angle and
                // offset change. Listeners of the event above run before the section turns.
                rotateSection(keepSection && mEdgeRotationEnabled ? 0.0f : -r);
                layoutAxes();
            }
            else
                rotateSection(r);
            mAccumulatedRotation = 0;
        }
    }
    // Zooming in narrows the view: a factor of 2 takes a width of 200 to 100, and a width of 30
    // stops at the minimum of 20.
    if (scale != 1)
        mDataset->setViewWidth(
            std::clamp(mDataset->getViewWidth() / scale, kMinimumViewWidth, kMaximumViewWidth));
}

void cCrossSectionScene::moveSectionInPlane(Vec2 const& offset)
{
    if (!mDataset)
        return;
    // The offset is given in section axes, so it is rotated into the dataset's frame first. Its
    // zero z component keeps the move within the slice plane.
    mDataset->translateCrossSection(cDatasetTransforms::kDatasetFrame,
                                    getSectionRotation().rotateVector({offset.x, offset.y, 0}));
}

void cCrossSectionScene::rotateSection(float angle)
{
    if (!mDataset || angle == 0)
        return;
    Vec3 n = getAxisNormal();
    n.normalize();
    // A unit quaternion takes the sine and cosine of half the angle and needs a unit axis, hence
    // the normalizing above.
    Quaternion const q{n * std::sin(angle / 2), std::cos(angle / 2)};
    RigidTransform section = mDataset->getCrossSectionTransform();
    // Multiplying on the right applies the turn in the section's own frame, ahead of its present
    // rotation. The section's position is kept.
    section.setRotation(section.getRotation() * q);
    mDataset->setCrossSectionTransform(section);
}

void cCrossSectionScene::moveSlice(float delta, bool inWorldUnits)
{
    if (!mDataset)
        return;
    Vec3 s{1, 1, 1};
    // Turns delta into a count of voxels. If there is no colour volume, the factors stay 1 and
    // delta acts as world units.
    if (!inWorldUnits)
        if (std::shared_ptr<zopImaging::c3DImage> const volume = mDataset->getColorVolume(mColorVolumeIndex))
            s = volume->getVoxelSize();
    Vec3 const n = getAxisNormal();
    // A positive delta moves against the axis normal. With normal (0, 0, 1), a voxel depth of 2.5
    // and delta 2, the step is -5 along z.
    mDataset->translateCrossSection(0, Vec3{n.x * s.x, n.y * s.y, n.z * s.z} * -delta);
}

void cCrossSectionScene::adjustWindow(int32_t levelDelta, int32_t widthDelta)
{
    if (!mDataset || !mGreyImage || (levelDelta == 0 && widthDelta == 0))
        return;
    // The sums are clamped as 32-bit values before they are narrowed to 16 bits, so they can't
    // wrap: 32760 plus 20 gives 32767. The width stops at 1 and never becomes zero or negative.
    int32_t const level = std::clamp(mDataset->getWindowLevel().getValue() + levelDelta, -32768, 32767);
    int32_t const width = std::clamp(mDataset->getWindowWidth().getValue() + widthDelta, 1, 32767);
    mDataset->getWindowLevel().setValue(static_cast<int16_t>(level));
    mDataset->getWindowWidth().setValue(static_cast<int16_t>(width));
}

} // namespace zopVolumeApp
