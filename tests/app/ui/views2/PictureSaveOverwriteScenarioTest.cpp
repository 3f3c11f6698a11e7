// File ▸ Save Dissection Image As… as a student does it, over a picture that
// is already in the folder: the name is typed without its extension, which
// the dialog's format gives it, so the dialog itself never asked about the
// picture it would replace. The program asks; Escape keeps the picture and
// brings the dialog back, Replace writes the new one.
#include "ScreenCapture.h"
#include "TempFolder.h"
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

std::string const kAsks = "already exists";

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

// What one attempt showed: the question's texts, whether it held the keyboard
// and the screen was captured, and the name the dialog proposed when it came
// back.
struct sAttempt
{
    std::string mQuestion;
    bool mHadKeyboard = false;
    bool mCaptured = false;
    bool mAnswered = false;
    std::string mProposedAgain;
};

class PictureSaveOverwriteScenarioTest : public scenario::cScenarioTest
{
protected:
    // Chooses File ▸ Save Dissection Image As…, types the path into the save
    // dialog and answers the replace question: Replace, or Escape and then
    // Escape again in the dialog that comes back.
    static sAttempt saveOver(std::string const& path, bool replace, std::string const& pictures)
    {
        // The question and the dialog are modal: they are read and answered
        // from their own loops. The watches outlive the steps when the
        // question never shows.
        auto const seen = std::make_shared<sAttempt>();
        auto const watching = std::make_shared<bool>(true);
        ui_test::repeatUntilDone(
            [seen, watching, replace, pictures]
            {
                if (!*watching)
                    return true;
                GtkWidget* const box = app_test::messageBoxSaying(kAsks);
                if (!box || !ui_test::waitUntilDrawn(box))
                    return false;
                seen->mHadKeyboard = ui_test::waitUntilFocused(box);
                seen->mQuestion = shownTexts(box);
                seen->mCaptured = !ui_test::captureScreen(pictures + "-2-question").empty();
                ui_test::XInput input;
                if (replace)
                    ui_test::clickLabel(input, box, "Replace");
                else
                    input.key(XK_Escape);
                seen->mAnswered = true;
                return true;
            });
        if (!replace)
            ui_test::repeatUntilDone(
                [seen, watching, pictures]
                {
                    if (!*watching)
                        return true;
                    GtkWidget* const dialog =
                        seen->mAnswered ? ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG) : nullptr;
                    GtkWidget* entry = nullptr;
                    if (!dialog || !ui_test::waitUntilDrawn(dialog) || !ui_test::waitUntilFocused(dialog) ||
                        !(entry = ui_test::findFocusedEntry(dialog)))
                        return false;
                    seen->mProposedAgain = gtk_editable_get_text(GTK_EDITABLE(entry));
                    ui_test::captureScreen(pictures + "-3-dialog-again");
                    ui_test::XInput().key(XK_Escape);
                    return true;
                });
        ui_test::sSaveDialog dialog;
        ui_test::WhenShown const answer(GTK_TYPE_FILE_CHOOSER_DIALOG, [&]
                                        { ui_test::answerSaveDialog(path, pictures + "-1-dialog", dialog); });
        EXPECT_TRUE(scenario::chooseMenuItem(zopCore::cNativeLocalization::getString(101).toStdString(),
                                             zopCore::cNativeLocalization::getString(108).toStdString()));
        EXPECT_TRUE(ui_test::waitUntil(
            [&]
            {
                return seen->mAnswered && !app_test::messageBoxSaying(kAsks) &&
                       (replace || !seen->mProposedAgain.empty()) &&
                       !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
            },
            30s))
            << "the replace question or the dialog did not come and go";
        *watching = false;
        return *seen;
    }
};

} // namespace

TEST_F(PictureSaveOverwriteScenarioTest, APictureUnderTheCompletedNameIsReplacedOnlyWhenTheStudentSaysSo)
{
    TempFolder folder;
    std::string const own = "the student's own picture";
    folder.write("heart.png", own);
    sAttempt kept, replaced;
    std::string keptBytes;
    bool keyboardBack = false;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            ASSERT_TRUE(scenario::waitForModelFrame());
            kept = saveOver(folder.path("heart"), false, "picture-save-overwrite-kept");
            keptBytes = folder.read("heart.png");
            replaced = saveOver(folder.path("heart"), true, "picture-save-overwrite-replaced");
            keyboardBack = ui_test::waitUntilFocused(gtk_widget_get_ancestor(window, GTK_TYPE_WINDOW));
            EXPECT_FALSE(ui_test::captureScreen("picture-save-overwrite-replaced-3-saved").empty());
        });
    EXPECT_EQ(code, 0);
    for (sAttempt const* attempt : {&kept, &replaced})
    {
        EXPECT_NE(
            attempt->mQuestion.find("A file named “heart.png” already exists.  Do you want to replace it?"),
            std::string::npos)
            << attempt->mQuestion;
        EXPECT_NE(attempt->mQuestion.find("Replacing it will overwrite its contents."), std::string::npos)
            << attempt->mQuestion;
        EXPECT_NE(attempt->mQuestion.find("Replace\n"), std::string::npos) << attempt->mQuestion;
        EXPECT_NE(attempt->mQuestion.find("Cancel\n"), std::string::npos) << attempt->mQuestion;
        EXPECT_TRUE(attempt->mHadKeyboard);
        EXPECT_TRUE(attempt->mCaptured) << "import -window root";
    }
    // Kept: the dialog came back with the name as typed, and the picture is
    // the student's.
    EXPECT_TRUE(keptBytes == own) << "heart.png was replaced";
    EXPECT_EQ(kept.mProposedAgain, "heart");
    // Replaced: the new picture, under the completed name only.
    EXPECT_NE(folder.read("heart.png"), own);
    auto const picture = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("heart.png"))), 0);
    EXPECT_TRUE(picture && picture->getWidth() > 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path("heart")));
    EXPECT_TRUE(keyboardBack);
}
