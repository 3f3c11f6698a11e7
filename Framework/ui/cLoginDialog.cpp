#include "ui/cLoginDialog.h"

#include "graphics/cFont.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"

namespace zopUI
{

namespace
{
constexpr int kDialogWidth = 360;
constexpr int kDialogHeight = 230;
constexpr int kInset = 10;
constexpr int kFieldWidth = kDialogWidth - 2 * kInset;
constexpr int kFieldHeight = 25;
constexpr int kHeadingFontSize = 15;
} // namespace

cLoginDialog::cLoginDialog(zopCore::cString const& host, std::shared_ptr<cWindow> const& parent)
    : cOKCancelModalFrame("Log in to " + host, parent),
      mMessageLabel(std::make_shared<cLabel>("Your login information will be sent securely.")),
      mUserField(std::make_shared<cTextField>()), mPasswordField(std::make_shared<cTextField>())
{
}

std::shared_ptr<cLoginDialog> cLoginDialog::make(zopCore::cString const& host,
                                                 std::shared_ptr<cWindow> const& parent)
{
    auto dialog = std::make_shared<cLoginDialog>(host, parent);
    dialog->setDisplayOptions(1);
    dialog->initialize();
    return dialog;
}

void cLoginDialog::initializeUI()
{
    cOKCancelModalFrame::initializeUI();
    getOKButton()->setTitle("Login");
    setInsets({kInset, kInset, kInset, kInset});
    Bounds const bounds = getBounds();
    setBounds({bounds.x, bounds.y, kDialogWidth, kDialogHeight});
    setResizable(false);

    auto const heading = std::make_shared<cLabel>(getTitle());
    heading->setFont(std::make_shared<zopGraphics::cFont>(zopCore::cString(), kHeadingFontSize, true, false));
    heading->setTransparentBackgroundEnabled(true);
    mMessageLabel->setTransparentBackgroundEnabled(true);
    mUserField->setPlaceholderText("Username");
    mPasswordField->setPlaceholderText("Password");
    mPasswordField->setHidesText(true);

    auto const fields = std::make_shared<cPanel>();
    auto const layout = std::make_shared<cCustomLayoutManager>();
    fields->setLayoutManager(layout);
    layout->addComponent(heading, Bounds{0, 0, kFieldWidth, 22});
    layout->addComponent(mMessageLabel, Bounds{0, 26, kFieldWidth, 20});
    layout->addComponent(mUserField, Bounds{0, 56, kFieldWidth, kFieldHeight});
    layout->addComponent(mPasswordField, Bounds{0, 56 + kFieldHeight + 8, kFieldWidth, kFieldHeight});
    getContentLayout()->addComponent(fields, kBorderCenter);

    addTabComponent(mUserField, static_cast<int>(tabOrder().size()));
    addTabComponent(mPasswordField, static_cast<int>(tabOrder().size()));
    setExitStatus(zopCore::kExitStatusCancel);
}

void cLoginDialog::focusDefaultButton()
{
    cOKCancelModalFrame::focusDefaultButton();
    mUserField->requestFocus();
}

// Return logs in, Escape cancels, from either field.
void cLoginDialog::keyEventPerformed(cKeyEvent const& event, int& action)
{
    submitOnReturnCancelOnEscape(event, action);
}

} // namespace zopUI
