#include "crypto/cFileKeyStore.h"
#include "graphics/cFont.h"

#include "json11.hpp"

#include <filesystem>
#include <fstream>
#include <string>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "../views/RunningViews.h"

namespace
{

using namespace std::chrono_literals;
using scenario::menuBar;

json11::Json userPreferences()
{
    std::ifstream in(zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json");
    std::string error;
    return json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
}

// Opens the View menu and its submenu with clicks, then clicks the item.
void chooseFromSubmenu(std::string const& submenu, std::string const& item)
{
    ui_test::XInput input;
    scenario::openMenu(input, "View");
    ui_test::clickLabel(input, menuBar(), submenu);
    ui_test::clickLabel(input, menuBar(), item);
}

// Whether the 3D view shows nearly white at its four corners (its background).
bool cornersAreWhite(GtkWidget* view)
{
    app_test::sPixels const pixels = app_test::pixelsOf(view);
    if (pixels.mWidth < 20 || pixels.mHeight < 20)
        return false;
    for (auto const& [x, y] :
         {std::pair{4, 4}, std::pair{pixels.mWidth - 5, 4}, std::pair{4, pixels.mHeight - 5},
          std::pair{pixels.mWidth - 5, pixels.mHeight - 5}})
        for (int channel = 0; channel < 3; ++channel)
            if (pixels.at(x, y)[channel] < 235)
                return false;
    return true;
}

using ViewSettingsRestartTest = app_test::RunningApplicationTest;

// What the View menu sets is chosen with clicks, the program quits with
// Control+Q and starts again in the same user folders: the window shows the
// settings as they were left and the preferences file holds them.
TEST_F(ViewSettingsRestartTest, ViewMenuSettingsSurviveARestart)
{
    std::vector<std::string> const arguments = {"-winW", "1100", "-winH", "750"};
    bool whiteBefore = true;
    bool whiteAfterChoosing = false;
    int const first = runScenarioThenQuit(
        arguments,
        [&](GtkWidget* window)
        {
            GtkWidget* const view = scenario::modelGLView()->widget();
            whiteBefore = cornersAreWhite(view);
            chooseFromSubmenu("Background Colour", "White");
            chooseFromSubmenu("Font Size", "24");
            ui_test::XInput input;
            scenario::openMenu(input, "View");
            ui_test::clickLabel(input, menuBar(), "Show Cross Section Numbers");
            whiteAfterChoosing = ui_test::waitUntil(
                [&] { return scenario::waitForModelFrame() && cornersAreWhite(view); }, 20s);
            scenario::shoot(window, "view_settings_chosen");
        });
    ASSERT_EQ(first, 0);
    EXPECT_FALSE(whiteBefore) << "the background starts black";
    EXPECT_TRUE(whiteAfterChoosing) << "the white background chosen in the menu shows";
    ASSERT_TRUE(ui_test::waitUntil([] { return userPreferences()["labelFontSize"].is_number(); }, 10s))
        << userPreferences().dump();
    json11::Json const saved = userPreferences();
    EXPECT_EQ(saved["backgroundColor"].dump(), "[1, 1, 1]");
    EXPECT_EQ(saved["labelFontSize"].int_value(), 24);
    EXPECT_EQ(saved["showCrossSectionNumbers"], json11::Json(true));
    EXPECT_TRUE(saved["EULAHash"].is_string()) << "the other preferences stay";

    bool whiteAfterRestart = false;
    bool numbersShown = false;
    int fontSize = 0;
    int const second = runScenarioThenQuit(
        arguments,
        [&](GtkWidget* window)
        {
            GtkWidget* const view = scenario::modelGLView()->widget();
            whiteAfterRestart = ui_test::waitUntil(
                [&] { return scenario::waitForModelFrame() && cornersAreWhite(view); }, 20s);
            ui_test::XInput input;
            scenario::openMenu(input, "View");
            // The toggle offers to hide the numbers that show.
            numbersShown = ui_test::waitUntil(
                [] { return ui_test::findLabel(menuBar(), "Hide Cross Section Numbers") != nullptr; }, 10s);
            scenario::shoot(window, "view_settings_after_restart");
            input.key(XK_Escape);
            fontSize = Quoravex::QRXPropertyStore::getProperty<std::shared_ptr<zopGraphics::cFont>>(
                           Quoravex::QRXProperty::kLabelFont)
                           ->getSize();
        });
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(whiteAfterRestart);
    EXPECT_TRUE(numbersShown);
    EXPECT_EQ(fontSize, 24);
}

} // namespace
