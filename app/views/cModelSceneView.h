#pragma once

#include "app/views/ViewTypes.h"
#include "app/views/cApplicationSceneView.h"
#include "app/views/cOverlayViewManager.h"
#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "graphics/HitRecords.h"
#include "graphics/cCamera.h"
#include "graphics/cSeparator.h"
#include "graphics/cTextRegion.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "ui/cGraphicsView3D.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace zopUtilities
{
class cTimer;
}

namespace zopVolumeApp
{
class cPinManager;
class cVolumeAppDataset;
} // namespace zopVolumeApp

namespace Quoravex
{

class cQRX3DScene;
class cToolManager;
class cViewPropertyBinder;

// The main 3D view of the dissection area: draws the bound dataset's 3D scene
// with its models, section planes and pins, frames the camera on the dataset,
// turns pointer input into camera motion and tool actions, and reports every
// camera change a user can undo as (camera after, camera before).
class cModelSceneView : public cApplicationSceneView<zopUI::cGraphicsView3D>
{
public:
    using DatasetPtr = std::shared_ptr<zopVolumeApp::cVolumeAppDataset>;

    class cClonedModelSceneView;

    explicit cModelSceneView(std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes);
    ~cModelSceneView() override;

    // Fired with whether a tool action (highlight, dissect, pins) is available.
    zopCore::EventBase<bool> toolActiveChanged;
    // An undoable camera change: (camera after, camera before).
    zopCore::EventBase<Camera const&, Camera const&> cameraChangeReported;
    // A change of the rotation centre: (new, old).
    zopCore::EventBase<Vec3 const&, Vec3 const&> rotationCenterReported;

    // Binds the view to a dataset, or unbinds it with an empty pointer. A
    // dataset without a default state is framed from its colour volume.
    void setQuoravexDataset(DatasetPtr dataset, bool hasDefaultState = false);
    DatasetPtr const& getDataset() const { return mDataset; }
    cQRX3DScene* get3DScene() const { return mScene.get(); }
    void addTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region);
    void removeTextRegion(std::shared_ptr<zopGraphics::cTextRegion> const& region);
    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& getTextRegions() const
    {
        return mTextRegions;
    }
    // The flat overlay panels shown in the scene; the view consults them before
    // its own picking and input handling.
    cOverlayViewManager& getOverlayViewManager() { return mOverlayViewManager; }
    // A new view mirroring this one, numbered one more than the clones made so
    // far; this view keeps it and paints it after each of its own frames.
    std::shared_ptr<cClonedModelSceneView> createClonedView();
    std::vector<std::shared_ptr<cClonedModelSceneView>> const& getClonedViews() const { return mClonedViews; }

    // Camera operations.
    void setCameraLookAt(Vec3 const& position, Vec3 const& target, Vec3 const& up, Vec2 const& extent);
    // The extent visible at the focal distance (the height scales the half angle).
    Vec2 getVisibleExtent() const;
    void fitExtent(Vec2 const& extent);
    void setCameraPose(Vec3 const& position, Quat const& orientation, float focalDistance);
    void showStandardView(unsigned index);
    Vec2 getPendingFitExtent() const { return mPendingFitExtent; }
    // The width of the screen showing the view, in pixels (0: unknown); a
    // resize keeps the scene's apparent size relative to it.
    void setScreenSize(int width, int height);

    // Tools (the tool manager's current tool is handed in by setCurrentTool).
    void setCurrentTool(ToolType tool);
    // The tool manager followed: the application's from the start, or this one.
    void setToolManager(std::shared_ptr<cToolManager> const& tools);
    bool isToolActive() const;
    bool isCurrentTool(ToolType tool) const { return mCurrentTool == tool; }
    bool isHoldActive() const { return mHoldActive; }
    // What a drag of the camera does (the drag mode).
    enum DragMode : int32_t
    {
        kDragModeNone = 0,
        kDragModeRotating = 1,
        kDragModePanning = 2,
    };
    int32_t getDragMode() const { return mDragMode; }

    // Picking and hover.
    void hitTestAt(zopMath::Point2<int> location);
    std::shared_ptr<zopGraphics::NodeHit> const& getCurrentHit() const { return mCurrentHit; }
    // The structure a hit names: a model's object id, the label under a plane hit, else 0.
    static int hitStructure(std::shared_ptr<zopGraphics::NodeHit> const& hit);
    void updateHover(zopMath::Point2<int> location, bool startTimer, bool repaint);
    void setHoveredStructure(int id, bool startTimer, bool repaint);
    int getHoveredStructure() const;
    void updateCursor();
    bool moveCrossSectionsToPin(zopVolumeApp::PinPtr const& pin);
    // Moves the slice of the cross-section view whose plane the pin lies at onto
    // the pin; false without a shown plane or that view.
    bool showPinInCrossSection(zopVolumeApp::PinPtr const& pin);

    // Frames.
    void renderScene() override;
    void renderSceneLeftEye() override;
    void renderSceneRightEye() override;
    std::unique_ptr<zopImaging::cImage> renderToImage(ImageSize size,
                                                      Color const* background = nullptr) override;
    // The debug text and the text regions over the frame.
    void renderOverlays() override;

    // Input.
    void onBoundsChanged(Bounds const& bounds, Bounds const& old) override;
    void onHitTest(zopUI::HitTestEventArg const& event) override;
    void onTouch(zopUI::TouchEventArg const& event) override;
    void onTapBehavior(zopUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zopUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zopUI::FingerCountChangedEventArg& event) override;
    void onManipulation(zopUI::ManipulationEventArg const& event) override;
    std::optional<Vec3> calculateInteractiveCenterOfRotation(zopUI::TouchEventArg const& touch) override;

    void manipulateDrag(zopUI::ManipulationEventArg const& event, bool rotate, Viewport const& viewport);
    void manipulatePinch(zopUI::ManipulationEventArg const& event, Viewport const& viewport);
    void manipulateScroll(zopUI::ManipulationEventArg const& event, Viewport const& viewport);

private:
    void initializeScene();
    void connectProperties();
    void onPinPlaced(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                     std::shared_ptr<zopVolumeApp::cPinScene> const& scene, Vec3 const& position);
    void frameDataset();
    void writeDebugText();
    void renderEye(int eye);
    void paintClonedViews();
    void saveCamera();
    void reportCameraChange();
    void closeWheelZoom();
    template <typename Step>
    void manipulate(zopUI::ManipulationEventArg const& event, bool drag, bool rotate, Step const& step);
    Viewport viewportSize() const { return {getBounds().width, getBounds().height}; }
    bool isOverOwnPin() const { return isOwnPinHit(mCurrentHit); }
    bool isNearSliceButOffIt(zopVolumeApp::PinPtr const& pin) const;
    void tapActions(zopUI::TouchEventArg const& event);
    void placePin(zopUI::TouchEventArg const& event);
    bool routePin(zopUI::ManipulationEventArg const& event, bool overPin);
    int cursorForTool() const;
    // Hands a pointer record to the overlay panel in use; false when there is none.
    bool routeToOverlay(zopUI::ManipulationEventArg const& event);

    Vec2 mPendingFitExtent;
    std::shared_ptr<Camera> mSavedCamera;
    std::shared_ptr<cQRX3DScene> mScene;
    std::vector<std::shared_ptr<zopGraphics::cTextRegion>> mTextRegions;
    cOverlayViewManager mOverlayViewManager;
    std::unique_ptr<zopUtilities::cTimer> mHoverResetTimer;
    // A burst of wheel notches is one camera change: open from its first
    // notch until the wheel has rested (the timer) or another change begins.
    std::unique_ptr<zopUtilities::cTimer> mWheelRestTimer;
    std::shared_ptr<Camera> mWheelCamera;
    // Fires once from the main loop after the first frame that shows the body.
    std::unique_ptr<zopUtilities::cTimer> mAfterBodyFrameTimer;
    bool mBodyFrameDrawn = false;
    bool mWheelZoomOpen = false;
    std::shared_ptr<zopGraphics::cSeparator> mSepPopups;
    std::shared_ptr<zopGraphics::NodeHit> mCurrentHit;
    int32_t mDragMode = kDragModeNone;
    bool mRightButtonDown = false;
    int32_t mNavigationTool = 0;
    bool mHoldActive = false;
    DatasetPtr mDataset;
    bool mLastInputFromMouse = false;
    std::function<void()> mPendingPinAction;
    std::function<void()> mAfterRenderAction;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    double mLastRenderSeconds = 0;
    std::vector<std::shared_ptr<cClonedModelSceneView>> mClonedViews;
    // Last, so that the listeners go before what they use: on the view's own
    // events, its timers, camera and scene; on the dataset; on each text region.
    std::vector<zopCore::cScopedConnection> mOwnConnections;
    zopCore::cScopedConnection mDatasetConnection;
    std::map<zopGraphics::cTextRegion const*, std::vector<zopCore::cScopedConnection>> mRegionConnections;
};

} // namespace Quoravex
