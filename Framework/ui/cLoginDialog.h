#pragma once

#include "ui/cOKCancelModalFrame.h"

#include <memory>

namespace zopUI
{

class cLabel;
class cTextField;

// The log-in dialog of a page that asks for HTTP authentication: "Log in to"
// the host, a note that the login goes over a secure connection, a
// "Username" field and a hidden "Password" field, and the buttons "Login" and
// "Cancel". It starts with the exit status Cancel, so closing it cancels.
class cLoginDialog : public cOKCancelModalFrame
{
public:
    cLoginDialog(zopCore::cString const& host, std::shared_ptr<cWindow> const& parent);

    // A dialog for the host, initialized.
    static std::shared_ptr<cLoginDialog> make(zopCore::cString const& host,
                                              std::shared_ptr<cWindow> const& parent);

    std::shared_ptr<cLabel> messageLabel() const { return mMessageLabel; }
    std::shared_ptr<cTextField> userField() const { return mUserField; }
    std::shared_ptr<cTextField> passwordField() const { return mPasswordField; }

    void initializeUI() override;
    void focusDefaultButton() override;
    void keyEventPerformed(cKeyEvent const& event, int& action) override;

private:
    std::shared_ptr<cLabel> mMessageLabel;
    std::shared_ptr<cTextField> mUserField;
    std::shared_ptr<cTextField> mPasswordField;
};

} // namespace zopUI
