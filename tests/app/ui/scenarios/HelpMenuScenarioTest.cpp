#include "app/base/cProductIdentity.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "ui/cHTMLPane.h"
#include "ui/cTextField.h"

#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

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

} // namespace

// The Help menu's pages are resources shown in the lesson pane without a
// network; the maker's web site goes to the desktop's opener as one argument,
// and when no opener can be started the user is told so.
TEST_F(HelpMenuScenario, HelpPagesShowAndTheWebsiteGoesToTheBrowser)
{
    cRecordingOpener opener;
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
            EXPECT_TRUE(
                app_test::answerMessageBox("The web site cannot be opened", "help-menu-3-no-browser"));
        });
    EXPECT_EQ(code, 0);
}
