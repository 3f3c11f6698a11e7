#pragma once

#include "app/views/ViewTypes.h"
#include "app/views/cApplicationSceneView.h"
#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "graphics/HitRecords.h"
#include "math/Color3.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeui/cCrossSectionView.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zopUtilities
{
class cPreferences;
class cTimer;
} // namespace zopUtilities

namespace Quoravex
{

class cViewPropertyBinder;

// The application's view of one section axis: the axis view of one colour
// volume with the application's tools, pins, hovered structure and cursors.
// Touches on a pin and held touches leave the section where it is; the tools
// act on the structure under the pointer.
class cCrossSectionView : public cApplicationSceneView<zopVolumeApp::cCrossSectionView>
{
public:
    // (message string id): asks the user and quits after a slice shader failure.
    using ShaderFailureResponse = std::function<void(int)>;

    static constexpr int kShaderFailedMessage = 821;
    static constexpr int kSecondaryShaderFailedMessage = 820;

    cCrossSectionView(uint32_t axis, std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes,
                      uint64_t colorVolumeIndex);
    ~cCrossSectionView() override;

    zopCore::EventBase<bool> toolActiveChanged;
    // A double tap or double click while no tool acts on the slice: the layout
    // enlarges the view, or restores it.
    zopCore::EventBase<> mDoubleTappedEvent;

    // The shader file the user preferences choose: the secondary one after a failure.
    static zopCore::cString chooseShader(zopUtilities::cPreferences const& preferences);
    // Once per process: the first failure switches to the secondary shader and
    // relaunches, a failure of the secondary shader only shuts down. Answers the
    // message to show (0 when the failure was handled before).
    static int handleShaderFailure(zopUtilities::cPreferences& preferences);
    static void setShaderFailureResponse(ShaderFailureResponse response);
    static ShaderFailureResponse const& getShaderFailureResponse();
    // Grey level and transparency of the axis lines for the named background colours.
    static Scene::AxisColorTable buildBackgroundColorTable(std::vector<zopMath::Color3<float>> const& colors);

    // What a tap on a pin does, by the pin's distance from the section and the modifiers.
    enum PinTapAction
    {
        kToggleLabel,
        kMoveSectionToPin,
        kMoveSliceToPin
    };
    static PinTapAction pinTapAction(float distance, int32_t modifierKeys);

    void setCurrentTool(ToolType tool);
    bool isToolActive() const;
    bool isHoldActive() const { return mHoldActive; }
    void hitTestAt(zopMath::Point2<int> location);
    std::shared_ptr<zopGraphics::NodeHit> const& getCurrentHit() const { return mCurrentHit; }
    void updateHover(zopMath::Point2<int> location, bool restartTimer, bool repaint);
    int getHoveredStructure() const;
    void updateCursor() override;

    void renderScene() override;
    // Shows the slice also when asked for before the first frame.
    std::unique_ptr<zopImaging::cImage> renderToImage(ImageSize size,
                                                      Color const* background = nullptr) override;
    void onHitTest(zopUI::HitTestEventArg const& event) override;
    void onTouch(zopUI::TouchEventArg const& event) override;
    void onTapBehavior(zopUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zopUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zopUI::FingerCountChangedEventArg& event) override;
    void onManipulation(zopUI::ManipulationEventArg const& event) override;

private:
    using Base = zopVolumeApp::cCrossSectionView;

    void connectProperties();
    Scene& scene() const { return *getCrossSectionScene(); }
    int toolCursor() const;
    void onPinPlaced(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                     std::shared_ptr<zopVolumeApp::cPinScene> const& scene,
                     zopMath::Vector3<float> const& position);
    void applyBackgroundToScene();
    void onPipelineError();
    bool isOverOwnPin() const { return isOwnPinHit(mCurrentHit); }
    void setHovered(int id);
    void tapPin(zopUI::TouchEventArg const& event);
    void placePin();
    void applyTool(zopUI::TouchEventArg const& event);
    // Pins and held touches keep the section still; the axis view still
    // brackets the manipulation and ends it.
    void suppressSectionMoves(zopUI::ManipulationEventArg const& event, bool pinTakesIt);
    Vec2 pointOf(zopMath::Point2<int> location) const { return {float(location.x), float(location.y)}; }

    std::shared_ptr<zopGraphics::NodeHit> mCurrentHit;
    bool mLastInputFromMouse = false;
    bool mToolActive = false;
    bool mHoldActive = false;
    // The running manipulation began on a pin (or a pin took it over).
    bool mPinManipulation = false;
    std::unique_ptr<zopUtilities::cTimer> mHoverResetTimer;
    std::function<void()> mPendingPinAction;
    std::function<void()> mAfterRenderAction;
    // Last, so that they go first: on the view's own events, its timer and its
    // drawing context (held weakly).
    std::vector<zopCore::cScopedConnection> mOwnConnections;
};

} // namespace Quoravex
