#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cQRX3DScene.h"
#include "app/views/cQRXPinManager.h"
#include "morphidex/cColorTable.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <algorithm>
#include <cmath>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"
#include "RunningViews.h"

namespace
{
using namespace Quoravex;
using Store = QRXPropertyStore;
using Vec3 = zopMath::Vector3<float>;

constexpr int kLiver = 140;
constexpr uint8_t kHighlighted = 4;
// A point inside the phantom's liver, in the dataset's space.
Vec3 const kInsideLiver{280, 224, 630};

// The angle between two orientations, in degrees.
float degreesBetween(zopMath::QuaternionT<float> const& a, zopMath::QuaternionT<float> const& b)
{
    float const dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(dot, 1.0f)) * 180 / 3.14159265f;
}

// The colour change in a square of 9 x 9 pixels around a point.
int changeAround(app_test::sPixels const& a, app_test::sPixels const& b, int x, int y)
{
    int change = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
        {
            uint8_t const* p = a.at(x + dx, y + dy);
            uint8_t const* q = b.at(x + dx, y + dy);
            change += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
        }
    return change / 81;
}

// The smallest box holding every pixel whose colour changed between two pictures.
struct sBox
{
    int mLeft = 0;
    int mTop = 0;
    int mRight = -1;
    int mBottom = -1;

    int width() const { return mRight - mLeft + 1; }
    int height() const { return mBottom - mTop + 1; }
};

sBox changedBox(app_test::sPixels const& a, app_test::sPixels const& b)
{
    sBox box{a.mWidth, a.mHeight, -1, -1};
    if (a.mWidth != b.mWidth || a.mHeight != b.mHeight)
        return {};
    for (int y = 0; y < a.mHeight; ++y)
        for (int x = 0; x < a.mWidth; ++x)
        {
            uint8_t const* p = a.at(x, y);
            uint8_t const* q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 24)
                continue;
            box = {std::min(box.mLeft, x), std::min(box.mTop, y), std::max(box.mRight, x),
                   std::max(box.mBottom, y)};
        }
    return box.mRight < 0 ? sBox{} : box;
}

using ViewsScenarioTest = app_test::RunningApplicationTest;

// The 3D view and a cross-section view of the running application on the
// phantom body, driven through X input: a drag turns the body (one undo step),
// a click with the highlight tool highlights the liver in its highlight
// colour, a drag in the axial view moves the sagittal plane, and a click with
// the pin tool places a pin whose label reads beside it once the wheel brought
// the camera close.
void runScenario(GtkWidget* window)
{
    auto const manager = cUIManager::getPublished();
    auto const view = manager->getModelSceneView();
    ASSERT_TRUE(view);
    GtkWidget* const widget = app_test::widgetOf(*view);
    ASSERT_TRUE(widget);
    auto const dataset = view->getDataset();
    ASSERT_TRUE(dataset);
    auto const undo = Store::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
    int const width = gtk_widget_get_width(widget);
    int const height = gtk_widget_get_height(widget);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    ui_test::saveScreenshot(window, "views-app-1-shown");

    // A drag across the 3D view turns the body; undo turns it back.
    auto const front = view->getCamera()->getOrientation();
    app_test::sPixels const shown = app_test::pixelsOf(widget);
    app_test::drag(widget, width * 0.3, height * 0.5, width * 0.7, height * 0.5);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    EXPECT_GT(degreesBetween(front, view->getCamera()->getOrientation()), 20.0f);
    EXPECT_GT(app_test::differingShare(shown, app_test::pixelsOf(widget)), 0.05);
    ui_test::saveScreenshot(window, "views-app-2-turned");
    // The step is recorded when the manipulation's end arrives.
    ASSERT_TRUE(ui_test::waitUntil([&] { return undo->isUndoAvailable(); }, std::chrono::seconds(10)));
    undo->undo();
    EXPECT_LT(degreesBetween(front, view->getCamera()->getOrientation()), 0.5f) << "one undo step";

    // A click on the liver with the highlight tool highlights it.
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    Vec3 const liver = app_test::projectInView(*view, kInsideLiver);
    view->hitTestAt({int(liver.x), int(liver.y)});
    ASSERT_EQ(cModelSceneView::hitStructure(view->getCurrentHit()), kLiver) << "the liver is at the point";
    auto const tools = Store::getProperty<std::shared_ptr<cToolManager>>(QRXProperty::kToolManager);
    tools->setTool(kToolHighlight);
    auto const states = dataset->getIdentifiableObjectStateModel();
    // The highlight tool gives the structure the chosen highlight colour: a
    // green one shows over the liver's own.
    Store::setProperty(QRXProperty::kHighlightColor, zopMorphidex::cColorTable::Color{40, 220, 60, 255});
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    app_test::sPixels const plain = app_test::pixelsOf(widget);
    ui_test::XInput input;
    input.click(widget, liver.x, liver.y);
    EXPECT_TRUE(ui_test::waitUntil([&] { return (states->getState(kLiver) & kHighlighted) != 0; }));
    input.moveTo(widget, 2, 2);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    EXPECT_GT(changeAround(plain, app_test::pixelsOf(widget), int(liver.x), int(liver.y)), 20)
        << "the highlight colour is drawn";
    ui_test::saveScreenshot(window, "views-app-3-liver-highlighted");

    // A drag in the axial view moves the section point sideways and back: the
    // sagittal and coronal views show other slices, and the coronal slice drawn
    // in the 3D view, cutting away what lies in front of it, moves with them.
    auto const axial = manager->getCrossSectionArea(2)->getCrossSectionView();
    auto const sagittal = manager->getCrossSectionArea(0)->getCrossSectionView();
    GtkWidget* const axialWidget = app_test::widgetOf(*axial);
    ASSERT_TRUE(axialWidget);
    auto const planes = Store::getProperty<std::shared_ptr<cPlaneManager>>(QRXProperty::kPlaneManager);
    ASSERT_TRUE(planes && planes->getPlane(1));
    auto const coronalPlane = planes->getPlane(1);
    coronalPlane->setDrawState(zopVolumeApp::kPlaneSliceImage);
    coronalPlane->setClipState(zopVolumeApp::kPlaneClipFront);
    ASSERT_TRUE(app_test::drawNewFrame(*sagittal));
    app_test::sPixels const sagittalBefore = app_test::pixelsOf(app_test::widgetOf(*sagittal));
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    app_test::sPixels const sliceBefore = app_test::pixelsOf(widget);
    Vec3 const sectionBefore = dataset->getCrossSectionTransform().getTranslation();
    double const ax = gtk_widget_get_width(axialWidget) * 0.65;
    double const ay = gtk_widget_get_height(axialWidget) * 0.7;
    app_test::drag(axialWidget, ax, ay, ax + 60, ay - 30);
    Vec3 const sectionAfter = dataset->getCrossSectionTransform().getTranslation();
    EXPECT_GT(std::fabs(sectionAfter.x - sectionBefore.x), 5.0f) << "the sagittal plane moved";
    EXPECT_TRUE(app_test::drawsDifferently(*sagittal, sagittalBefore))
        << "the sagittal view shows another slice";
    EXPECT_TRUE(app_test::drawsDifferently(*view, sliceBefore)) << "the 3D view's slice moved";
    ui_test::saveScreenshot(window, "views-app-4-plane-moved");
    coronalPlane->setClipState(zopVolumeApp::kPlaneNoClip);
    coronalPlane->setDrawState(zopVolumeApp::kPlaneNotDrawn);

    // A click on the liver with the pin tool places a pin named after the liver
    // and opens its editor; Escape closes the editor, as a person would.
    tools->setTool(kToolPins);
    auto const pins = std::dynamic_pointer_cast<cQRXPinManager>(
        Store::getProperty<std::shared_ptr<zopVolumeApp::cPinManager>>(QRXProperty::kPinManager));
    ASSERT_TRUE(pins);
    auto const userPins = pins->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    ASSERT_TRUE(userPins);
    size_t const pinCount = userPins->getPins().size();
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    app_test::sPixels const withoutPin = app_test::pixelsOf(widget);
    input.click(widget, liver.x, liver.y);
    ASSERT_TRUE(ui_test::waitUntil([&] { return userPins->getPins().size() == pinCount + 1; }));
    auto const pin = userPins->getPins().back();
    EXPECT_EQ(pin->getLabel().toStdString(), "Liver");
    EXPECT_TRUE(pin->isTextVisible());
    auto const editorShown = [&]
    {
        auto const editor = pins->getPinEditorPopup();
        return editor && editor->isVisible();
    };
    ASSERT_TRUE(ui_test::waitUntil(editorShown)) << "the pin's editor opens";
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    EXPECT_GT(app_test::differingShare(withoutPin, app_test::pixelsOf(widget)), 0.00005)
        << "the pin is drawn";
    app_test::settle();
    input.key(XK_Escape);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !editorShown(); })) << "Escape closes the editor";

    // The wheel turned away from the user over the pin brings the camera towards it until the
    // label stands 40 pixels from the head (the whole body in view shows the pin
    // a few pixels tall). The label stands over the head or, where the pin's text
    // normal faces away from its direction, under it.
    auto const graphicalPin = userPins->getGraphicalPin(pin, view->get3DScene()->shared_from_this());
    ASSERT_TRUE(graphicalPin);
    auto const head = [&] { return app_test::projectInView(*view, graphicalPin->getHeadPosition()); };
    auto const labelTop = [&] { return app_test::projectInView(*view, graphicalPin->getLabelAnchor()); };
    auto const labelGap = [&] { return std::fabs(head().y - labelTop().y); };
    for (int turn = 0; turn < 40 && labelGap() < 40; ++turn)
    {
        input.moveTo(widget, head().x, head().y);
        input.button(4, true);
        input.button(4, false);
        ASSERT_TRUE(app_test::drawNewFrame(*view));
    }
    ASSERT_GE(labelGap(), 40) << "the wheel brought the camera close";
    input.moveTo(widget, 2, 2);

    // The label is drawn beside the head: hiding it changes a text-sized patch there.
    ASSERT_TRUE(app_test::drawStillFrame(*view));
    app_test::sPixels const labelled = app_test::pixelsOf(widget);
    pin->setTextVisible(false);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    sBox const label = changedBox(labelled, app_test::pixelsOf(widget));
    pin->setTextVisible(true);
    EXPECT_GE(label.width(), 30) << "the label is as wide as its text";
    EXPECT_GE(label.height(), 12) << "the label is tall enough to read";
    Vec3 const at = head();
    EXPECT_TRUE(label.mLeft <= at.x && at.x <= label.mRight &&
                ((label.mBottom <= at.y && at.y - label.mTop < 80) ||
                 (label.mTop >= at.y && label.mBottom - at.y < 80)))
        << "the label stands over or under the pin: " << label.mLeft << "," << label.mTop << " to "
        << label.mRight << "," << label.mBottom << " for the head at " << at.x << "," << at.y;
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    ui_test::saveScreenshot(window, "views-app-5-pin");
    tools->setTool(kToolHighlight);

    // With the axial slice drawn three units below the pin, the pin is drawn
    // whatever its model shows; a click on its head brings the axial view's
    // slice onto the pin instead of hiding its label.
    auto const axialPlane = planes->getPlane(2);
    ASSERT_TRUE(axialPlane);
    axialPlane->setDrawState(zopVolumeApp::kPlaneSliceImage);
    auto transform = dataset->getCrossSectionTransform();
    transform.setTranslation(pin->getPosition() - Vec3{0, 0, 3});
    dataset->setCrossSectionTransform(transform);
    ASSERT_TRUE(ui_test::waitUntil(
        [&] { return graphicalPin->getPinDisplayMode() == zopVolumeApp::cGraphicalPin::kDisplayAlways; }));
    ASSERT_TRUE(app_test::drawNewFrame(*axial));
    app_test::sPixels const axialBefore = app_test::pixelsOf(axialWidget);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    input.click(widget, head().x, head().y);
    auto const sliceAtPin = [&] {
        return std::fabs(dataset->getCrossSectionTransform().getTranslation().z - pin->getPosition().z) <
               0.01f;
    };
    EXPECT_TRUE(ui_test::waitUntil(sliceAtPin)) << "the axial slice moved onto the pin";
    EXPECT_TRUE(pin->isTextVisible()) << "the label stays";
    EXPECT_TRUE(app_test::drawsDifferently(*axial, axialBefore)) << "the axial view shows the pin's slice";
    input.moveTo(widget, 2, 2);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    ui_test::saveScreenshot(window, "views-app-6-pin-in-axial-slice");
    axialPlane->setDrawState(zopVolumeApp::kPlaneNotDrawn);
}

} // namespace

TEST_F(ViewsScenarioTest, DragClickPlaneAndPinInTheRunningApplication)
{
    int const code = runScenarioThenQuit({"-winW", "1100", "-winH", "760"}, runScenario);
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}

// Started with the performance debug output, the running application shows
// the frame's render time and triangle count at the top left of the 3D view.
// A process of its own: started a second time in the process of the scenario
// above, the application crashed now and then inside GTK's event dispatch
// (a restart in one process is the test's, not a user's); alone it did not.
using ViewsDebugOutputScenarioTest = app_test::RunningApplicationTest;

TEST_F(ViewsDebugOutputScenarioTest, ThePerformanceDebugOutputShowsTheRenderTimeOverThe3DView)
{
    int const code = runScenarioThenQuit(
        {"-winW", "1100", "-winH", "760", "-debug-output", "performance"},
        [](GtkWidget* window)
        {
            auto const view = cUIManager::getPublished()->getModelSceneView();
            ASSERT_TRUE(view);
            GtkWidget* const widget = app_test::widgetOf(*view);
            ASSERT_TRUE(widget && app_test::drawNewFrame(*view));
            EXPECT_EQ(view->getTextRegion()->getText().toStdString().rfind("Render time: ", 0), 0u)
                << view->getTextRegion()->getText().toStdString();
            // White text over the black background above the body.
            app_test::sPixels const pixels = app_test::pixelsOf(widget);
            int white = 0;
            for (int y = 0; y < 40 && y < pixels.mHeight; ++y)
                for (int x = 0; x < 200 && x < pixels.mWidth; ++x)
                    white += pixels.at(x, y)[0] > 200 && pixels.at(x, y)[1] > 200 && pixels.at(x, y)[2] > 200;
            EXPECT_GT(white, 40) << "the text at the top left";
            ui_test::saveScreenshot(window, "model-view-render-time");
            ui_test::saveScreenshot(widget, "model-view-render-time-view");
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
