/*
 * Checks the prosection area and its scene view: start state, camera fitting, view angle, change
 * events, taps and pins. The fixtures at the top build a headless window around a real area, so
 * touches and camera fits run against a view with a known pixel size. Order matters in them: a pin
 * manager has to be published before the view that is to use it is made. Tests on taps then fit a
 * known extent into the view, send a touch at a chosen pixel, and read the result back from the
 * pins or the last hit. Tests that need no layout use a bare area, whose width is still 0.
 */
#include "../state/StateServicesScope.h"
#include "app/views/ViewFitting.h"
#include "app/views/cProsectionArea.h"
#include "app/views/cProsectionSceneView.h"
#include "graphics/HitRecords.h"
#include "graphics/cHitTester.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"
#include "ui/cWindow.h"
#include "uibase/PointerEventArgs.h"
#include "volumeapp/SceneObjectType.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cProsectionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Quoravex;

namespace
{
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;

// The prosection area in a headless window of a chosen size.
struct sProsectionInWindow
{
    sProsectionInWindow(int width, int height)
    {
        // The area is initialized before it joins the window, and the bounds are given to window,
        // area and view in turn, so the view has its size without waiting for a layout pass.
        mArea->initialize();
        mWindow->addComponent(mArea);
        mWindow->setBounds({0, 0, width, height});
        mWindow->setDisplayable(true);
        mArea->setBounds({0, 0, width, height});
        view().setBounds({0, 0, width, height});
    }
    // Undoes setDisplayable(true) while window and area are both still alive, because members are
    // destroyed after this body has run.
    ~sProsectionInWindow() { mWindow->setDisplayable(false); }
    cProsectionSceneView& view() const { return *mArea->getProsectionSceneView(); }

    // Declared before the area and therefore destroyed after it.
    std::shared_ptr<zopUI::cFrame> mWindow = zopUI::cFrame::create("Prosection");
    std::shared_ptr<cProsectionArea> mArea = cProsectionArea::create();
};

// A pin manager handed to the views made after it, taken back when it goes.
struct sPublishedPinManager
{
    // Runs after both members are constructed, so the services scope already exists when the
    // manager is stored in it.
    sPublishedPinManager() { mServices->mPinManager = mManager; }
    std::shared_ptr<zopVolumeApp::cPinManager> mManager = std::make_shared<zopVolumeApp::cPinManager>();
    // Declared after the manager, so the scope ends first, while this struct still owns the
    // manager.
    cStateServicesScope mServices;
};

// A close-up prosection view with one user pin standing at the prosection's
// origin towards the camera, so the middle of the view is on the pin's head.
struct sProsectionWithPin
{
    sProsectionWithPin()
    {
        // The members are complete by now, so the view was made with the manager published. The
        // set joins the manager before it gets its pin.
        mPins.mManager->addPinSet(mSet, zopVolumeApp::kPinSetTypeUserProsection);
        // The direction is in the prosection's own space, whose +z is turned towards the camera at
        // world +y that the last line of this constructor sets.
        mPin->setDirection({0, 0, 1});
        mPin->setVisible(true);
        mSet->addPin(mPin);
        // Fits 40 by 40 units into 200 by 200 pixels, which is 0.2 units a pixel at the origin.
        // Pixel (100, 100) is the origin itself, where the pin stands.
        mWindow.view().setCameraAndFit({0, 100, 0}, {0, 0, 0}, {0, 0, -1}, {40, 40});
    }
    cProsectionSceneView& view() const { return mWindow.view(); }
    // Looks the graphical pin up again at each call, so two calls around a touch show whether the
    // touch changed the pin's look.
    float headRadius() const { return mSet->getGraphicalPin(mPin, scene())->getHeadRadius(); }
    std::shared_ptr<zopVolumeApp::cPinScene> scene() const
    {
        return view().getProsectionScene()->shared_from_this();
    }

    // Must stay above mWindow: members are constructed in declaration order, and the view inside
    // the window takes the manager that is published at that moment.
    sPublishedPinManager mPins;
    sProsectionInWindow mWindow{200, 200};
    std::shared_ptr<zopVolumeApp::cPinSet> mSet = std::make_shared<zopVolumeApp::cPinSet>(
        "UserProsectionPins", zopVolumeApp::kPinSetTypeUserProsection,
        std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
    zopVolumeApp::PinPtr mPin =
        std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUserProsection, 0, nullptr);
};

// Answers the rays through its node's z = 0 plane within 20 units of the origin.
class cFlatProsection : public zopGraphics::cHitTester
{
public:
    using Vec3 = zopMath::Vector3<float>;
    // Claims the test for this object, so the plane below answers and the node's mesh can stay
    // empty.
    bool handlesHitTest() const override { return true; }
    // Solves origin.z + along * direction.z = 0 for the ray. From z = 100 with direction z = -1,
    // along is 100 and the hit lies straight below the origin of the ray. The result is in
    // multiples of the direction's length.
    HitPtr ownRayTest(std::shared_ptr<zopGraphics::cNode> const& node, zopMath::TransformT<float> const&,
                      Vec3 const& origin, Vec3 const& direction, zopGraphics::sRay const&) override
    {
        // A ray parallel to the plane would divide by zero. It gets -1 instead, which the test for
        // along <= 0 turns into a miss, together with planes behind the ray or exactly at its
        // start.
        float const along = direction.z != 0 ? -origin.z / direction.z : -1.0f;
        Vec3 const at = origin + direction * along;
        if (along <= 0 || std::abs(at.x) > 20 || std::abs(at.y) > 20)
            return nullptr;
        // The normal is fixed at +z whichever side the ray came from, so the plane has one front.
        return std::make_unique<zopGraphics::GeometryHit>(node, at, Vec3(0, 0, 1), along);
    }
};

// Keeps the fields consistent for the kind of source: a mouse has the left button and no fingers,
// while other sources have no button and one finger. A test for another button overwrites
// mouseButtonType afterwards.
zopUI::PointerEventInfo pointerAt(int x, int y, zopUI::SourceEventType source)
{
    zopUI::PointerEventInfo pointer;
    pointer.location = {x, y};
    pointer.mouseButtonType = source == zopUI::kSourceMouse ? zopUI::kButtonLeft : zopUI::kButtonNone;
    pointer.fingerCount = source == zopUI::kSourceMouse ? 0 : 1;
    pointer.sourceType = source;
    return pointer;
}
} // namespace

// The area here is neither put in a window nor given bounds, so the values are those left by
// construction alone.
TEST(ProsectionView, StartsAboveTheOriginWithItsSceneDisabledUntilTheFirstFrame)
{
    auto const area = cProsectionArea::create();
    auto const& view = *area->getProsectionSceneView();
    EXPECT_FLOAT_EQ(view.getCamera()->getPosition().y, 1000.0f);
    EXPECT_NEAR(view.getCamera()->getViewDirection().y, -1.0f, 1e-5f);
    EXPECT_FALSE(view.getSceneRoot()->isEnabled());
    // Compared as vectors, so the order of the two types counts as well as their presence.
    EXPECT_EQ(view.getPinSetTypes(),
              (std::vector<zopVolumeApp::PinSetType>{zopVolumeApp::kPinSetTypeProsection,
                                                     zopVolumeApp::kPinSetTypeUserProsection}));
    EXPECT_EQ(area->getViewComponent(), area->getProsectionSceneView());
    EXPECT_EQ(view.getVisibleExtent().x, 0.0f) << "no extent before layout, not a division by zero";
}

// Fitting what the view shows keeps the camera where it is, whatever the
// view's shape and the camera's resize policy.
TEST(ProsectionView, FittingTheVisibleExtentKeepsTheDistance)
{
    struct sCase
    {
        int width, height, policy;
    };
    // Pairs a wide and a tall view with both the Width and the Height policy, so the policy's
    // dimension is once the longer and once the shorter side. The last row lets the camera pick
    // the side itself.
    for (sCase const& c :
         {sCase{400, 300, zopGraphics::cCamera::Width}, sCase{300, 400, zopGraphics::cCamera::Height},
          sCase{300, 400, zopGraphics::cCamera::Width}, sCase{400, 300, zopGraphics::cCamera::Height},
          sCase{300, 400, zopGraphics::cCamera::ShortestDimension}})
    {
        sProsectionInWindow window(c.width, c.height);
        auto& camera = *window.view().getCamera();
        camera.setViewResizePolicy(c.policy);
        camera.setPerspectiveViewAngle(kQuarterPi);
        // The camera starts at y = 1000, so this distance puts the focal point on the origin. The
        // fit has to give back both numbers.
        camera.setFocalDistance(1000.0f);
        std::vector<float> reported;
        // Connected after policy, angle and distance are set, so the list holds what the fit alone
        // reports. Its length is checked below: one fit is one camera event, even when the
        // distance hardly moves.
        window.mArea->mCameraEvent.connect(
            &reported, [&](auto const& now, auto const& before)
            { reported.push_back(now.getFocalDistance() - before.getFocalDistance()); });
        // The extent read from the view goes straight back in. A fit that used the wrong side, or
        // another angle than getVisibleExtent, would move the camera by the ratio of the sides,
        // for example 4 to 3.
        window.view().fitExtent(window.view().getVisibleExtent());
        EXPECT_NEAR(camera.getFocalDistance(), 1000.0f, 0.05f)
            << c.width << "x" << c.height << " " << c.policy;
        EXPECT_NEAR(camera.getPosition().y, 1000.0f, 0.05f);
        EXPECT_EQ(reported.size(), 1u);
    }
}

TEST(ProsectionView, FitsWaitForLayoutAndRefuseDegenerateCameras)
{
    auto const area = cProsectionArea::create();
    auto& view = *area->getProsectionSceneView();
    // There is no layout yet, so the extent is stored as pending instead of moving the camera. A
    // zero width is stored too.
    view.fitExtent({0, 50});
    EXPECT_EQ(view.getPendingFitExtent().y, 50.0f) << "kept, and ignored by the next frame (width 0)";
    // A later request replaces the pending one; the two are not merged.
    view.fitExtent({100, 50});
    EXPECT_EQ(view.getPendingFitExtent().x, 100.0f);

    // Two cameras without a usable orientation: the first stands on its own target and so has no
    // view direction, the second has an up vector of length zero. Each must be refused before any
    // state is written, which is why the pending width is still 100 and the height still 1000.
    view.setCameraAndFit({1, 2, 3}, {1, 2, 3}, {0, 1, 0}, {7, 7});
    view.setCameraAndFit({0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {7, 7});
    EXPECT_EQ(view.getPendingFitExtent().x, 100.0f) << "nothing changes, not even the pending extent";
    EXPECT_FLOAT_EQ(view.getCamera()->getPosition().y, 1000.0f);

    // A valid camera is split in two: the position is applied at once, and the extent waits for
    // the layout.
    view.setCameraAndFit({0, 0, 500}, {0, 0, 0}, {0, 1, 0}, {20, 10});
    EXPECT_FLOAT_EQ(view.getCamera()->getPosition().z, 500.0f);
    EXPECT_EQ(view.getPendingFitExtent().x, 20.0f);
}

TEST(ProsectionView, TheViewAngleFollowsTheViewsShareOfTheScreen)
{
    struct sCase
    {
        float viewWidth, viewHeight, screenWidth, screenHeight, angle;
        int policy;
    };
    // The quarter-pi angle is scaled by the view's share of the screen's longer side. A 500 wide
    // view on a 1000 by 600 screen gets 500 / 1000, half the angle; a 300 high view on a 600 by
    // 600 screen gets 300 / 600. The square screen counts as tall, so its policy is Height. The
    // first and last rows fill the longer side and keep the full angle, although their other side
    // does not fill the screen.
    for (sCase const& c : {sCase{1000, 300, 1000, 600, kQuarterPi, zopGraphics::cCamera::Width},
                           sCase{500, 300, 1000, 600, kQuarterPi / 2, zopGraphics::cCamera::Width},
                           sCase{500, 300, 600, 600, kQuarterPi / 2, zopGraphics::cCamera::Height},
                           sCase{300, 1000, 600, 1000, kQuarterPi, zopGraphics::cCamera::Height}})
    {
        zopGraphics::cCamera camera(zopGraphics::cCamera::Perspective, zopCore::cString());
        fitViewAngleToScreen(camera, c.viewWidth, c.viewHeight, c.screenWidth, c.screenHeight);
        EXPECT_NEAR(camera.getPerspectiveViewAngle(), c.angle, 1e-6f) << c.viewWidth << " " << c.screenWidth;
        EXPECT_EQ(camera.getViewResizePolicy(), c.policy);
    }
    zopGraphics::cCamera camera(zopGraphics::cCamera::Perspective, zopCore::cString());
    float const before = camera.getPerspectiveViewAngle();
    // A screen of size 0 would make the share a division by zero, so the call must leave the angle
    // it found.
    fitViewAngleToScreen(camera, 500, 300, 0, 0);
    EXPECT_EQ(camera.getPerspectiveViewAngle(), before) << "an unknown screen changes nothing";
}

TEST(ProsectionView, TheAreaReportsCameraAndCentreChanges)
{
    auto const area = cProsectionArea::create();
    std::vector<std::pair<float, float>> cameras;
    // Records the z of both cameras in each event. The second event's old value has to be the
    // first one's new value, which shows that the area passes on the state before the change and
    // not the current one twice.
    area->mCameraEvent.connect(&cameras, [&](auto const& now, auto const& before)
                               { cameras.emplace_back(now.getPosition().z, before.getPosition().z); });
    area->setCamera({0, 0, 40}, {}, 40.0f);
    area->setCamera({0, 0, 80}, {}, 80.0f);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_FLOAT_EQ(cameras[0].first, 40.0f);
    EXPECT_FLOAT_EQ(cameras[0].second, 0.0f) << "the camera before: (0, 1000, 0)";
    EXPECT_FLOAT_EQ(cameras[1].second, 40.0f);

    int centres = 0;
    area->mCenterOfRotationEvent.connect(&centres, [&](auto const&, auto const&) { ++centres; });
    // Without the flag the centre is reported but the camera keeps its distance of 80, although
    // the new centre at z = 10 is 70 away.
    area->setCenterOfRotation({0, 0, 10}, false);
    EXPECT_EQ(centres, 1);
    EXPECT_FLOAT_EQ(area->getCamera()->getFocalDistance(), 80.0f)
        << "the flag false keeps the focal distance";
    // With the flag the distance is measured again from the camera at z = 80 to the centre at z =
    // 30, which gives 50.
    area->setCenterOfRotation({0, 0, 30}, true);
    EXPECT_FLOAT_EQ(area->getCamera()->getFocalDistance(), 50.0f);
}

// Without a prosection under the pointer the pins tool places nothing, and a
// double tap finds no centre.
TEST(ProsectionView, TapsOnEmptySpaceCreateNothing)
{
    sProsectionInWindow window(200, 200);
    auto& view = window.view();
    view.setCurrentTool(kToolPins);
    zopUI::PointerEventInfo pointer;
    pointer.location = {100, 100};
    pointer.mouseButtonType = zopUI::kButtonLeft;
    pointer.sourceType = zopUI::kSourceMouse;
    view.onTouch({pointer, zopUI::kTouchTapped, 0.1f});
    // A miss still leaves a hit object, one that is not valid. The assertion guards the
    // dereference in the next line.
    ASSERT_TRUE(view.getLastHit());
    EXPECT_FALSE(view.getLastHit()->isValid());
    EXPECT_FALSE(view.calculateInteractiveCenterOfRotation({pointer, zopUI::kTouchDoubleTapped, 0.1f}));
    zopUI::TapBehaviorRequestArg request;
    view.onTapBehavior(request);
    // The behaviour is a set of flags, so the one bit is tested and others may be set beside it.
    EXPECT_NE(request.behavior & zopUI::kEnableLongPress, 0) << "a held touch places a pin";
}

// A tap with the pins tool on a flat prosection facing the camera: the left
// button places a user pin there whose stem stands towards the viewer, and
// opens it for editing unless the pin mode is 1; the right button places none.
TEST(ProsectionView, ALeftTapOnTheProsectionPlacesAPinFacingTheViewer)
{
    struct sCase
    {
        zopUI::MouseButton button;
        int pinMode;
        bool placed, edited;
    };
    // The first two rows differ in the pin mode alone and show that it decides about the editor,
    // not about the placing. The third shows that the right button stops both.
    for (sCase const& c :
         {sCase{zopUI::kButtonLeft, 0, true, true}, sCase{zopUI::kButtonLeft, 1, true, false},
          sCase{zopUI::kButtonRight, 0, false, false}})
    {
        // Made before the window, so that the window's view finds this manager.
        sPublishedPinManager pins;
        sProsectionInWindow window(200, 200);
        auto const set = std::make_shared<zopVolumeApp::cPinSet>(
            "UserProsectionPins", zopVolumeApp::kPinSetTypeUserProsection,
            std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
        set->setEditIconsAllowed(true);
        pins.mManager->addPinSet(set, zopVolumeApp::kPinSetTypeUserProsection);
        pins.mManager->setPinMode(c.pinMode);
        // Filled by the edit event, which carries more arguments than the pin; the handler ignores
        // the rest.
        std::vector<zopVolumeApp::PinPtr> edited;
        pins.mManager->getEditPinEvent().connect(&edited,
                                                 [&](auto const& pin, auto...) { edited.push_back(pin); });
        // The prosection: its z = 0 plane, its front (+z) towards the camera.
        using Mesh = zopGraphics::cTriangleMeshNode::MeshPtr::element_type;
        auto const node = std::make_shared<zopGraphics::cTriangleMeshNode>(std::make_shared<Mesh>(), "Flat");
        // The mesh is empty, so the rays can meet nothing but this tester's plane.
        node->setHitTester(std::make_shared<cFlatProsection>());
        node->setHitInfo(1, zopVolumeApp::kSceneObjectUprightModel, 0);
        auto& view = window.view();
        // Hung below the space node, so the plane turns with the prosection's space and its +z
        // ends up facing the camera above.
        view.getProsectionScene()->getSpaceNode()->addNode(node);
        // Shows 40 units across 200 pixels, so a pixel is 0.2 units at the plane and the tap 40
        // pixels off the middle lies 8 units away, inside the plane's limit of 20.
        view.setCameraAndFit({0, 100, 0}, {0, 0, 0}, {0, 0, -1}, {40, 40});
        view.setCurrentTool(kToolPins);

        // 40 pixels left of the middle is 8 units along the prosection's -x.
        zopUI::PointerEventInfo pointer = pointerAt(60, 100, zopUI::kSourceMouse);
        // pointerAt gives the mouse the left button, so the row's button has to be set after it.
        pointer.mouseButtonType = c.button;
        view.onTouch({pointer, zopUI::kTouchTapped, 0.1f});
        // Stops here on a wrong count, because front() below needs a pin to be there.
        ASSERT_EQ(set->getPins().size(), c.placed ? 1u : 0u) << c.button;
        EXPECT_EQ(edited.size(), c.edited ? 1u : 0u) << c.pinMode;
        // The list is destroyed before the manager that holds the handler, so the handler goes
        // first, ahead of the continue that ends the pass for the right button.
        pins.mManager->getEditPinEvent().disconnect(&edited);
        if (!c.placed)
            continue;
        auto const& pin = *set->getPins().front();
        EXPECT_NEAR(pin.getPosition().x, -8.0f, 0.1f);
        EXPECT_NEAR(pin.getPosition().y, 0.0f, 0.1f);
        EXPECT_NEAR(pin.getPosition().z, 0.0f, 0.1f);
        // The plane's normal and the way to the viewer are both +z here, so the stem must come out
        // as +z in the prosection's space.
        EXPECT_NEAR(pin.getDirection().z, 1.0f, 1e-4f) << "the stem stands towards the viewer";
    }
}

// A tap on a pin's head toggles its label (not a "no tap"); a finger's tap also
// takes back the hover look the touch gave the pin.
TEST(ProsectionView, TapsOnAPinToggleItsLabelAndAFingersTapEndsItsHover)
{
    struct sCase
    {
        ToolType tool;
        zopUI::TouchAction action;
        zopUI::SourceEventType source;
        bool labelShown, hoverLook;
    };
    // The second row is the touch that does not count as a tap: the label stays hidden, but the
    // pin is still hovered. The finger rows lose the hover look with both tools, while the mouse
    // rows keep it. The last two rows show that the label toggles with tools other than the pins
    // tool too.
    for (sCase const& c : {sCase{kToolPins, zopUI::kTouchTapped, zopUI::kSourceMouse, true, true},
                           sCase{kToolPins, zopUI::kTouchNoTapped, zopUI::kSourceMouse, false, true},
                           sCase{kToolPins, zopUI::kTouchTapped, zopUI::kSourceGesture, true, false},
                           sCase{kToolMove, zopUI::kTouchTapped, zopUI::kSourceGesture, true, false},
                           sCase{kToolHighlight, zopUI::kTouchTapped, zopUI::kSourceMouse, true, true}})
    {
        // A new fixture for each row, so the label starts hidden and one toggle shows it.
        sProsectionWithPin fixture;
        // Taken before the touch. The hover look is recognised by a head radius that differs from
        // this one.
        float const plainRadius = fixture.headRadius();
        fixture.view().setCurrentTool(c.tool);
        fixture.view().onTouch({pointerAt(100, 100, c.source), c.action, 0.1f});
        ASSERT_TRUE(fixture.view().isOverOwnPin()) << "the middle of the view is on the pin's head";
        EXPECT_EQ(fixture.mPin->isTextVisible(), c.labelShown)
            << c.tool << " " << c.action << " " << c.source;
        EXPECT_EQ(fixture.headRadius() != plainRadius, c.hoverLook) << c.tool << " " << c.source;
        // With the pins tool a tap on the prosection would place a pin, so the count proves that
        // the pin under the pointer took the tap.
        EXPECT_EQ(fixture.mSet->getPins().size(), 1u) << "a tap on a pin creates none";
    }
}

// While a pin follows the pointer for one of the view's pin sets, turning the
// camera turns the pin's stem towards it; a pin for another view's set stays.
TEST(ProsectionView, TheInteractivePinOfItsOwnSetsFacesTheCamera)
{
    using Vec3 = zopMath::Vector3<float>;
    for (auto const type : {zopVolumeApp::kPinSetTypeUserProsection, zopVolumeApp::kPinSetTypeUser3D})
    {
        sProsectionWithPin fixture;
        // Added in both passes, so that a placement can start for either type and the passes
        // differ in nothing but the type.
        fixture.mPins.mManager->addPinSet(
            std::make_shared<zopVolumeApp::cPinSet>("User3DPins", zopVolumeApp::kPinSetTypeUser3D,
                                                    std::make_shared<zopVolumeApp::cPinStateApplier>(true),
                                                    nullptr),
            zopVolumeApp::kPinSetTypeUser3D);
        auto& manager = *fixture.mPins.mManager;
        manager.startPinPlacement(type, fixture.scene());
        auto const& pin = *manager.getInteractivePin();
        ASSERT_TRUE(pin.isEnabled());
        // The stem is the pin's local +z turned by its current placement, so each call reads the
        // present state.
        auto const stem = [&] { return pin.getPlacement().getRotation().rotateVector({0, 0, 1}); };
        Vec3 const before = stem();

        auto& camera = *fixture.view().getCamera();
        // From (300, 200, 100) towards the origin, the way back to the camera is about (0.80,
        // 0.53, 0.27) in world space. No touch and no frame follows, so the camera change itself
        // has to turn the pin.
        camera.setPosition({300, 200, 100});
        camera.lookAt({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
        // The pin's placement is in the prosection's space, so the world direction goes through
        // the inverse space transform before it is compared. For the other view's set the stem
        // from before the move is expected.
        Vec3 const expected =
            type == zopVolumeApp::kPinSetTypeUser3D
                ? before
                : fixture.view().getProsectionScene()->getInverseSpaceTransform().transformVector(
                      -camera.getViewDirection());
        Vec3 const after = stem();
        EXPECT_NEAR(after.x, expected.x, 1e-4f) << int(type);
        EXPECT_NEAR(after.y, expected.y, 1e-4f) << int(type);
        EXPECT_NEAR(after.z, expected.z, 1e-4f) << int(type);
        // Ends the placement started above before the fixture and its scene are destroyed.
        manager.endPinInteraction(false, false);
    }
}

TEST(ProsectionView, ManipulationModesOutsideOneToFiveAreFree)
{
    auto const area = cProsectionArea::create();
    auto& view = *area->getProsectionSceneView();
    // The order matters: 6 comes right after 5, and -1 right after 1, so an invalid mode has to
    // reset the rotation mode to 0 and may not just leave the last valid one in place.
    for (auto const& [mode, expected] : {std::pair{2, 2}, std::pair{0, 0}, std::pair{5, 5}, std::pair{6, 0},
                                         std::pair{1, 1}, std::pair{-1, 0}})
    {
        view.setManipulationMode(mode);
        EXPECT_EQ(view.getRotationMode(), expected) << mode;
    }
}
