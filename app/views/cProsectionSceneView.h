#pragma once

#include "app/views/ViewTypes.h"
#include "app/views/cApplicationSceneView.h"
#include "core/EventBase.h"
#include "core/cConnectionSet.h"
#include "core/cScopedConnection.h"
#include "graphics/HitRecords.h"
#include "graphics/cCamera.h"
#include "math/Point2.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "ui/cGraphicsView3D.h"
#include "volumeapp/PinTypes.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zopVolumeApp
{
class cDatasetHitTester;
class cProsection;
class cProsectionScene;
} // namespace zopVolumeApp

namespace Quoravex
{

class cDatasetManager;
class cToolManager;
class cViewPropertyBinder;

// The 3D view of the active prosection: its own scene (the nodes of every
// prosection series and the prosection pins), camera and renderer, a hit
// tester for the active prosection, camera fitting for saved prosection
// cameras, and pointer input: picking, the cursor, placing, dragging, labelling
// and editing pins with the pins tool, and the double tap that sets the
// centre of rotation. Camera changes are reported as (camera now, camera
// before) for the prosection area.
class cProsectionSceneView : public cApplicationSceneView<zopUI::cGraphicsView3D>
{
public:
    using HitPtr = std::shared_ptr<zopGraphics::NodeHit>;

    static constexpr char const* kPlaceCursorName = "HighlightPlus";
    static constexpr char const* kInvalidCursorName = "HighlightInvalid";
    static constexpr int kPinUndoTitle = 962;
    static constexpr int kPinRedoTitle = 966;

    explicit cProsectionSceneView(std::initializer_list<zopVolumeApp::PinSetType> pinSetTypes);
    ~cProsectionSceneView() override;

    zopCore::EventBase<Camera const&, Camera const&> cameraChangeReported;

    zopVolumeApp::cProsectionScene* getProsectionScene() const { return mScene.get(); }
    std::shared_ptr<zopVolumeApp::cDatasetHitTester> const& getHitTester() const { return mHitTester; }

    // Camera operations (the UI manager saves and restores the prosection camera with them).
    Vec2 getVisibleExtent() const;
    void setCameraAndFit(Vec3 const& position, Vec3 const& target, Vec3 const& up, Vec2 const& extent);
    void fitExtent(Vec2 const& extent);
    void setCamera(Vec3 const& position, Quat const& orientation, float focalDistance);
    Vec2 getPendingFitExtent() const { return mPendingFitExtent; }
    // The navigation's rotation mode: 1 to 5 as given, anything else 0 (free).
    void setManipulationMode(int mode);
    // The screen showing the view, in pixels (0: unknown).
    void setScreenSize(int width, int height);

    void setCurrentTool(ToolType tool);

    // Input.
    void hitTestAt(zopMath::Point2<int> location);
    HitPtr const& getLastHit() const { return mLastHit; }
    HitPtr const& getLocalHit() const { return mLocalHit; }
    void updateCursor();
    bool isOverOwnPin() const { return isOwnPinHit(mLastHit); }

    void renderScene() override;
    void onBoundsChanged(Bounds const& bounds, Bounds const& old) override;
    void onHitTest(zopUI::HitTestEventArg const& event) override;
    void onTouch(zopUI::TouchEventArg const& event) override;
    void onTapBehavior(zopUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zopUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zopUI::FingerCountChangedEventArg& event) override;
    void onManipulation(zopUI::ManipulationEventArg const& event) override;
    std::optional<Vec3> calculateInteractiveCenterOfRotation(zopUI::TouchEventArg const& touch) override;

private:
    void initializeScene();
    // The managers followed: the application's, from the start.
    void followDatasetManager(std::shared_ptr<cDatasetManager> const& manager);
    void followToolManager(std::shared_ptr<cToolManager> const& tools);
    void onCameraChanged();
    void turnInteractivePinToViewer();
    void separatePinLabels();
    void reportCameraChange();
    void onActiveProsection(std::shared_ptr<zopVolumeApp::cProsection> const& incoming,
                            std::shared_ptr<zopVolumeApp::cProsection> const& outgoing);
    void onPinEdit(zopVolumeApp::PinPtr const& pin, std::shared_ptr<zopVolumeApp::cPinScene> const& scene,
                   Vec3 const& point);
    bool isSurfaceHit() const;
    void tapActions(zopUI::TouchEventArg const& event);
    void createPinAtHit();
    bool routePin(zopUI::ManipulationEventArg const& event, bool overPin);

    Vec2 mPendingFitExtent;
    Camera mPreviousCamera;
    std::shared_ptr<zopVolumeApp::cProsectionScene> mScene;
    std::shared_ptr<zopVolumeApp::cDatasetHitTester> mHitTester;
    HitPtr mLastHit;
    HitPtr mLocalHit;
    std::function<void()> mPostRenderAction;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::weak_ptr<cToolManager> mToolManager;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    // Frames asked for in a row to place the pin labels.
    int mLabelFrames = 0;
    // Last, so that the listeners go before what they use: on the view's own
    // events, its camera and scene; on the dataset manager, its series and the
    // tool manager.
    std::vector<zopCore::cScopedConnection> mOwnConnections;
    std::vector<zopCore::cScopedConnection> mManagerConnections;
    zopCore::cConnectionSet mSeriesConnections;
    zopCore::cScopedConnection mToolConnection;
};

} // namespace Quoravex
