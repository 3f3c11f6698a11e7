/*
 * Carries out what the 3D views do in answer to input and holds helpers for setting up and
 * measuring a view. The two toggles read an object's state word from the dataset's state model and
 * write the changed state back there, so nothing is remembered here between calls. The pin
 * editor's answer takes a detour through a delayed action before it reaches the pin manager. The
 * cursor choice, the renderer set-up and the projection stand alone.
 */
#include "app/views/ViewActions.h"

#include "app/base/HighlightColor.h"
#include "app/state/cUndoGroup.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/cQRXPinManager.h"
#include "graphics/LightNodes.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cRenderer.h"
#include "math/Color4.h"
#include "morphidex/cColorTable.h"
#include "ui/cMouseCursorType.h"
#include "utilities/cFutureAction.h"
#include "volumeapp/cVolumeAppDataset.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <optional>

namespace Quoravex
{
namespace
{
constexpr unsigned kPinEditDelayMilliseconds = 500;
constexpr int kHighlightUndoTitle = 129;
constexpr int kHighlightRedoTitle = 168;

// Both the returned callback and the delayed action hold the manager weakly, so neither keeps it
// alive; if it goes during the delay, the answer is dropped.
std::function<void(zopVolumeApp::PinEditAction)>
finishPinEditLater(std::shared_ptr<zopVolumeApp::cPinManager> const& manager)
{
    std::weak_ptr<zopVolumeApp::cPinManager> const weak = manager;
    return [weak](zopVolumeApp::PinEditAction action)
    {
        zopUtilities::cFutureAction::schedule(kPinEditDelayMilliseconds,
                                              [weak, action]
                                              {
                                                  if (auto const pins = weak.lock())
                                                      pins->finishPinEdit(action);
                                              });
    };
}

} // namespace

void toggleObjectState(zopVolumeApp::cVolumeAppDataset* dataset, int id, uint8_t flag)
{
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (!states || id <= 0)
        return;
    // Through the flag operation, so that the bits the flag implies go with it:
    // hiding a highlighted or pinned structure clears those bits too, where a
    // plain inverted state word would have its visible bit implied back.
    auto const object = zopMorphidex::ObjectId(id);
    // The third argument is the new value of the bit: with state 2, flag 4 gives true and sets it;
    // with state 6, flag 4 gives false and clears it.
    states->setFlags(object, flag, (states->getState(object) & flag) == 0);
}

void toggleHighlight(zopVolumeApp::cVolumeAppDataset* dataset, int id, bool oneUndoStep)
{
    auto const states = dataset ? dataset->getIdentifiableObjectStateModel() : nullptr;
    if (!states)
        return;
    // Any id of 0 or below counts as empty space, and clearing ignores oneUndoStep.
    if (id <= 0)
    {
        states->clearHighlighting();
        return;
    }
    using Color = zopMorphidex::cColorTable::Color;
    auto const object = zopMorphidex::ObjectId(id);
    auto const table = dataset->getColorTable();
    Color const color = highlightToolColor();
    uint8_t const state = states->getState(object);
    // A highlighted structure tapped again in the colour it shows loses its highlight.
    if ((state & kObjectHighlighted) && (!table || table->getColor(object, false) == color))
    {
        // Only the highlight bit goes: state 6 becomes 2. The colour table keeps the structure's
        // colour.
        states->setState(object, uint8_t(state & ~kObjectHighlighted));
        return;
    }
    // The group is opened only on the path that sets a highlight, and it lives to the end of the
    // function, so that it spans both the colour and the state change.
    std::optional<cUndoGroup> group;
    if (oneUndoStep)
        group.emplace(kHighlightUndoTitle, kHighlightRedoTitle);
    if (table)
        table->setStructureColor(object, color);
    // Reached without a colour table too: the structure is then highlighted without a colour being
    // set.
    states->setState(object, uint8_t(state | kObjectHighlighted));
}

int toolCursorOver(int hoveredStructure)
{
    auto const tools = cUIServices::get().mToolManager.lock();
    // A cursor of 0 means that the tools have none to offer, the same as having no tool manager.
    int const cursor = tools ? tools->getToolCursor() : 0;
    if (cursor != 0)
        return cursor;
    return hoveredStructure != 0 ? zopUI::kCursorHand : zopUI::kCursorArrow;
}

void openPinEditor(std::shared_ptr<zopVolumeApp::cPinManager> const& manager, zopVolumeApp::PinPtr const& pin,
                   std::shared_ptr<zopVolumeApp::cPinScene> const& scene, zopMath::Point2<int> point,
                   std::shared_ptr<zopUI::cComponent> const& view)
{
    if (auto const pins = std::dynamic_pointer_cast<cQRXPinManager>(manager))
        pins->showPinEditor(pin, scene, {float(point.x), float(point.y), 0.0f}, view,
                            finishPinEditLater(manager));
}

std::shared_ptr<zopGraphics::cRenderer> makeHeadlitRenderer()
{
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    renderer->getHeadlight()->setDiffuseIntensity(0.8f);
    renderer->getHeadlight()->setSpecularIntensity(1.0f);
    renderer->setTwoSidedLighting(true);
    return renderer;
}

// The point goes from scene to camera space through the inverse camera transform, then to the
// viewport. The casts cut towards zero, so 10.9 becomes 10, and the depth is dropped.
zopMath::Point2<int> projectToView(zopGraphics::cCamera const& camera, zopMath::Vector3<float> const& point,
                                   zopGraphics::cCamera::Viewport const& viewport)
{
    zopMath::Vector3<float> const local = camera.getTransform().inverse().transformPoint(point);
    zopMath::Vector3<float> const projected = camera.projectToViewport(local, viewport);
    return {int(projected.x), int(projected.y)};
}

} // namespace Quoravex
