#include "app/base/cProductIdentity.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "ui/cHTMLPane.h"
#include "ui/cTextField.h"
#include "ui/cToolbarSegmentedButton.h"

#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

#include "../support/BoxOnScreen.h"
#include "../support/MessageBoxes.h"

namespace
{

using namespace scenario;

// The title the lesson pane's address field shows.
std::string lessonTitleShown()
{
    auto const field = lessonView()->getNavigationPanel()->getAddressField();
    return gtk_editable_get_text(GTK_EDITABLE(widgetOf(*field)));
}

// Waits until the lesson pane shows the page of the title, in its address field
// and drawn.
bool waitForLessonTitle(std::string const& title)
{
    return waitForLessonPage(title) && lessonTitleShown() == title &&
           ui_test::waitUntilDrawn(widgetOf(*lessonView()->getPane()));
}

std::string contentOf(std::string const& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The desktop's opener of addresses for the test: a program named xdg-open in a
// folder of its own, which writes its arguments to a file.
class cRecordingOpener
{
public:
    cRecordingOpener() : mPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        mFolder.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record() + ".part'\nmv '" +
                                          record() + ".part' '" + record() + "'\n");
        ::chmod(mFolder.path("bin/xdg-open").c_str(), 0755);
    }
    ~cRecordingOpener() { setenv("PATH", mPath.c_str(), 1); }
    cRecordingOpener(cRecordingOpener const&) = delete;
    cRecordingOpener& operator=(cRecordingOpener const&) = delete;

    // Programs are found in the opener's folder, then where they were.
    void install() const { setenv("PATH", (mFolder.path("bin") + ":" + mPath).c_str(), 1); }
    // No folder holds an opener.
    void removeEveryOpener() const { setenv("PATH", mFolder.path("empty").c_str(), 1); }
    std::string record() const { return mFolder.path("arguments"); }

private:
    TempFolder mFolder;
    std::string mPath;
};

using HelpMenuScenario = cScenarioTest;
using HelpPageScenario = cScenarioTest;
using MissingHelpPageScenario = cScenarioTest;

// The box saying the part as seen on screen (saved as the picture), answered
// with OK once seen; empty when none came.
app_test::sBoxSeen answerBoxSeen(std::string const& part, std::string const& picture)
{
    GtkWidget* const box = app_test::waitForBox(part, 20s);
    if (!box)
        return {};
    app_test::sBoxSeen const seen = app_test::seeBox(box, picture);
    EXPECT_TRUE(app_test::pressBoxButton(box, "OK"));
    EXPECT_TRUE(ui_test::waitUntil([&] { return app_test::messageBoxSaying(part) == nullptr; }, 10s));
    return seen;
}

// The help page as it ships, its arrows as "▸".
std::string helpPage()
{
    std::string page = contentOf(std::string(std::getenv("QRX_RESOURCES_DIR")) + "/help/index.html");
    return std::regex_replace(page, std::regex("&#9656;"), "▸");
}

// The paths the page names, "Menu ▸ Item" or "Button ▸ Control": the
// words before and after each arrow that begin with capitals.
std::vector<std::pair<std::string, std::string>> namedPaths(std::string const& page)
{
    std::string const text =
        std::regex_replace(std::regex_replace(page, std::regex("<[^>]*>"), ""), std::regex("\\s+"), " ");
    std::regex const path("((?:[A-Z][a-z]+ )*[A-Z][a-z]+) ▸ ([A-Z][a-z]+(?: [A-Z][a-z]+)*)");
    std::vector<std::pair<std::string, std::string>> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
        paths.emplace_back((*it)[1], (*it)[2]);
    return paths;
}

// The names the page sets in bold: the tools and buttons it names.
std::vector<std::string> boldNames(std::string const& page)
{
    std::regex const bold("<b>([^<]*)</b>");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), bold); it != std::sregex_iterator(); ++it)
        names.emplace_back((*it)[1]);
    return names;
}

// Whether a toolbar button or tool of the running application has the name as its tooltip.
bool isToolbarControl(std::string const& name)
{
    for (auto const& item : toolbarManager()->getToolbar()->toolbarItems())
    {
        if (item->toolTip().toStdString() == name)
            return true;
        if (auto const segmented = std::dynamic_pointer_cast<zopUI::cToolbarSegmentedButton>(item))
            for (auto const& segment : segmented->buttons())
                if (segment->toolTip().toStdString() == name)
                    return true;
    }
    return false;
}

// The toolbar button of that tooltip that opens a popup; null when there is none.
std::shared_ptr<zopUI::cToolbarPopupWindowButton> popupButton(std::string const& name)
{
    for (auto const& item : toolbarManager()->getToolbar()->toolbarItems())
        if (auto const button = std::dynamic_pointer_cast<zopUI::cToolbarPopupWindowButton>(item);
            button && button->popupWindow() && button->toolTip().toStdString() == name)
            return button;
    return nullptr;
}

// Opens what the path's first name names with a click, a menu of the menu bar
// or a toolbar button's popup, and answers whether it shows the second; Escape
// closes it again.
bool pathShows(std::string const& first, std::string const& second)
{
    ui_test::XInput input;
    GtkWidget* opened = nullptr;
    if (ui_test::findLabel(menuBar(), first))
    {
        ui_test::clickLabel(input, menuBar(), first);
        opened = menuBar();
    }
    else if (auto const button = popupButton(first))
    {
        click(toolbarPeer().itemWidget(*button));
        opened = shownPopover(*button->popupWindow());
    }
    bool const shows =
        opened && ui_test::waitUntil([&] { return ui_test::findLabel(opened, second) != nullptr; }, 20s);
    input.key(XK_Escape);
    ui_test::waitUntil(
        [&]
        {
            return !ui_test::findWidget(opened ? opened : menuBar(), [](GtkWidget* widget)
                                        { return GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget); });
        },
        10s);
    return shows;
}

} // namespace

// What the help page names is there: each "Menu ▸ Item" path opens in the
// menu bar and shows its item, each "Button ▸ Control" path opens the
// toolbar button's popup and shows its control, and each name in bold is a
// tool or button of the toolbar.
TEST_F(HelpPageScenario, EveryControlTheHelpPageNamesIsThere)
{
    std::string const page = helpPage();
    auto const paths = namedPaths(page);
    auto const names = boldNames(page);
    ASSERT_FALSE(paths.empty() || names.empty()) << "the page names controls";
    std::vector<std::string> missing;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            for (auto const& name : names)
                if (!isToolbarControl(name))
                    missing.push_back(name);
            for (auto const& [first, second] : paths)
                if (!pathShows(first, second))
                    missing.push_back(first + " ▸ " + second);
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// The Help menu's pages are resources shown in the lesson pane without a
// network; the maker's web site goes to the desktop's opener as one argument,
// and when no opener can be started the user is told so.
TEST_F(HelpMenuScenario, HelpPagesShowAndTheWebsiteGoesToTheBrowser)
{
    cRecordingOpener opener;
    app_test::sBoxSeen noBrowser;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_TRUE(chooseMenuItem("Help", "Quoravex Help"));
            EXPECT_TRUE(waitForLessonTitle("Quoravex Help")) << lessonTitleShown();
            shoot(window, "help-menu-1-help-page");

            ASSERT_TRUE(chooseMenuItem("Help", "Acknowledgments"));
            EXPECT_TRUE(waitForLessonTitle("Acknowledgments")) << lessonTitleShown();
            shoot(window, "help-menu-2-acknowledgments");

            opener.install();
            ASSERT_TRUE(chooseMenuItem("Help", "Nolvane Website"));
            EXPECT_TRUE(ui_test::waitUntil([&] { return !contentOf(opener.record()).empty(); }, 20s));
            EXPECT_EQ(contentOf(opener.record()),
                      Quoravex::getProductIdentity().mMakerWebsite.toString().toStdString() + "\n");

            opener.removeEveryOpener();
            ASSERT_TRUE(chooseMenuItem("Help", "Nolvane Website"));
            ASSERT_TRUE(app_test::waitForBox("The web site cannot be opened", 20s));
            // The screen is captured by a program that the path finds.
            opener.install();
            noBrowser = answerBoxSeen("The web site cannot be opened", "help-menu-3-no-browser");
        });
    EXPECT_EQ(code, 0);
    std::string const website = Quoravex::getProductIdentity().mMakerWebsite.toString().toStdString();
    EXPECT_EQ(noBrowser.mTexts, (std::vector<std::string>{"The web site cannot be opened",
                                                          "No web browser could be started for " + website +
                                                              ". Open the address in a web browser."}));
    EXPECT_EQ(noBrowser.mButtons, (std::vector<std::string>{"OK"}));
}

// A help page missing from the installation: choosing it tells, in the user's
// words, which help cannot be shown and what to do, and the program goes on.
TEST_F(MissingHelpPageScenario, AMissingHelpPageIsToldInWords)
{
    std::filesystem::path const resources = std::getenv("QRX_RESOURCES_DIR");
    TempFolder copy;
    std::filesystem::copy(resources, copy.path("resources"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path("resources/help/index.html"));
    setenv("QRX_RESOURCES_DIR", copy.path("resources").c_str(), 1);
    app_test::sBoxSeen seen;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            ASSERT_TRUE(chooseMenuItem("Help", "Quoravex Help"));
            seen = answerBoxSeen("The help cannot be shown", "help-menu-page-missing");
        });
    setenv("QRX_RESOURCES_DIR", resources.c_str(), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.mTexts,
              (std::vector<std::string>{"The help cannot be shown",
                                        "Its page is missing from Quoravex's installation, which "
                                        "is incomplete: install Quoravex again to have it back."}));
    EXPECT_EQ(seen.mButtons, (std::vector<std::string>{"OK"}));
}
