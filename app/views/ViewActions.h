#pragma once

#include "graphics/cCamera.h"
#include "math/Point2.h"
#include "math/Vector3.h"
#include "volumeapp/cPinManager.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{
class cRenderer;
}

namespace zopUI
{
class cComponent;
}

namespace zopVolumeApp
{
class cPinScene;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace Quoravex
{

// Object display state bits of the identifiable-object state model.
constexpr uint8_t kObjectVisible = 2;
constexpr uint8_t kObjectHighlighted = 4;

// Switches one state bit of the object in the dataset's state model, with the
// bits it implies (hiding also clears the highlight and the pin); nothing
// without a dataset or for object 0.
void toggleObjectState(zopVolumeApp::cVolumeAppDataset* dataset, int id, uint8_t flag);
// The highlight tool: a structure takes the highlight colour (QRXProperty 24,
// or the default highlight colour when none is chosen) in the colour table and is
// highlighted; one already highlighted in that colour loses its highlight.
// Without a structure every highlight is cleared. With oneUndoStep the colour
// and the highlight are undone together.
void toggleHighlight(zopVolumeApp::cVolumeAppDataset* dataset, int id, bool oneUndoStep);

// The tool manager's cursor for the structure under the pointer; without it
// (or without its cursors registered) the hand over a structure, else the arrow.
int toolCursorOver(int hoveredStructure);

// Opens the application pin manager's editor for the pin at a point of the
// view; the editor's answer goes to the manager half a second later (when the
// manager still exists). Nothing with another kind of manager.
void openPinEditor(std::shared_ptr<zopVolumeApp::cPinManager> const& manager, zopVolumeApp::PinPtr const& pin,
                   std::shared_ptr<zopVolumeApp::cPinScene> const& scene, zopMath::Point2<int> point,
                   std::shared_ptr<zopUI::cComponent> const& view);
// The renderer of the 3D views: a headlight (diffuse 0.8, specular 1) and
// lighting on both sides of every face.
std::shared_ptr<zopGraphics::cRenderer> makeHeadlitRenderer();
// A scene point in the view's pixels.
zopMath::Point2<int> projectToView(zopGraphics::cCamera const& camera, zopMath::Vector3<float> const& point,
                                   zopGraphics::cCamera::Viewport const& viewport);

} // namespace Quoravex
