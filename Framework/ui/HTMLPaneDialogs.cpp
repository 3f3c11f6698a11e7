/*
 * Puts a page's questions to the user through option panes, a text dialog and a login dialog, and
 * returns the answers. Callers can find the parent window with enclosingWindow and pass it to the
 * other functions. A cancelled question comes back as false or as an empty optional, so an empty
 * string means that the user confirmed an empty field.
 */
#include "ui/HTMLPaneDialogs.h"

#include "ui/cLoginDialog.h"
#include "ui/cOptionPane.h"
#include "ui/cTextDialog.h"
#include "ui/cTextField.h"
#include "ui/cWindow.h"

namespace zopUI
{

namespace
{
constexpr int kOptionSetOK = 4;
constexpr int kOptionSetOKCancel = 5;
// The same number as kOptionSetOK, but a different thing: this one is compared with the pane's
// result, the other selects its buttons.
constexpr UserOption kAnswerOK = 4;

// The dialog's text when it ended with OK.
std::optional<zopCore::cString> askWith(std::shared_ptr<cTextDialog> const& dialog)
{
    if (dialog->showAndWait() != zopCore::kExitStatusOK)
        return std::nullopt;
    return dialog->text();
}

std::shared_ptr<cTextDialog> textDialog(std::shared_ptr<cWindow> const& parent, zopCore::cString const& title,
                                        zopCore::cString const& prompt)
{
    auto dialog = cTextDialog::make(title, parent);
    dialog->setPrefixLabelText(prompt);
    dialog->setCenterOnShow();
    return dialog;
}
} // namespace

namespace HTMLPaneDialogs
{

std::shared_ptr<cWindow> enclosingWindow(std::shared_ptr<cComponent> component)
{
    // The component itself is tested first, so a window returns itself; a chain that ends without
    // a window leaves null, which the final cast passes on.
    while (component && !std::dynamic_pointer_cast<cWindow>(component))
        component = component->getParent();
    return std::dynamic_pointer_cast<cWindow>(component);
}

void showAlert(std::shared_ptr<cWindow> const& parent, zopCore::cString const& host,
               zopCore::cString const& message)
{
    cOptionPane::showOptionPane(parent, host, message, kMessageInformation, kOptionSetOK);
}

bool askToConfirm(std::shared_ptr<cWindow> const& parent, zopCore::cString const& host,
                  zopCore::cString const& message)
{
    return cOptionPane::showOptionPane(parent, host, message, kMessageQuestion, kOptionSetOKCancel) ==
           kAnswerOK;
}

std::optional<zopCore::cString> askForText(std::shared_ptr<cWindow> const& parent,
                                           zopCore::cString const& prompt,
                                           zopCore::cString const& defaultText)
{
    auto const dialog = textDialog(parent, prompt, {});
    // Has to precede askWith, which waits until the dialog has ended.
    dialog->setText(defaultText);
    return askWith(dialog);
}

std::optional<cHTMLPanePeer::sLogin> askForLogin(std::shared_ptr<cWindow> const& parent,
                                                 zopCore::cString const& host)
{
    auto const dialog = cLoginDialog::make(host, parent);
    dialog->setCenterOnShow();
    if (dialog->showAndWait() != zopCore::kExitStatusOK)
        return std::nullopt;
    return cHTMLPanePeer::sLogin{dialog->userField()->text(), dialog->passwordField()->text()};
}

} // namespace HTMLPaneDialogs

} // namespace zopUI
