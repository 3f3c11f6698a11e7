/*
 * Tests the message boxes, text prompts and logins of an HTML pane with a scripted user in place
 * of a person. A factory supplies the peer of each modal dialog; its modal loop records what the
 * dialog shows, takes the next answer from a queue, fills in the fields and presses OK or Cancel.
 * The call under test therefore returns at once, and the test then compares its result with the
 * script. Message boxes go through showOptionPane and share one preset answer.
 */
#include "ui/HTMLPaneDialogs.h"
#include "ui/cLabel.h"
#include "ui/cLoginDialog.h"
#include "ui/cModalFrame.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cQuestionOptions.h"
#include "ui/cTextDialog.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

#include <deque>

using namespace zopUI;

namespace
{
// Plays the user: each text dialog gets the next scripted answer (nothing
// means Cancel); each message box is recorded and answered.
class cUserFactory : public cNativeComponentFactory
{
public:
    struct sSeen
    {
        zopCore::cString title, prompt;
        bool hidden = false;
    };

    // An entry without a value means Cancel. Each dialog uses up one entry, so a queue needs as
    // many entries as the test opens dialogs of that kind; an empty queue fails the test.
    std::deque<std::optional<zopCore::cString>> texts;
    std::deque<std::optional<cHTMLPanePeer::sLogin>> logins;
    std::vector<sSeen> dialogs;
    std::vector<std::shared_ptr<cOptionPaneOptions>> boxes;
    UserOption boxAnswer = 0;

    std::shared_ptr<cNativeComponent> createModalFrame(cComponent& frame) override
    {
        // The peer keeps a reference to this factory to reach the queues, so the factory has to
        // outlive the dialogs it serves.
        return std::make_shared<cPeer>(frame, *this);
    }
    int showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options) override
    {
        boxes.push_back(options);
        return boxAnswer;
    }

private:
    class cPeer : public cNativeModalFrame
    {
    public:
        cPeer(cComponent& frame, cUserFactory& user) : cNativeModalFrame(frame), mUser(user) {}

    protected:
        // Runs to its end without waiting for events. A failed ASSERT leaves just this function,
        // so the dialog then closes without OK or Cancel having been pressed.
        void runModalLoop() override
        {
            if (auto const login = std::dynamic_pointer_cast<cLoginDialog>(getComponent()))
                return logIn(*login);
            auto const dialog = std::dynamic_pointer_cast<cTextDialog>(getComponent());
            ASSERT_TRUE(dialog);
            ASSERT_FALSE(mUser.texts.empty());
            // Recorded before the answer is looked at, so a cancelled dialog is listed too.
            mUser.dialogs.push_back(
                {dialog->getTitle(), dialog->prefixLabelText(), dialog->textField()->hidesText()});
            auto const answer = mUser.texts.front();
            mUser.texts.pop_front();
            if (!answer)
                return dialog->cancelPressed();
            // The text has to be in place before OK is pressed, as that press ends the dialog with
            // what it then holds.
            dialog->setText(*answer);
            dialog->okPressed();
        }

    private:
        // Works like the text dialog, but with its own queue; hidden is read from the password
        // field, not from the user field.
        void logIn(cLoginDialog& dialog)
        {
            ASSERT_FALSE(mUser.logins.empty());
            mUser.dialogs.push_back(
                {dialog.getTitle(), dialog.messageLabel()->text(), dialog.passwordField()->hidesText()});
            auto const answer = mUser.logins.front();
            mUser.logins.pop_front();
            if (!answer)
                return dialog.cancelPressed();
            dialog.userField()->setText(answer->mUser);
            dialog.passwordField()->setText(answer->mPassword);
            dialog.okPressed();
        }

        cUserFactory& mUser;
    };
};

class HTMLPaneDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { cNativeComponentFactory::set(user); }
    // Clears the global factory, so that a later test does not open its dialogs with this script.
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    std::shared_ptr<cUserFactory> user = std::make_shared<cUserFactory>();
};
} // namespace

TEST_F(HTMLPaneDialogsTest, AlertAndConfirmationAreMessageBoxes)
{
    HTMLPaneDialogs::showAlert(nullptr, "atlas.example", "Saved.");
    ASSERT_EQ(user->boxes.size(), 1u);
    EXPECT_EQ(user->boxes[0]->title(), zopCore::cString("atlas.example"));
    EXPECT_EQ(user->boxes[0]->message(), zopCore::cString("Saved."));
    EXPECT_EQ(user->boxes[0]->optionType(), 4);

    // Answer 4 counts as consent and 3 as refusal, while the box itself is of type 5; an alert has
    // type 4. The type and the answer are separate sets of numbers.
    user->boxAnswer = 4;
    EXPECT_TRUE(HTMLPaneDialogs::askToConfirm(nullptr, "atlas.example", "Leave?"));
    EXPECT_EQ(user->boxes.back()->optionType(), 5);
    user->boxAnswer = 3;
    EXPECT_FALSE(HTMLPaneDialogs::askToConfirm(nullptr, "atlas.example", "Leave?"));
}

TEST_F(HTMLPaneDialogsTest, PromptAnswersTheTextOrNothingOnCancel)
{
    // The first answer differs from the suggested "Tibia", which shows that the typed text wins
    // over the suggestion. Cancel gives no value at all and not the suggestion, so callers can
    // tell it from an entered text.
    user->texts = {zopCore::cString("Femur"), std::nullopt};
    EXPECT_EQ(HTMLPaneDialogs::askForText(nullptr, "Which bone?", "Tibia"), zopCore::cString("Femur"));
    EXPECT_EQ(user->dialogs[0].title, zopCore::cString("Which bone?"));
    EXPECT_EQ(HTMLPaneDialogs::askForText(nullptr, "Which bone?", "Tibia"), std::nullopt);
}

TEST_F(HTMLPaneDialogsTest, LoginIsOneDialogWithAHiddenPassword)
{
    user->logins = {cHTMLPanePeer::sLogin{"ana", "s3cret"}, std::nullopt};
    auto const login = HTMLPaneDialogs::askForLogin(nullptr, "atlas.example");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->mUser, zopCore::cString("ana"));
    EXPECT_EQ(login->mPassword, zopCore::cString("s3cret"));
    // One entry proves that name and password were asked for together; two dialogs would have left
    // two.
    ASSERT_EQ(user->dialogs.size(), 1u);
    EXPECT_EQ(user->dialogs[0].title, zopCore::cString("Log in to atlas.example"));
    EXPECT_EQ(user->dialogs[0].prompt, zopCore::cString("Your login information will be sent securely."));
    EXPECT_TRUE(user->dialogs[0].hidden);

    // Cancelling sends no login.
    EXPECT_FALSE(HTMLPaneDialogs::askForLogin(nullptr, "atlas.example"));
    // The empty queue shows that the second call did open a dialog and was cancelled there, and
    // did not just return early.
    EXPECT_TRUE(user->logins.empty());
}
