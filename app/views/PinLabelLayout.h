#pragma once

#include "graphics/cCamera.h"
#include "volumeapp/PinTypes.h"

#include <memory>
#include <vector>

namespace zopGraphics
{
class cNode;
}

namespace zopVolumeApp
{
class cPinManager;
class cPinScene;
} // namespace zopVolumeApp

namespace Quoravex
{

// A pin label as the view shows it, in the view's pixels (y down): its pin's
// head, the way the label moves on screen per scene unit of its distance from
// the head, the distance it is placed at (head to label centre) and its half
// extents.
struct sScreenLabel
{
    float mHeadX = 0;
    float mHeadY = 0;
    float mStepX = 0;
    float mStepY = 0;
    float mDistance = 0;
    float mHalfWidth = 0;
    float mHalfHeight = 0;
};

// The distances that keep the labels apart on screen: each label keeps its
// own distance unless it would cover one placed before it (the labels nearest
// the bottom of the view are placed first), in which case it moves away from
// its head until it is clear. A label that does not move on screen with its
// distance keeps it.
std::vector<float> separatedLabelDistances(std::vector<sScreenLabel> const& labels);

// Moves the labels of the pin sets of the types that the scene shows apart as
// the camera shows them in a view of that size; the scene's root is the root of
// the view's drawing. Answers whether the next frame is to place them again: a
// shown label waited for its picture (a new or resized label gets it as it is
// drawn), or a label moved.
bool separatePinLabels(zopVolumeApp::cPinManager const& manager,
                       std::vector<zopVolumeApp::PinSetType> const& types,
                       std::shared_ptr<zopVolumeApp::cPinScene> const& scene,
                       std::shared_ptr<zopGraphics::cNode> const& root, zopGraphics::cCamera const& camera,
                       zopGraphics::cCamera::Viewport const& viewport);

} // namespace Quoravex
