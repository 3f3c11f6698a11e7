/*
 * Pins down the 3D view's camera arithmetic and its reports, using a view in a window of known
 * size so that distances can be worked out by hand. Most tests aim the camera at the origin, act
 * through the view and read the camera back; changes are also watched through the view's report
 * event. The remaining tests cover following a replaced tool manager and a mouse drag, which
 * reports once on release and not for every move.
 */
#include "../state/UIServicesScope.h"
#include "ViewFixtures.h"

#include "app/tools/cToolManager.h"
#include "graphics/cCamera.h"
#include "uibase/ManipulationEventArg.h"
#include "uibase/cMouseEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using Quoravex::cModelSceneView;

namespace
{
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;

// Puts the camera 100 units from the origin on the z axis with a 45 degree angle, the starting
// point for the distances worked out in the tests.
void aimAtOrigin(cModelSceneView& view)
{
    auto& camera = *view.getCamera();
    camera.setPerspectiveViewAngle(kQuarterPi);
    camera.setViewResizePolicy(zopGraphics::cCamera::Height);
    camera.setPosition({0, 0, 100});
    camera.lookAt({0, 0, 0}, {0, 1, 0});
}
} // namespace

TEST(ModelSceneViewCamera, FittingAnExtentPlacesTheCameraSoTheLargerSideFillsTheView)
{
    sModelViewInWindow window(400, 400);
    cModelSceneView& view = *window.mView;
    aimAtOrigin(view);
    std::vector<float> reportedDistances;
    view.cameraChangeReported.connect(&window,
                                      [&](zopGraphics::cCamera const& after, zopGraphics::cCamera const&)
                                      { reportedDistances.push_back(after.getFocalDistance()); });

    view.fitExtent({100, 300});

    // The taller side decides in a square view: half of 300 over the tangent of 22.5 degrees is
    // 150 / 0.41421 = 362.13.
    EXPECT_NEAR(view.getCamera()->getFocalDistance(), 362.13f, 0.01f);
    EXPECT_NEAR(view.getCamera()->getPosition().z, 362.13f, 0.01f);
    // The camera moved back along its axis and still looks at the origin.
    EXPECT_NEAR(view.getCamera()->getFocalPoint().z, 0.0f, 1e-3f);
    ASSERT_EQ(reportedDistances.size(), 1u);
    EXPECT_NEAR(reportedDistances[0], 362.13f, 0.01f);
    view.cameraChangeReported.disconnect(&window);
}

TEST(ModelSceneViewCamera, AFitBeforeTheViewIsShownWaitsForTheFirstFrame)
{
    auto const view = std::make_shared<cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    aimAtOrigin(*view);
    int reports = 0;
    view->cameraChangeReported.connect(&reports, [&](auto const&...) { ++reports; });

    view->fitExtent({100, 300});

    // The extent is kept for later while the camera stays at its 100 units and no change is
    // reported.
    EXPECT_EQ(view->getPendingFitExtent().x, 100.0f);
    EXPECT_NEAR(view->getCamera()->getPosition().z, 100.0f, 1e-4f);
    EXPECT_EQ(reports, 0);
    view->cameraChangeReported.disconnect(&reports);
}

TEST(ModelSceneViewCamera, VisibleExtentKeepsItsFormulaAndDriftsFromTheFit)
{
    sModelViewInWindow window(400, 200);
    cModelSceneView& view = *window.mView;
    aimAtOrigin(view);

    // Width policy: the width comes back; the height scales the half angle,
    // not its tangent, and reads 144.07 where the view shows 150.
    view.getCamera()->setViewResizePolicy(zopGraphics::cCamera::Width);
    view.fitExtent({300, 100});
    auto visible = view.getVisibleExtent();
    EXPECT_NEAR(visible.x, 300.0f, 0.01f);
    // The view is twice as wide as high, so the formula halves 22.5 to 11.25 degrees: 2 * 362.13 *
    // tan(11.25) = 144.07.
    EXPECT_NEAR(visible.y, 144.07f, 0.01f);

    // Height policy (the camera's default): the formula takes the vertical
    // angle for the horizontal one, so one round trip halves the distance.
    view.getCamera()->setViewResizePolicy(zopGraphics::cCamera::Height);
    view.fitExtent({300, 100});
    float const fitted = view.getCamera()->getFocalDistance();
    visible = view.getVisibleExtent();
    view.fitExtent(visible);
    // A width of 300 needs a height of 150 at this 2:1 shape, more than the 100 asked for, so the
    // distance is 75 / 0.41421 = 181.07. The visible width then reads 150 instead of 300, and
    // fitting that gives half the distance.
    EXPECT_NEAR(fitted, 181.07f, 0.01f);
    EXPECT_NEAR(view.getCamera()->getFocalDistance() / fitted, 0.5f, 1e-3f);
}

TEST(ModelSceneViewCamera, ZeroSizedViewsNeitherFitNorDivideByZero)
{
    sModelViewInWindow window(0, 0);
    cModelSceneView& view = *window.mView;
    aimAtOrigin(view);

    view.fitExtent({100, 300});

    // With no size there is no shape to fit to, so the extent is held as it is for an unshown
    // view, and the position stays finite.
    EXPECT_EQ(view.getPendingFitExtent().x, 100.0f);
    EXPECT_TRUE(std::isfinite(view.getCamera()->getPosition().z));
    EXPECT_EQ(view.getVisibleExtent().x, 0.0f);
}

TEST(ModelSceneViewCamera, ResizingKeepsTheApparentSizeOfTheScene)
{
    struct sCase
    {
        int screenWidth;
        int screenHeight;
        int viewWidth;
        int viewHeight;
        float degrees;
        int policy;
    };
    // The angle is 45 degrees scaled by the view's share of the screen along its longer side: 800
    // of 1600 wide gives 22.5, the full 1600 gives 45. The upright screen uses heights instead,
    // 800 of 1600, and the height policy.
    for (sCase const row : {sCase{1600, 900, 800, 600, 22.5f, zopGraphics::cCamera::Width},
                            sCase{1600, 900, 1600, 600, 45.0f, zopGraphics::cCamera::Width},
                            sCase{900, 1600, 400, 800, 22.5f, zopGraphics::cCamera::Height}})
    {
        sModelViewInWindow window(10, 10);
        // The screen size has to be set before the window's bounds, because the resize is what
        // works out the angle from it.
        window.mView->setScreenSize(row.screenWidth, row.screenHeight);
        window.mWindow->setBounds({0, 0, row.viewWidth, row.viewHeight});
        EXPECT_NEAR(window.mView->getCamera()->getPerspectiveViewAngle() * 180 / std::numbers::pi_v<float>,
                    row.degrees, 1e-3f)
            << row.viewWidth << "x" << row.viewHeight;
        EXPECT_EQ(window.mView->getCamera()->getViewResizePolicy(), row.policy);
    }
}

TEST(ModelSceneViewCamera, ADegenerateLookAtLeavesTheCameraAlone)
{
    sModelViewInWindow window;
    cModelSceneView& view = *window.mView;
    aimAtOrigin(view);
    auto const before = view.getCamera()->getPosition();

    // The first call has eye and target at one point, so no viewing direction; the second has a
    // zero up vector. Either one taking effect would move z from 100 to 5.
    view.setCameraLookAt({5, 5, 5}, {5, 5, 5}, {0, 1, 0}, {10, 10});
    view.setCameraLookAt({5, 5, 5}, {0, 0, 0}, {0, 0, 0}, {10, 10});

    EXPECT_EQ(view.getCamera()->getPosition().z, before.z);
}

TEST(ModelSceneViewCamera, StandardViewsPastTheSixthShowTheThird)
{
    sModelViewInWindow window;
    cModelSceneView& view = *window.mView;
    view.showStandardView(2);
    auto const third = view.getCamera()->getOrientation();
    // Another view is shown in between, so that the match below cannot come from the camera merely
    // staying where it was.
    view.showStandardView(0);
    view.showStandardView(7);
    auto const seventh = view.getCamera()->getOrientation();
    EXPECT_NEAR(seventh.x, third.x, 1e-5f);
    EXPECT_NEAR(seventh.y, third.y, 1e-5f);
    EXPECT_NEAR(seventh.z, third.z, 1e-5f);
    EXPECT_NEAR(seventh.w, third.w, 1e-5f);
}

// The tool chosen on the toolbar reaches the 3D view through the tool manager,
// whether the manager was there before the view or handed after it.
TEST(ModelSceneViewTools, TheViewFollowsTheToolManager)
{
    auto const early = std::make_shared<Quoravex::cToolManager>();
    early->setTool(Quoravex::kToolDissect);
    cUIServicesScope services;
    // The manager is in the services before the window creates its view, so the view has to pick
    // it up while being built.
    services->mToolManager = early;
    sModelViewInWindow window;
    EXPECT_EQ(window.mView->getCurrentTool(), Quoravex::kToolDissect);
    early->setTool(Quoravex::kToolPins);
    EXPECT_EQ(window.mView->getCurrentTool(), Quoravex::kToolPins);

    auto const late = std::make_shared<Quoravex::cToolManager>();
    window.mView->setToolManager(late);
    EXPECT_EQ(window.mView->getCurrentTool(), late->getTool());
    // A view still listening to the first manager would switch to the move tool here.
    early->setTool(Quoravex::kToolMove);
    EXPECT_EQ(window.mView->getCurrentTool(), late->getTool()) << "the replaced manager is let go";
}

TEST(ModelSceneViewCamera, ADragReportsOneCameraChangeAtItsEndWithTheCameraFromItsStart)
{
    sModelViewInWindow window;
    cModelSceneView& view = *window.mView;
    aimAtOrigin(view);
    view.setRotationCenter({0, 0, 0}, false);
    auto const start = view.getCamera()->getOrientation();
    std::vector<std::pair<zopMath::QuaternionT<float>, zopMath::QuaternionT<float>>> reports;
    view.cameraChangeReported.connect(
        &window, [&](zopGraphics::cCamera const& after, zopGraphics::cCamera const& before)
        { reports.emplace_back(after.getOrientation(), before.getOrientation()); });

    view.fireMouseEvent(zopUI::cMouseEvent(zopUI::kMousePressed, {200, 200}, zopUI::kButtonLeft, 0));
    // Six moves, from 210 to 260, turn the camera step by step; the single report expected below
    // shows that none of them reported by itself.
    for (int x = 210; x <= 260; x += 10)
        view.fireMouseEvent(zopUI::cMouseEvent(zopUI::kMouseDragged, {x, 200}, zopUI::kButtonLeft, 0));
    view.fireMouseEvent(zopUI::cMouseEvent(zopUI::kMouseReleased, {260, 200}, zopUI::kButtonLeft, 0));

    ASSERT_EQ(reports.size(), 1u);
    // The earlier camera is the one from the press, not from the last move before the release.
    EXPECT_EQ(reports[0].second, start);
    EXPECT_EQ(reports[0].first, view.getCamera()->getOrientation());
    EXPECT_NE(reports[0].first, start);
    // The release ends the drag and puts the mode back to 0.
    EXPECT_EQ(view.getDragMode(), 0);
    view.cameraChangeReported.disconnect(&window);
}
