// File ▸ Save Dissection Image As… as a student does it: into a folder the
// student may not write, where a box names the picture, gives the reason in
// words and says that no file was written; and under a name typed without an
// extension, which the save dialog's format gives one.
#include "ScreenCapture.h"
#include "TempFolder.h"
#include "WithoutFileModeOverride.h"
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"
#include "io/cFile.h"

#include <filesystem>
#include <memory>
#include <string>

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "../support/MessageBoxes.h"
#include "../support/SaveDialogs.h"

namespace
{

using namespace std::chrono_literals;

// The texts of the labels under the widget, one after the other.
std::string shownTexts(GtkWidget* widget)
{
    std::string texts;
    ui_test::findWidget(widget,
                        [&](GtkWidget* candidate)
                        {
                            if (GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate))
                                texts += std::string(gtk_label_get_text(GTK_LABEL(candidate))) + "\n";
                            return false;
                        });
    return texts;
}

// What a box showed: its texts, and whether the whole screen was captured.
struct sShownBox
{
    std::string mTexts;
    bool mCaptured = false;
};

class PictureSaveRefusedScenarioTest : public scenario::cScenarioTest
{
protected:
    // Chooses File ▸ Save Dissection Image As…, types the path into the save
    // dialog and answers the box that tells the picture was not saved with OK;
    // what the box showed.
    static sShownBox saveRefused(std::string const& path, std::string const& pictures)
    {
        std::string const says = "could not be saved.";
        // The box is modal: it is read and answered from its own loop. The
        // watch outlives the steps when the box never shows.
        auto const shown = std::make_shared<sShownBox>();
        auto const watching = std::make_shared<bool>(true);
        ui_test::repeatUntilDone(
            [shown, watching, says, pictures]
            {
                if (!*watching)
                    return true;
                GtkWidget* const box = app_test::messageBoxSaying(says);
                if (!box || !ui_test::waitUntilDrawn(box))
                    return false;
                shown->mTexts = shownTexts(box);
                shown->mCaptured = !ui_test::captureScreen(pictures + "-2-message").empty();
                ui_test::XInput input;
                ui_test::clickLabel(input, box, "OK");
                return true;
            });
        ui_test::sSaveDialog dialog;
        ui_test::WhenShown const answer(GTK_TYPE_FILE_CHOOSER_DIALOG, [&]
                                        { ui_test::answerSaveDialog(path, pictures + "-1-dialog", dialog); });
        EXPECT_TRUE(scenario::chooseMenuItem(zopCore::cNativeLocalization::getString(101).toStdString(),
                                             zopCore::cNativeLocalization::getString(108).toStdString()));
        EXPECT_TRUE(ui_test::waitUntil(
            [&] { return !shown->mTexts.empty() && !app_test::messageBoxSaying(says); }, 30s))
            << "no box told that the picture was not saved";
        *watching = false;
        return *shown;
    }
};

} // namespace

TEST_F(PictureSaveRefusedScenarioTest, ARefusedPictureIsToldWithItsReasonAndAnUnnamedOneIsSaved)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.path("locked"));
    std::filesystem::permissions(folder.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string const locked = folder.path("locked/heart.png");
    sShownBox refused;
    bool toldOfTheUnnamed = false;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            ASSERT_TRUE(scenario::waitForModelFrame());
            {
                // The program writes the picture on this thread, as a student
                // who may not write into the folder.
                cWithoutFileModeOverride const asStudent;
                refused = saveRefused(locked, "picture-save-refused-permission");
            }
            // A name without an extension takes the chosen format's, PNG.
            ui_test::sSaveDialog dialog;
            ui_test::WhenShown const answer(
                GTK_TYPE_FILE_CHOOSER_DIALOG,
                [&] { ui_test::answerSaveDialog(folder.path("heart"), "picture-save-unnamed-1-dialog", dialog); });
            ASSERT_TRUE(scenario::chooseMenuItem(zopCore::cNativeLocalization::getString(101).toStdString(),
                                                 zopCore::cNativeLocalization::getString(108).toStdString()));
            EXPECT_TRUE(ui_test::waitUntil([&] { return std::filesystem::exists(folder.path("heart.png")); }, 30s));
            ASSERT_TRUE(ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG); }));
            toldOfTheUnnamed = app_test::messageBoxSaying("could not be saved.") != nullptr;
            EXPECT_FALSE(ui_test::captureScreen("picture-save-unnamed-2-saved").empty());
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(refused.mTexts.find("The image \"heart.png\" could not be saved."), std::string::npos)
        << refused.mTexts;
    EXPECT_NE(refused.mTexts.find("Cannot open the file \"" + locked +
                                  "\" for writing: Permission denied. No file was written."),
              std::string::npos)
        << refused.mTexts;
    EXPECT_NE(refused.mTexts.find("OK"), std::string::npos) << refused.mTexts;
    EXPECT_TRUE(refused.mCaptured) << "import -window root";
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("locked")));
    EXPECT_FALSE(toldOfTheUnnamed);
    EXPECT_FALSE(std::filesystem::exists(folder.path("heart")));
    auto const picture = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("heart.png"))), 0);
    EXPECT_TRUE(picture && picture->getWidth() > 0);
}
