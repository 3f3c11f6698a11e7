/*
 * Connects one axis's slice scene to the property store, the active tool, the pins and the mouse.
 * A pointer position goes through the hit test to a structure number, which the property binder
 * holds as the hovered one, and the cursor follows from tool, pins and that number. Each render
 * repeats the hover test for a resting mouse and then runs an action left waiting, such as opening
 * a new pin's editor. A pipeline error in the graphics context leads to one relaunch with the
 * secondary shader.
 */
#include "app/views/cCrossSectionView.h"

#include "app/base/QRXProperty.h"
#include "app/base/SliceShader.h"
#include "app/tools/cToolManager.h"
#include "app/views/ViewActions.h"
#include "app/views/cViewPropertyBinder.h"
#include "core/ProcessServices.h"
#include "core/cExceptionBase.h"
#include "graphics/cContext3D.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cSliceVisualization.h"
#include "imaging/cImage.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cMouseCursorType.h"
#include "utilities/cPreferences.h"
#include "utilities/cTimer.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/SceneObjectType.h"

#include <algorithm>
#include <atomic>

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
using Color3 = zopMath::Color3<float>;

// Counted from the last hover update that asked for the timer. A render with the mouse inside the
// view stops the countdown, so the highlight under a resting mouse is not cleared by it.
constexpr int kHoverResetMilliseconds = 4000;
constexpr float kHighlightAlpha = 0.3f;
constexpr int32_t kPickFlags = 6;

// Shared by the whole process, since several views may report the same failure.
std::atomic<bool> sShaderFailureHandled{false};

cCrossSectionView::ShaderFailureResponse& shaderFailureResponse()
{
    // Built on first use, so it exists whenever another static object sets it during start-up.
    static cCrossSectionView::ShaderFailureResponse response;
    return response;
}

// Other tools never make a view tool-active, wherever the pointer is.
bool actsOnObjects(ToolType tool)
{
    return tool == kToolHighlight || tool == kToolDissect || tool == kToolPins;
}

// The user store, or none while the program has no named application (tools, tests).
std::shared_ptr<zopUtilities::cPreferences> userPreferences()
{
    try
    {
        return zopUtilities::cPreferences::getUserPreferences();
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

// Called while the base class is being constructed, so it must not depend on any member of the
// view.
zopCore::cString shaderFromUserPreferences()
{
    auto const preferences = userPreferences();
    return preferences ? cCrossSectionView::chooseShader(*preferences) : zopCore::cString();
}
} // namespace

// The current hit starts as an invalid NodeHit instead of null; hitTestAt keeps that rule, so its
// users can ask for validity or type without a null check.
cCrossSectionView::cCrossSectionView(uint32_t axis,
                                     std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes,
                                     uint64_t colorVolumeIndex)
    : cApplicationSceneView(pinSetTypes, axis, colorVolumeIndex, nullptr, shaderFromUserPreferences()),
      mCurrentHit(std::make_shared<zopGraphics::NodeHit>(nullptr))
{
    // No slice shows while another is still being cut: the colour and label
    // slices change together.
    scene().setWaitForBothImages(true);
    scene().setEdgeRotationEnabled(false);
    setFrameEnabled(false);
    scene().getSliceVisualization()->setHighlightAlpha(kHighlightAlpha);
    setCustomFlag(true);
    connectProperties();
    mOwnConnections.emplace_back(sceneBackgroundColorChanged,
                                 [this](Color const&) { applyBackgroundToScene(); });
    // The connection above reacts to later changes; the present colour is applied here.
    applyBackgroundToScene();
    // The scene's content stays off until the first render has passed; renderScene or
    // renderToImage switches it on.
    getSceneRoot()->setEnabled(false);
    mHoverResetTimer = std::make_unique<zopUtilities::cTimer>(1, kHoverResetMilliseconds);
    mOwnConnections.emplace_back(mHoverResetTimer->getFireEvent(),
                                 [this](zopUtilities::cTimer&)
                                 {
                                     if (getHoveredStructure() != 0)
                                     {
                                         setHovered(0);
                                         repaint();
                                     }
                                 });
    if (auto const context = getContext3D())
        mOwnConnections.emplace_back(context, context->getPipelineErrorEvent(),
                                     [this] { onPipelineError(); });
}

cCrossSectionView::~cCrossSectionView()
{
    // Everything that can call back into the view is cut first: store listeners, the connections
    // with the timer's among them, then the binder with its callbacks. The scene is shut down
    // after that, its generators being switched off before the dataset is taken away.
    Store::removeListeners(this);
    mOwnConnections.clear();
    mBinder.reset();
    scene().setGeneratorsEnabled(false);
    scene().setDataset(nullptr);
}

void cCrossSectionView::connectProperties()
{
    mBinder = std::make_unique<cViewPropertyBinder>(
        *this, getCrossSectionScene(), mPinSetTypes, [this] { updateCursor(); },
        [this](auto const& pin, auto type, auto const& scene, auto const& position)
        { onPinPlaced(pin, type, scene, position); });
    mBinder->followToolManager([this](ToolType tool) { setCurrentTool(tool); });
    Store::addPropertyListener(QRXProperty::kBackgroundColors, this,
                               [this](QRXProperty, boost::any const&)
                               {
                                   // When the property is missing, the table set earlier stays in
                                   // force.
                                   if (!Store::hasProperty(QRXProperty::kBackgroundColors))
                                       return;
                                   std::vector<Color3> colors;
                                   for (auto const& [color, name] :
                                        Store::getProperty<std::vector<std::pair<Color3, zopCore::cString>>>(
                                            QRXProperty::kBackgroundColors))
                                       colors.push_back(color);
                                   // The table goes in before the background, so that the colour
                                   // is applied with the new factors.
                                   scene().setAxisColorTable(buildBackgroundColorTable(colors));
                                   applyBackgroundToScene();
                               });
}

void cCrossSectionView::onPinPlaced(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                                    std::shared_ptr<zopVolumeApp::cPinScene> const& scene,
                                    zopMath::Vector3<float> const& position)
{
    // Placement reports can concern other scenes; each view answers for its own scene and the pin
    // types shown there.
    if (scene != getCrossSectionScene() || !scene->showsPinSetType(type))
        return;
    // The editor waits for the next render. Camera and bounds are read when the action runs, so
    // the pin is projected with the values valid then. A second pin placed before that render
    // replaces the first one's action.
    mPendingPinAction = [this, pin, position]
    {
        setHovered(0);
        repaint();
        openPinEditor(getPinManager(), pin, getCrossSectionScene(),
                      projectToView(*getCamera(), position, {getBounds().width, getBounds().height}),
                      shared_from_this());
    };
    mAfterRenderAction = mPendingPinAction;
}

zopCore::cString cCrossSectionView::chooseShader(zopUtilities::cPreferences const& preferences)
{
    return chooseSliceShader(preferences);
}

// Returns the number of the message to show, or 0 when the failure was already handled. A first
// failure stores the preference, asks for a relaunch and returns kShaderFailedMessage. If the
// relaunched program fails too, it finds the preference set and returns
// kSecondaryShaderFailedMessage without another relaunch, which prevents an endless restart.
int cCrossSectionView::handleShaderFailure(zopUtilities::cPreferences& preferences)
{
    // The exchange reads and sets the flag in one step, so just one of several simultaneous
    // callers gets past it.
    if (sShaderFailureHandled.exchange(true))
        return 0;
    if (preferences.getBool(kSecondaryShaderKey, false))
    {
        platform::foundation::writeSystemLog("Received shader error in secondary shader, shutting down.");
        return kSecondaryShaderFailedMessage;
    }
    platform::foundation::writeSystemLog("Received shader error, restarting with secondary shader.");
    // Stored before the relaunch is requested, because the next process chooses its shader from
    // it.
    preferences.setBool(kSecondaryShaderKey, true);
    zopCore::requestRelaunch();
    return kShaderFailedMessage;
}

void cCrossSectionView::setShaderFailureResponse(ShaderFailureResponse response)
{
    shaderFailureResponse() = std::move(response);
}

cCrossSectionView::ShaderFailureResponse const& cCrossSectionView::getShaderFailureResponse()
{
    return shaderFailureResponse();
}

void cCrossSectionView::onPipelineError()
{
    auto const preferences = userPreferences();
    // Leaving here does not use up the single handling, so a later error can still be handled.
    if (!preferences)
        return;
    int const message = handleShaderFailure(*preferences);
    if (message != 0 && shaderFailureResponse())
        shaderFailureResponse()(message);
}

cCrossSectionView::Scene::AxisColorTable
cCrossSectionView::buildBackgroundColorTable(std::vector<Color3> const& colors)
{
    // Matching is exact for all three channels: (0.2, 0.2, 0.2) gets the factors 0.62 and 0.53,
    // while (0.21, 0.2, 0.2) gets no entry. A changed background colour therefore needs its row
    // changed to the identical value.
    static std::pair<Color3, std::pair<float, float>> const kKnown[] = {
        {{0, 0, 0}, {0.55f, 0.7f}},
        {{0.2f, 0.2f, 0.2f}, {0.62f, 0.53f}},
        {{179 / 255.0f, 179 / 255.0f, 179 / 255.0f}, {0.79f, 0.45f}},
        {{1, 1, 1}, {0.9f, 0.45f}},
        {{70 / 255.0f, 108 / 255.0f, 128 / 255.0f}, {0.65f, 0.51f}},
        {{70 / 255.0f, 128 / 255.0f, 123 / 255.0f}, {0.65f, 0.47f}},
    };
    Scene::AxisColorTable table;
    for (auto const& color : colors)
        for (auto const& [known, factors] : kKnown)
            if (color.red == known.red && color.green == known.green && color.blue == known.blue)
                table[color] = factors;
    return table;
}

void cCrossSectionView::applyBackgroundToScene()
{
    Color const background = getSceneBackgroundColor();
    scene().applyBackgroundColor({background.red, background.green, background.blue});
}

void cCrossSectionView::setCurrentTool(ToolType tool)
{
    mCurrentTool = tool;
    if (isDisplayable())
    {
        // A tool that does not act here must not leave an action state of the previous tool
        // behind.
        if (!isToolActive())
            scene().updateActionState(pointOf(getMousePosition()), false);
        repaint();
        updateCursor();
    }
    // Stored and fired on each call, also when the state is the same as before; listeners have to
    // accept repeats.
    mToolActive = isToolActive();
    toolActiveChanged.fire(mToolActive);
}

bool cCrossSectionView::isToolActive() const
{
    return isMouseOver() && actsOnObjects(mCurrentTool);
}

void cCrossSectionView::hitTestAt(zopMath::Point2<int> location)
{
    Bounds const bounds = getBounds();
    std::shared_ptr<zopGraphics::NodeHit> hit;
    // A pick ray needs a renderer and an area above zero; otherwise the result is an invalid hit.
    if (getRenderer() && bounds.width > 0 && bounds.height > 0)
    {
        zopMath::Vector3<float> origin;
        zopMath::Vector3<float> const direction = getRenderer()->getPickRay(
            *getCamera(), location.x, location.y, {uint32_t(bounds.width), uint32_t(bounds.height)}, origin);
        std::shared_ptr<zopGraphics::GeometryHit> const found =
            getRenderer()->hitTest(scene().getRootNode(), origin, direction, kPickFlags);
        // A hit of another kind becomes null in the cast and is then treated as a miss.
        hit = std::dynamic_pointer_cast<zopGraphics::NodeHit>(found);
    }
    mCurrentHit = hit && hit->isValid() ? hit : std::make_shared<zopGraphics::NodeHit>(nullptr);
    if (mCurrentHit->isValid())
        scene().updatePinHover(mCurrentHit,
                               getFingerCount() == 1 || getPressedButton() == zopUI::kButtonLeft);
    // Runs after a miss as well, so the pin manager also learns that nothing lies under the
    // pointer.
    if (getPinManager())
        getPinManager()->updateInteractivePin(mPinSetTypes, getCrossSectionScene(), getCamera(),
                                              scene().getRootNode(), mCurrentHit);
}

void cCrossSectionView::setHovered(int id)
{
    mBinder->setHovered(id);
}

int cCrossSectionView::getHoveredStructure() const
{
    return mBinder->getHovered();
}

void cCrossSectionView::updateHover(zopMath::Point2<int> location, bool restartTimer, bool repaintView)
{
    hitTestAt(location);
    // Over an axis line the hovered structure is left as it was; elsewhere, anything but a plane
    // hit clears it to 0.
    if (!scene().isOverAxis(pointOf(location)))
    {
        auto const* plane = mCurrentHit->getType() == zopVolumeApp::kSceneObjectPlane
                                ? dynamic_cast<zopVolumeApp::PlaneHit const*>(mCurrentHit.get())
                                : nullptr;
        setHovered(plane ? plane->getStructureId() : 0);
    }
    if (repaintView)
        repaint();
    // Stopped in every case, so passing false for restartTimer also cancels a countdown already
    // running.
    mHoverResetTimer->stop();
    if (restartTimer)
        mHoverResetTimer->start();
}

// The tool's cursor; where it is the arrow, the axis view shows the cursor of
// the axis lines and of the drag under the pointer.
void cCrossSectionView::updateCursor()
{
    if (!isMouseOver())
        return;
    auto const& pins = getPinManager();
    // Pins come before the tool: while one is placed, pointed at or dragged with the pin tool, the
    // arrow is shown.
    if (pins && (pins->isPlacingPin() || isOverOwnPin() ||
                 (mCurrentTool == kToolPins && pins->getDraggedPin() && !pins->isInteractivePinActive())))
    {
        setMouseCursor(zopUI::kCursorArrow);
        return;
    }
    // Over a plane's line a drag moves or turns the plane, whatever the tool.
    int const cursor = toolCursor();
    if (cursor == zopUI::kCursorArrow || isOverLine())
        Base::updateCursor();
    else
        setMouseCursor(cursor);
}

int cCrossSectionView::toolCursor() const
{
    return isToolActive() ? toolCursorOver(getHoveredStructure()) : int(zopUI::kCursorArrow);
}

void cCrossSectionView::renderScene()
{
    // Hover is tested after drawing, because the scene may have changed beneath a mouse that did
    // not move. It asks for no repaint, as each render would otherwise cause the next.
    Base::renderScene();
    if (mLastInputFromMouse && isMouseEventsEnabled())
    {
        Bounds const bounds = getBounds();
        auto const position = getMousePosition();
        if (position.x >= 0 && position.y >= 0 && position.x < bounds.width && position.y < bounds.height)
            updateHover(position, false, false);
    }
    // The first render runs with the content off; it is enabled here and a second render requested
    // to show it.
    if (!getSceneRoot()->isEnabled())
    {
        getSceneRoot()->setEnabled(true);
        repaint();
    }
    if (mAfterRenderAction)
    {
        // Taken out and cleared before the call, so it runs once and an action set during the call
        // survives for the next render.
        auto const action = std::move(mAfterRenderAction);
        mAfterRenderAction = nullptr;
        action();
    }
}

std::unique_ptr<zopImaging::cImage> cCrossSectionView::renderToImage(ImageSize size, Color const* background)
{
    // An image may be wanted before the view was ever drawn on screen, when the content would
    // still be off. It stays on afterwards.
    getSceneRoot()->setEnabled(true);
    return Base::renderToImage(size, background);
}

} // namespace Quoravex
