#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cTextDialog.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
class TextDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog = cTextDialog::make("Rename the view", nullptr);
        dialog->show({});
    }
    void TearDown() override { dialog->setDisplayable(false); }

    void type(int key)
    {
        int action = kKeyPassOn;
        dialog->keyEventPerformed(cKeyEvent(kKeyTyped, 0, key, 0, false, dialog), action);
        EXPECT_EQ(action, kKeyConsumed);
    }

    std::shared_ptr<cTextDialog> dialog;
};
} // namespace

TEST_F(TextDialogTest, BuiltAroundTheFieldAndCancelledByDefault)
{
    EXPECT_EQ(dialog->displayOptions(), 1);
    EXPECT_EQ(dialog->exitStatus(), zopCore::kExitStatusCancel);
    EXPECT_EQ(dialog->titleLabel()->text(), zopCore::cString("Rename the view"));
    EXPECT_EQ(dialog->getBounds().width, 400);
    EXPECT_EQ(dialog->getMaximumSize().width, 500);
    EXPECT_FALSE(dialog->isResizable());
    EXPECT_EQ(dialog->tabOrder().back(), dialog->textField());
    EXPECT_FALSE(dialog->prefixLabel()->isVisible());
    dialog->setPrefixLabelText("Name:");
    EXPECT_TRUE(dialog->prefixLabel()->isVisible());
    dialog->setPrefixLabelText("");
    EXPECT_FALSE(dialog->prefixLabel()->isVisible());
    EXPECT_EQ(cTextDialog::contentInset(22), 10);
    EXPECT_EQ(cTextDialog::contentInset(21), 6);

    // The window button cancels.
    dialog->setClosed(true);
    EXPECT_EQ(dialog->exitStatus(), zopCore::kExitStatusCancel);
}

TEST_F(TextDialogTest, ValidatorEnablesOKWhileTypingAndDecidesOnOK)
{
    std::vector<bool> finals;
    dialog->setTextValidation(
        [&finals](std::shared_ptr<cTextDialog> const&, zopCore::cString const& text, bool final)
        {
            finals.push_back(final);
            return !text.isEmpty() && !(final && text == zopCore::cString("taken"));
        });
    dialog->setText("");
    dialog->setText("x");
    dialog->setText("");
    EXPECT_FALSE(dialog->getOKButton()->isEnabled());
    // Return does nothing while OK is disabled.
    type(kKeyEnter);
    EXPECT_TRUE(dialog->isDisplayable());

    dialog->setText("taken");
    EXPECT_TRUE(dialog->getOKButton()->isEnabled());
    type(kKeyEnter);
    EXPECT_TRUE(dialog->isDisplayable()) << "the final check refused the text";
    EXPECT_TRUE(finals.back());

    dialog->setText("Spine");
    type(kKeyEnter);
    EXPECT_FALSE(dialog->isDisplayable());
    EXPECT_EQ(dialog->exitStatus(), zopCore::kExitStatusOK);
    EXPECT_EQ(dialog->text(), zopCore::cString("Spine"));
}

TEST_F(TextDialogTest, EscapeCancels)
{
    dialog->setText("draft");
    type(kKeyEscape);
    EXPECT_FALSE(dialog->isDisplayable());
    EXPECT_EQ(dialog->exitStatus(), zopCore::kExitStatusCancel);
}
