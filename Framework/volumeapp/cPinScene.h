#pragma once

#include "core/EventBase.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cCamera;
class cNode;
class NodeHit;
} // namespace zopGraphics

namespace zopUI
{
struct ManipulationEventArg;
}

namespace zopVolumeApp
{

class cGraphicalPin;
class cPinManager;
class cPinSet;
class cVolumeAppDataset;

// The base of every scene that shows pins. A scene is told once which kinds of
// pin sets it shows and from then on follows the pin manager: a set of one of
// those kinds is shown while it is registered. The sets draw their pins into the
// node tree the scene lends them; the scene forwards their graphics changes as
// its own pins changed event and, when bound to section planes, shows or hides
// pins by their distance from the planes.
class cPinScene : public std::enable_shared_from_this<cPinScene>
{
public:
    using PinSetTypes = std::vector<PinSetType>;
    // Section axes: 0 sagittal, 1 coronal, 2 transverse; 3 means no single axis.
    using PlaneAxes = std::vector<uint32_t>;

    static constexpr int kNoAxis = 3;
    // Plane rule distances, in scene units, compared inclusively.
    static constexpr float kPinShownDistance = 5.0f;
    static constexpr float kStemShownDistance = 1.0f;

    explicit cPinScene(bool followsModels);
    virtual ~cPinScene();
    cPinScene(cPinScene const&) = delete;
    cPinScene& operator=(cPinScene const&) = delete;

    virtual std::shared_ptr<cVolumeAppDataset> getDataset() const = 0;
    virtual int getAxis() const { return kNoAxis; }
    virtual std::shared_ptr<zopGraphics::cCamera> getCamera() const { return {}; }
    // How a pin placed in the scene is turned: 0 (the application's 3D scene)
    // and 2 (the prosection scene) point a pin placed on a section plane along
    // the plane's axis and make its label follow its text normal; 1 (the
    // framework's 3D and cross-section scenes) derives the direction from the
    // camera.
    virtual int getPinDirectionMode() const { return 1; }
    virtual void updatePinsForPlanes() {}
    // The derived scene puts the set's group node into its own tree, or takes it out.
    virtual void addPinSetToScene(std::shared_ptr<cPinSet> const& pinSet) = 0;
    virtual void removePinSetFromScene(std::shared_ptr<cPinSet> const& pinSet) = 0;

    // Fired with false whenever a shown set's graphics change and after every
    // visibility update.
    zopCore::EventBase<bool>& getPinsChangedEvent() { return mPinsChangedEvent; }

    void initializePins(std::shared_ptr<cPinManager> pinManager, PinSetTypes const& pinSetTypes);
    std::shared_ptr<cPinManager> const& getPinManager() const { return mPinManager; }
    PinSetTypes const& getPinSetTypes() const { return mPinSetTypes; }
    std::vector<int> const& getPinObjectCodes() const { return mPinObjectCodes; }
    bool showsPinSetType(PinSetType type) const;

    // Applies the plane rule to every visible pin of the scene's kinds, then fires
    // the pins changed event once.
    void updateVisiblePinVisibilityForPlanes(cVolumeAppDataset const& dataset, PlaneAxes const& axes,
                                             bool orientLabels);
    void updateVisiblePinVisibilityForPlane(cVolumeAppDataset const& dataset, uint32_t axis,
                                            bool orientLabels);
    // The pin's distance from the section plane of the axis, taken through the
    // scene's dataset's cross-section transform; absolute unless signed.
    float getPinPlaneDistance(PinPtr const& pin, uint32_t axis, bool signedDistance) const;
    // The axis whose plane is nearest to the pin; ties keep the earlier axis,
    // an empty list gives 3.
    uint32_t getNearestPlaneAxis(PinPtr const& pin, PlaneAxes const& axes) const;

    bool isHoverHighlighting() const { return mHoverHighlighting; }
    void setHoverHighlighting(bool highlighting) { mHoverHighlighting = highlighting; }
    bool isFollowingModels() const { return mFollowsModels; }
    std::shared_ptr<zopGraphics::NodeHit> getHoverHit() const { return mHoverHit; }
    // Remembers the hit under the pointer and highlights the pin below it:
    // 1 over the head, 2 over the label, 3 over the edit icon (4 pressed), 5 for
    // the selected pin; the pin left behind returns to 0 (5 when selected).
    void updatePinHover(std::shared_ptr<zopGraphics::NodeHit> const& hit, bool pressed);
    // Routes a press, drag or release of the primary button or one finger to the
    // pin manager's drag: 0 not handled (the view navigates), 1 handled, 2 a pin
    // placement or drag is running (the view moves the interactive pin). A press
    // over a pin is taken; only one on a pin's head starts dragging it.
    int handlePinPointer(zopUI::ManipulationEventArg const& event);

protected:
    // The pins changed event, fired on the main thread: at once there, otherwise
    // handed over through zopCore::cThreadBoundary and fired then if the scene
    // still exists (slice generators report from pool threads).
    void firePinsChangedOnMainThread(bool regenerating);
    // Tells the node's tree on the main thread that its next frame has new
    // content to take in (slice images, models), so that views showing it ask
    // for that frame; nothing when the node is gone by then.
    static void notifyChangedOnMainThread(std::shared_ptr<zopGraphics::cNode> const& node);

private:
    void showPinSet(std::shared_ptr<cPinSet> const& pinSet);
    bool isPinCode(int type) const;
    void resetPinHighlight(PinPtr const& pin) const;
    void hidePinSet(std::shared_ptr<cPinSet> const& pinSet);
    void applyPlaneRule(cVolumeAppDataset const& dataset, PinPtr const& pin, cGraphicalPin& graphicalPin,
                        PlaneAxes const& axes, bool orientLabels);

    zopCore::EventBase<bool> mPinsChangedEvent;
    bool mHoverHighlighting = true;
    bool mFollowsModels;
    std::shared_ptr<zopGraphics::NodeHit> mHoverHit;
    std::shared_ptr<cPinManager> mPinManager;
    PinSetTypes mPinSetTypes;
    std::vector<int> mPinObjectCodes;
    // The sets whose graphics events this scene follows (not owned: a set owns
    // its drawing for the scene, and so the scene).
    std::vector<std::weak_ptr<cPinSet>> mShownPinSets;
};

} // namespace zopVolumeApp
