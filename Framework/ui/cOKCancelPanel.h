#pragma once

#include "core/EventBase.h"
#include "ui/cContainer.h"

#include <functional>
#include <memory>

namespace zopUI
{

class cBorderLayoutManager;
class cDialogButton;

// The panel at the bottom of an OK/Cancel dialog: Cancel and OK at the right
// end of a button bar along the bottom edge, the centre left for the dialog's
// content. A confirmation may veto OK when it is pressed; a validator keeps
// the OK button enabled only while it accepts the dialog's state. Both buttons
// exist whatever the flags say; the flags decide which are placed in the bar.
class cOKCancelPanel : public cPanel
{
public:
    using Condition = std::function<bool(std::shared_ptr<cOKCancelPanel> const&)>;
    using ButtonPtr = std::shared_ptr<cDialogButton>;

    cOKCancelPanel(bool showCancel, bool showOK);

    zopCore::EventBase<> okPressed;
    zopCore::EventBase<> cancelPressed;

    // Makes the peer, then, the first time only, the buttons and the bar.
    void initialize() override;
    void setChildrenDisplayable(bool displayable) override;
    virtual void initializeUI();
    void initializeUI(bool showCancel, bool showOK);
    // Focuses OK when it is enabled.
    virtual void finalizeUI();

    ButtonPtr okButton() const { return mOKButton; }
    ButtonPtr cancelButton() const { return mCancelButton; }
    std::shared_ptr<cPanel> buttonPanel() const { return mButtonBar; }
    std::shared_ptr<cBorderLayoutManager> buttonPanelLayoutManager() const;
    // The container's layout manager when it is a border layout.
    static std::shared_ptr<cBorderLayoutManager> borderLayoutManager(cContainer const& container);

    void setOKButtonValidation(Condition confirmation) { mConfirmation = std::move(confirmation); }
    void setOKButtonEnabledValidation(Condition validator);
    void validateOKButtonEnabled();
    // What a click on OK does: asks the confirmation, then fires okPressed.
    void pressOK();

private:
    std::shared_ptr<cOKCancelPanel> self();

    ButtonPtr mOKButton;
    ButtonPtr mCancelButton;
    std::shared_ptr<cPanel> mButtonBar;
    bool mShowOK;
    bool mShowCancel;
    Condition mConfirmation;
    Condition mValidator;
};

} // namespace zopUI
