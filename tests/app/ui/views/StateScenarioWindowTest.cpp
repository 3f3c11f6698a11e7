#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/shell/cApplicationMenuHandler.h"
#include "app/state/cState.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cQRXPinManager.h"
#include "graphics/cCamera.h"
#include "morphidex/cColorTable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"
#include "RunningViews.h"

namespace
{
using namespace Quoravex;
using Store = QRXPropertyStore;
using Vec3 = zopMath::Vector3<float>;
using Color = zopMorphidex::cColorTable::Color;

constexpr int kLiver = 140;
constexpr uint8_t kVisible = 2;
Vec3 const kInsideLiver{280, 224, 630};
Color const kHeartColor{20, 200, 90, 255};

// Every view draws a new frame; the picture of the window then.
app_test::sPixels windowPicture(GtkWidget* window, cUIManager const& manager)
{
    app_test::drawNewFrame(*manager.getModelSceneView());
    for (int axis : {0, 1, 2})
        app_test::drawNewFrame(*manager.getCrossSectionArea(axis)->getCrossSectionView());
    app_test::settle(std::chrono::milliseconds(500));
    return app_test::pixelsOf(window);
}

// The first point of a grid over the 3D view where a structure other than the
// one given lies; (-1, -1) when there is none.
zopMath::Point2<int> structurePoint(cModelSceneView& view, int other)
{
    for (int y = view.getBounds().height / 3; y < view.getBounds().height * 2 / 3; y += 10)
        for (int x = view.getBounds().width / 3; x < view.getBounds().width * 2 / 3; x += 10)
        {
            view.hitTestAt({x, y});
            int const hit = cModelSceneView::hitStructure(view.getCurrentHit());
            if (hit != 0 && hit != other)
                return {x, y};
        }
    return {-1, -1};
}

// The pictures of the three cross-section views, each after a new frame.
std::vector<app_test::sPixels> sectionPictures(cUIManager const& manager)
{
    std::vector<app_test::sPixels> pictures;
    for (int axis : {0, 1, 2})
    {
        auto const& view = manager.getCrossSectionArea(axis)->getCrossSectionView();
        app_test::drawNewFrame(*view);
        pictures.push_back(app_test::pixelsOf(app_test::widgetOf(*view)));
    }
    return pictures;
}

// One user action with what shows that it is done and that it is undone.
struct sStep
{
    std::string mName;
    std::function<void()> mDo;
    std::function<bool()> mDone;
    std::function<bool()> mUndone;
};

using StateScenarioWindowTest = app_test::RunningApplicationTest;

// The user hides the liver, colours the heart, moves the section point and
// places a pin, each undone and redone once done; the state then captured
// comes back after a reset of the application: the structures, colours,
// section point and pins as captured, the cross-section views showing what
// they showed, the 3D camera looking from where it looked.
void runScenario(GtkWidget* window)
{
    auto const manager = cUIManager::getPublished();
    auto const view = manager->getModelSceneView();
    GtkWidget* const widget = app_test::widgetOf(*view);
    ASSERT_TRUE(widget);
    auto const dataset = view->getDataset();
    auto const undo = Store::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
    auto const tools = Store::getProperty<std::shared_ptr<cToolManager>>(QRXProperty::kToolManager);
    auto const pins =
        Store::getProperty<std::shared_ptr<zopVolumeApp::cPinManager>>(QRXProperty::kPinManager);
    auto const userPins = pins->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    auto const states = dataset->getIdentifiableObjectStateModel();
    auto const table = dataset->getColorTable();
    auto const axial = manager->getCrossSectionArea(2)->getCrossSectionView();
    GtkWidget* const axialWidget = app_test::widgetOf(*axial);
    ASSERT_TRUE(axialWidget && userPins && table);
    // The right atrium's object.
    auto const kHeart = dataset->getMorphidexStateModel()->getObjectIdForStructureId(1960);
    Color const heartBefore = table->getStructureColor(kHeart);
    Vec3 const sectionBefore = dataset->getCrossSectionTransform().getTranslation();
    size_t const pinsBefore = userPins->getPins().size();
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    Vec3 const liver = app_test::projectInView(*view, kInsideLiver);
    ui_test::XInput input;

    std::vector<sStep> const steps = {
        {"hide the liver",
         [&]
         {
             tools->setTool(kToolDissect);
             input.click(widget, liver.x, liver.y);
         },
         [&] { return (states->getState(kLiver) & kVisible) == 0; },
         [&] { return (states->getState(kLiver) & kVisible) != 0; }},
        {"colour the heart", [&] { table->setStructureColor(kHeart, kHeartColor); },
         [&] { return table->getStructureColor(kHeart) == kHeartColor; },
         [&] { return table->getStructureColor(kHeart) == heartBefore; }},
        {"move the section point",
         [&]
         {
             double const x = gtk_widget_get_width(axialWidget) * 0.65;
             double const y = gtk_widget_get_height(axialWidget) * 0.7;
             app_test::drag(axialWidget, x, y, x + 50, y);
         },
         [&]
         { return std::fabs(dataset->getCrossSectionTransform().getTranslation().x - sectionBefore.x) > 5; },
         [&] {
             return std::fabs(dataset->getCrossSectionTransform().getTranslation().x - sectionBefore.x) <
                    0.01f;
         }},
        {"place a pin",
         [&]
         {
             tools->setTool(kToolPins);
             zopMath::Point2<int> const at = structurePoint(*view, kLiver);
             input.click(widget, at.x, at.y);
             ui_test::waitUntil([&] { return userPins->getPins().size() > pinsBefore; });
             // Closing the editor keeps the pin.
             if (auto const editor = std::dynamic_pointer_cast<cQRXPinManager>(pins)->getPinEditorPopup())
                 editor->setVisible(false);
             app_test::settle(std::chrono::milliseconds(800));
             tools->setTool(kToolHighlight);
         },
         [&] { return userPins->getPins().size() == pinsBefore + 1; },
         [&] { return userPins->getPins().size() == pinsBefore; }},
    };
    for (sStep const& step : steps)
    {
        step.mDo();
        EXPECT_TRUE(ui_test::waitUntil(step.mDone, std::chrono::seconds(10))) << step.mName;
        // A manipulation is recorded when its end arrives.
        app_test::settle(std::chrono::milliseconds(500));
        ASSERT_TRUE(undo->isUndoAvailable()) << step.mName;
        undo->undo();
        EXPECT_TRUE(ui_test::waitUntil(step.mUndone, std::chrono::seconds(10))) << "undo: " << step.mName;
        ASSERT_TRUE(undo->isRedoAvailable()) << step.mName;
        undo->redo();
        EXPECT_TRUE(ui_test::waitUntil(step.mDone, std::chrono::seconds(10))) << "redo: " << step.mName;
    }

    // Captured with the pointer outside the views, so that nothing is hovered.
    input.moveTo(window, gtk_widget_get_width(window) / 2.0, 20);
    app_test::settle();
    auto const captured = std::make_shared<cState>();
    captured->saveState();
    ASSERT_EQ(captured->getStatus(), kStateReady);
    app_test::sPixels const pictureBefore = windowPicture(window, *manager);
    std::vector<app_test::sPixels> const sectionsBefore = sectionPictures(*manager);
    ui_test::saveScreenshot(window, "state-app-1-captured");
    zopGraphics::cCamera const cameraBefore = *view->getCamera();
    Vec3 const sectionCaptured = dataset->getCrossSectionTransform().getTranslation();

    cApplicationMenuHandler::restoreFactoryState();
    EXPECT_TRUE(ui_test::waitUntil([&] { return (states->getState(kLiver) & kVisible) != 0; }))
        << "the reset shows the liver";
    EXPECT_EQ(userPins->getPins().size(), pinsBefore) << "the reset takes the pin away";
    windowPicture(window, *manager);
    ui_test::saveScreenshot(window, "state-app-2-reset");

    StateApplyResult result = NotApplied;
    bool answered = false;
    std::static_pointer_cast<cState const>(captured)->applyState(
        [&](StateApplyResult answer)
        {
            result = answer;
            answered = true;
        },
        int(ApplyAllButSwitch), false);
    EXPECT_TRUE(ui_test::waitUntil([&] { return answered; }));
    EXPECT_EQ(result, Applied);
    app_test::sPixels const pictureAfter = windowPicture(window, *manager);
    ui_test::saveScreenshot(window, "state-app-3-applied");
    EXPECT_EQ(states->getState(kLiver) & kVisible, 0) << "the liver hidden again";
    EXPECT_EQ(table->getStructureColor(kHeart), kHeartColor);
    EXPECT_EQ(userPins->getPins().size(), pinsBefore + 1);
    EXPECT_LT((dataset->getCrossSectionTransform().getTranslation() - sectionCaptured).length(), 0.01f);
    std::vector<app_test::sPixels> const sectionsAfter = sectionPictures(*manager);
    for (size_t axis = 0; axis < sectionsAfter.size(); ++axis)
        EXPECT_LT(app_test::differingShare(sectionsBefore[axis], sectionsAfter[axis]), 0.01)
            << "the cross-section view of axis " << axis << " shows as captured";
    // The 3D camera comes back looking from where it looked at the same point;
    // its distance follows the visible extent the state keeps (reported).
    zopGraphics::cCamera const& cameraAfter = *view->getCamera();
    EXPECT_LT((cameraAfter.getFocalPoint() - cameraBefore.getFocalPoint()).length(), 0.5f);
    EXPECT_LT((cameraAfter.getViewDirection() - cameraBefore.getViewDirection()).length(), 1e-3f);
    float const distanceRatio = cameraAfter.getFocalDistance() / cameraBefore.getFocalDistance();
    EXPECT_NEAR(distanceRatio, 1.0f, 0.03f);
    double const changed = app_test::differingShare(pictureBefore, pictureAfter);
    EXPECT_LT(changed, 0.05) << "the window shows what it showed when the state was captured";
    std::printf("state-app: the 3D camera's distance came back %.4f times the captured one; %.2f%% of the "
                "window's pixels differ\n",
                distanceRatio, changed * 100);
}

} // namespace

TEST_F(StateScenarioWindowTest, ACapturedStateComesBackAfterAResetAndEachStepUndoes)
{
    int const code = runScenarioThenQuit({"-winW", "1100", "-winH", "760"}, runScenario);
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
