/*
 * Keeps pin labels from covering each other by sliding each one along its own line away from its
 * pin's head. separatePinLabels projects the shown labels into view pixels, lets
 * separatedLabelDistances find a distance for each, and writes the results back as label offsets
 * in scene units. Placement is greedy: a label once placed stays put, and later ones move around
 * it. Labels whose picture is not ready are left out, and the return value asks for another pass.
 */
#include "app/views/PinLabelLayout.h"

#include "graphics/NodeTransforms.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cText.h"
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinScene.h"
#include "volumeapp/cPinSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Quoravex
{
namespace
{

using Vec3 = zopMath::Vector3<float>;

// Room left between two labels, in pixels.
constexpr float kGap = 2.0f;
// A label's own place: this far beyond its pin's head.
constexpr float kLabelClearance = 5.0f;
// How often a label moves on past the labels it covers.
constexpr int kMoves = 16;

// A label's rectangle in view pixels; y grows downwards, so mTop is the smaller value.
struct sBox
{
    float mLeft, mTop, mRight, mBottom;

    // True also when the boxes are merely closer than kGap. With a right edge at 100, a neighbour
    // starting at 101 overlaps and one starting at 102 does not.
    bool overlaps(sBox const& other) const
    {
        return mLeft < other.mRight + kGap && other.mLeft < mRight + kGap && mTop < other.mBottom + kGap &&
               other.mTop < mBottom + kGap;
    }
};

// The distance is in scene units; the step turns it into pixels.
sBox boxAt(sScreenLabel const& label, float distance)
{
    float const x = label.mHeadX + label.mStepX * distance;
    float const y = label.mHeadY + label.mStepY * distance;
    return {x - label.mHalfWidth, y - label.mHalfHeight, x + label.mHalfWidth, y + label.mHalfHeight};
}

// How much further from its head the label must go to leave the box behind
// (along its step, which is not zero).
float distancePast(sScreenLabel const& label, float distance, sBox const& box)
{
    float const x = label.mHeadX + label.mStepX * distance;
    float const y = label.mHeadY + label.mStepY * distance;
    // Leaving the box along one axis is enough, so the smallest of the distances counts. For
    // example, a centre at y 90 with half height 10 and step -2, under a box top of 80, has to
    // reach 80 - 2 - 10 = 68, which takes 22 / 2 = 11 units.
    float needed = std::numeric_limits<float>::max();
    if (label.mStepY < 0)
        needed = std::min(needed, (y - (box.mTop - kGap - label.mHalfHeight)) / -label.mStepY);
    if (label.mStepY > 0)
        needed = std::min(needed, ((box.mBottom + kGap + label.mHalfHeight) - y) / label.mStepY);
    if (label.mStepX < 0)
        needed = std::min(needed, (x - (box.mLeft - kGap - label.mHalfWidth)) / -label.mStepX);
    if (label.mStepX > 0)
        needed = std::min(needed, ((box.mRight + kGap + label.mHalfWidth) - x) / label.mStepX);
    // The small extra makes every move go forward and puts the label just beyond the gap, so
    // rounding does not leave it overlapping the same box.
    return std::max(needed, 0.0f) + 0.01f;
}

Vec3 rotated(zopMath::QuaternionT<float> const& rotation, Vec3 const& vector)
{
    return rotation.rotateVector(vector);
}

} // namespace

std::vector<float> separatedLabelDistances(std::vector<sScreenLabel> const& labels)
{
    std::vector<float> distances(labels.size());
    std::vector<size_t> order(labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The largest y, lowest on screen, comes first. The stable sort keeps labels at equal height
    // in their input order, so the same input gives the same layout.
    std::ranges::stable_sort(order, [&](size_t a, size_t b) { return labels[a].mHeadY > labels[b].mHeadY; });
    std::vector<sBox> placed;
    for (size_t index : order)
    {
        sScreenLabel const& label = labels[index];
        float distance = label.mDistance;
        // A zero step would leave distancePast without an axis to divide by, and no distance could
        // clear the label.
        bool const moves = label.mStepX != 0 || label.mStepY != 0;
        // Clearing one box can run into another, so the search starts over after each move. When
        // the moves run out, the label is placed where it stands, even if it still covers another.
        for (int move = 0; moves && move < kMoves; ++move)
        {
            sBox const box = boxAt(label, distance);
            auto const covered =
                std::ranges::find_if(placed, [&](sBox const& other) { return box.overlaps(other); });
            if (covered == placed.end())
                break;
            distance += distancePast(label, distance, *covered);
        }
        // Stored under the input index, not the placing order, so the caller can match distances
        // to its labels.
        distances[index] = distance;
        placed.push_back(boxAt(label, distance));
    }
    return distances;
}

bool separatePinLabels(zopVolumeApp::cPinManager const& manager,
                       std::vector<zopVolumeApp::PinSetType> const& types,
                       std::shared_ptr<zopVolumeApp::cPinScene> const& scene,
                       std::shared_ptr<zopGraphics::cNode> const& root, zopGraphics::cCamera const& camera,
                       zopGraphics::cCamera::Viewport const& viewport)
{
    if (viewport.width <= 0 || viewport.height <= 0)
        return false;
    auto const toCamera = camera.getTransform().inverse();
    auto const project = [&](Vec3 const& world)
    { return camera.projectToViewport(toCamera.transformPoint(world), viewport); };
    std::vector<std::shared_ptr<zopVolumeApp::cGraphicalPin>> pins;
    std::vector<sScreenLabel> labels;
    bool waiting = false;
    bool moved = false;
    auto const sets = manager.getPinSets(types);
    for (auto const& set : sets ? sets->getPinSets() : std::vector<std::shared_ptr<zopVolumeApp::cPinSet>>{})
    {
        auto const group = set->getPinSetNode(scene);
        auto const toWorld = group ? zopGraphics::getNodeTransform(root, group) : std::nullopt;
        // A set without a node for this scene, or whose node has no transform from the root, has
        // no place on screen.
        if (!toWorld)
            continue;
        for (auto const& pin : set->getPins())
        {
            auto const drawn = set->getGraphicalPin(pin, scene);
            auto const& label = drawn ? drawn->getLabelNode() : nullptr;
            if (!drawn || !drawn->isEnabled() || !label->isEnabled())
                continue;
            if (!label->isTextureCurrent())
            {
                // The label's size comes from its picture, so it cannot be laid out yet; the
                // caller is asked to try again next frame.
                waiting = true;
                continue;
            }
            auto const pixels = label->getTexturePixelSize();
            if (pixels.x == 0 || pixels.y == 0)
                continue;
            auto const& main = *drawn->getMainTransform();
            Vec3 const head = toWorld->transformPoint(drawn->getHeadPosition());
            // The label's upward direction in the world: its own rotation is applied first, then
            // the pin's, then that of the set.
            Vec3 const up = toWorld->getRotation().rotateVector(
                rotated(main.getRotation(), rotated(label->getTransform().getRotation(), {0, 1, 0})));
            Vec3 const headOnScreen = project(head);
            // Heads outside the depth range are not in view and must not push visible labels
            // aside.
            if (headOnScreen.z < 0 || headOnScreen.z > 1)
                continue;
            // The difference from the head's projection gives the pixels moved per scene unit,
            // measured at the head.
            Vec3 const stepOnScreen = project(head + up);
            // The size of a scene unit at the head's depth, along the camera's right.
            Vec3 const unitOnScreen = project(head + camera.getRightDirection());
            float const unit = std::hypot(unitOnScreen.x - headOnScreen.x, unitOnScreen.y - headOnScreen.y);
            float const height = float(pixels.y) * label->getSize().y;
            float const offset = drawn->getLabelOffset();
            sScreenLabel shown;
            shown.mHeadX = headOnScreen.x;
            shown.mHeadY = headOnScreen.y;
            // The sign of the offset tells which side of the head the label lies on; the layout
            // works with positive distances, so the sign goes into the step.
            float const sign = offset > 0 ? 1.0f : -1.0f;
            shown.mStepX = (stepOnScreen.x - headOnScreen.x) * sign;
            shown.mStepY = (stepOnScreen.y - headOnScreen.y) * sign;
            // Starts from the label's own place, not its current offset, so a label pushed out
            // earlier returns once there is room. With head radius 3 and height 10 the centre lies
            // at 3 + 5 + 5 = 13.
            shown.mDistance = drawn->getHeadRadius() + kLabelClearance + height / 2.0f;
            shown.mHalfWidth = float(pixels.x) * label->getSize().x * unit / 2.0f;
            shown.mHalfHeight = height * unit / 2.0f;
            labels.push_back(shown);
            pins.push_back(drawn);
        }
    }
    std::vector<float> const distances = separatedLabelDistances(labels);
    for (size_t i = 0; i < pins.size(); ++i)
    {
        // The layout measures to the label's centre, while the offset leaves out half the height:
        // a distance of 13 with height 10 becomes an offset of 8, on the side the label already
        // had.
        float const height =
            float(pins[i]->getLabelNode()->getTexturePixelSize().y) * pins[i]->getLabelNode()->getSize().y;
        float const offset = pins[i]->getLabelOffset();
        float const wanted = (offset > 0 ? 1.0f : -1.0f) * (distances[i] - height / 2.0f);
        // Differences within the tolerance are ignored; otherwise rounding alone could keep
        // reporting a move and asking for new frames.
        if (std::abs(wanted - offset) > 0.01f)
        {
            pins[i]->setLabelOffset(wanted);
            moved = true;
        }
    }
    return waiting || moved;
}

} // namespace Quoravex
