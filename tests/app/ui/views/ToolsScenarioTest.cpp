#include "app/datasets/cQuoravexDataset.h"
#include "app/shell/cToolbarManager.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "core/cNativeLocalization.h"
#include "ui/native/cGtkToolbar.h"

#include <cmath>
#include <cstdlib>
#include <string>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"
#include "MenuClicks.h"
#include "RunningViews.h"

namespace
{
using namespace Quoravex;
using Store = QRXPropertyStore;
using Vec3 = zopMath::Vector3<float>;

// A point inside the phantom's liver, in the dataset's space.
Vec3 const kInsideLiver{280, 224, 630};

std::string localized(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

// The mean colour of a square of 9 x 9 pixels around a point.
struct sPatch
{
    double mRed = 0;
    double mGreen = 0;
    double mBlue = 0;

    double distanceTo(sPatch const& other) const
    {
        return std::fabs(mRed - other.mRed) + std::fabs(mGreen - other.mGreen) +
               std::fabs(mBlue - other.mBlue);
    }
};

sPatch patchAround(app_test::sPixels const& pixels, int x, int y)
{
    sPatch patch;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
        {
            uint8_t const* p = pixels.at(x + dx, y + dy);
            patch.mRed += p[0] / 81.0;
            patch.mGreen += p[1] / 81.0;
            patch.mBlue += p[2] / 81.0;
        }
    return patch;
}

// How many pixels show something other than the background (the colour of the
// top-left corner): the body's size on screen.
size_t bodyPixels(app_test::sPixels const& pixels)
{
    uint8_t const* const background = pixels.at(0, 0);
    size_t count = 0;
    for (int y = 0; y < pixels.mHeight; ++y)
        for (int x = 0; x < pixels.mWidth; ++x)
        {
            uint8_t const* p = pixels.at(x, y);
            count += std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) +
                         std::abs(p[2] - background[2]) >
                     24;
        }
    return count;
}

// The mapped toggle of the main toolbar whose tooltip is the text.
GtkWidget* toolbarToggle(GtkWidget* window, std::string const& toolTip)
{
    return ui_test::findWidget(window,
                               [&](GtkWidget* candidate)
                               {
                                   char const* const tip = gtk_widget_get_tooltip_text(candidate);
                                   return GTK_IS_TOGGLE_BUTTON(candidate) &&
                                          gtk_widget_get_mapped(candidate) && tip && toolTip == tip;
                               });
}

// Chooses the tool with a click on its toolbar button.
void chooseTool(GtkWidget* window, int toolTip, ToolType tool)
{
    GtkWidget* const button = toolbarToggle(window, localized(toolTip));
    ASSERT_TRUE(button) << localized(toolTip);
    ui_test::XInput input;
    ui_test::clickMiddle(input, button);
    auto const tools = Store::getProperty<std::shared_ptr<cToolManager>>(QRXProperty::kToolManager);
    ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == tool; }, std::chrono::seconds(10)))
        << localized(toolTip);
}

// The largest colour difference between the middle of the widget and its
// top-left pixel: 0 for a button that shows nothing.
int pictureContrast(GtkWidget* widget)
{
    app_test::sPixels const pixels = app_test::pixelsOf(widget);
    if (pixels.mWidth < 16 || pixels.mHeight < 16)
        return 0;
    uint8_t const* const corner = pixels.at(2, 2);
    int contrast = 0;
    for (int y = pixels.mHeight / 2 - 6; y <= pixels.mHeight / 2 + 6; ++y)
        for (int x = pixels.mWidth / 2 - 6; x <= pixels.mWidth / 2 + 6; ++x)
        {
            uint8_t const* p = pixels.at(x, y);
            contrast = std::max(contrast, std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) +
                                              std::abs(p[2] - corner[2]));
        }
    return contrast;
}

// Turns the wheel by notches (button 4 away from the user, 5 towards) with
// the pointer at the point of the widget.
void turnWheel(GtkWidget* widget, double x, double y, unsigned button, int notches)
{
    ui_test::XInput input;
    input.moveTo(widget, x, y);
    for (int notch = 0; notch < notches; ++notch)
    {
        input.button(button, true);
        input.button(button, false);
    }
}

using ToolsScenarioTest = app_test::RunningApplicationTest;

// The tools of the 3D view as a person uses them, through the toolbar, clicks,
// the wheel and Control+Z.
void runScenario(GtkWidget* window)
{
    auto const manager = cUIManager::getPublished();
    auto const view = manager->getModelSceneView();
    ASSERT_TRUE(view);
    GtkWidget* const widget = app_test::widgetOf(*view);
    ASSERT_TRUE(widget);
    auto const undo = Store::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
    auto const toolbars = Store::getProperty<std::shared_ptr<cToolbarManager>>(QRXProperty::kToolbarManager);
    auto const toolbar =
        std::dynamic_pointer_cast<zopUI::cGtkToolbar>(toolbars->getToolbar()->nativeToolbar());
    ASSERT_TRUE(toolbar);
    GtkWidget* const options = toolbar->itemWidget(*toolbars->getToolOptionsButton());
    ASSERT_TRUE(options);
    ui_test::XInput input;

    // A tool without options shows a greyed options picture, not an empty
    // button, and says in its tooltip that there is nothing to choose.
    for (auto const& [toolTip, tool] : {std::pair{469, kToolMove}, std::pair{467, kToolDissect}})
    {
        chooseTool(window, toolTip, tool);
        ASSERT_TRUE(ui_test::waitUntilDrawn(options));
        EXPECT_FALSE(gtk_widget_get_sensitive(options)) << localized(toolTip);
        EXPECT_GT(pictureContrast(options), 60) << localized(toolTip) << ": the button shows a picture";
        char const* const tip = gtk_widget_get_tooltip_text(options);
        EXPECT_EQ(std::string(tip ? tip : ""), localized(1300)) << localized(toolTip);
    }
    ui_test::saveScreenshot(window, "tools-app-1-dissect-tool");

    // The highlight tool with no colour chosen gives the liver the default
    // highlight, the yellow of its swatch: the liver turns clearly yellower.
    chooseTool(window, 279, kToolHighlight);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    Vec3 const liver = app_test::projectInView(*view, kInsideLiver);
    int const lx = int(liver.x);
    int const ly = int(liver.y);
    app_test::sPixels const plain = app_test::pixelsOf(widget);
    input.click(widget, lx, ly);
    input.moveTo(widget, 2, 2);
    EXPECT_TRUE(app_test::drawsDifferently(*view, plain, 0.001)) << "the highlight shows";
    app_test::sPixels const highlighted = app_test::pixelsOf(widget);
    sPatch const before = patchAround(plain, lx, ly);
    sPatch const after = patchAround(highlighted, lx, ly);
    EXPECT_GT(after.distanceTo(before), 60) << "the default highlight is plain to see";
    EXPECT_GT(after.mGreen - before.mGreen, 30) << "and yellow, as its swatch";
    ui_test::saveScreenshot(window, "tools-app-2-liver-highlighted");

    // The dissect tool takes the highlighted liver away.
    chooseTool(window, 467, kToolDissect);
    input.click(widget, lx, ly);
    input.moveTo(widget, 2, 2);
    EXPECT_TRUE(app_test::drawsDifferently(*view, highlighted, 0.001)) << "the highlighted liver goes";
    app_test::sPixels const dissected = app_test::pixelsOf(widget);
    EXPECT_GT(patchAround(dissected, lx, ly).distanceTo(after), 60) << "what lay behind the liver shows";
    ui_test::saveScreenshot(window, "tools-app-3-liver-dissected");

    // The wheel turned away from the user brings the body closer, one
    // moderate step a notch.
    chooseTool(window, 468, kToolRotate);
    int const width = gtk_widget_get_width(widget);
    int const height = gtk_widget_get_height(widget);
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    app_test::sPixels const far = app_test::pixelsOf(widget);
    size_t const farBody = bodyPixels(far);
    turnWheel(widget, width / 2.0, height / 2.0, 4, 1);
    ASSERT_TRUE(app_test::drawsDifferently(*view, far)) << "a notch zooms";
    size_t const oneNotch = bodyPixels(app_test::pixelsOf(widget));
    EXPECT_GT(double(oneNotch), farBody * 1.05) << "away from the user zooms in";
    EXPECT_LT(double(oneNotch), farBody * 1.5) << "in a moderate step";

    // A burst of notches is one undo step: Control+Z puts the body back as it
    // was before the burst.
    ASSERT_TRUE(ui_test::waitUntil([&] { return undo->getUndoTitle().toStdString() == localized(728); },
                                   std::chrono::seconds(10)));
    app_test::settle(std::chrono::milliseconds(600));
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    app_test::sPixels const beforeBurst = app_test::pixelsOf(widget);
    turnWheel(widget, width / 2.0, height / 2.0, 4, 3);
    ASSERT_TRUE(app_test::drawsDifferently(*view, beforeBurst)) << "the burst zooms";
    ui_test::saveScreenshot(window, "tools-app-4-wheel-burst");
    app_test::sPixels const burst = app_test::pixelsOf(widget);
    app_test::settle(std::chrono::milliseconds(600));
    input.key(XK_z, {XK_Control_L});
    ASSERT_TRUE(app_test::drawsDifferently(*view, burst)) << "Control+Z changes the view";
    app_test::settle();
    ASSERT_TRUE(app_test::drawNewFrame(*view));
    EXPECT_LT(app_test::differingShare(beforeBurst, app_test::pixelsOf(widget)), 0.01)
        << "one Control+Z undoes the whole burst";
    EXPECT_EQ(undo->getUndoTitle().toStdString(), localized(728)) << "the notch before the burst stays";
    ui_test::saveScreenshot(window, "tools-app-5-burst-undone");
}

} // namespace

TEST_F(ToolsScenarioTest, OptionsHighlightDissectAndWheelInTheRunningApplication)
{
    int const code = runScenarioThenQuit({"-winW", "1100", "-winH", "760"}, runScenario);
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
