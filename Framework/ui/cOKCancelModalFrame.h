#pragma once

#include "ui/cModalFrame.h"
#include "ui/cOKCancelPanel.h"

#include <memory>

namespace zopUI
{

class cBorderLayoutManager;

// The base of the OK/Cancel dialogs: a modal frame holding an OK/Cancel panel.
// OK ends it with 1, Cancel, Escape and the window button with 3, failPressed
// with 2. OK is the default button and takes the focus when the dialog is
// shown. The interface is built once, on the first show, by initializeUI,
// which dialogs override (calling this one first) to add their content.
class cOKCancelModalFrame : public cModalFrame
{
public:
    cOKCancelModalFrame(zopCore::cString title, std::shared_ptr<cWindow> const& parent, bool showOK = true,
                        bool showCancel = true);
    explicit cOKCancelModalFrame(zopCore::cString title, bool showOK = true, bool showCancel = true);
    ~cOKCancelModalFrame() override;

    // A dialog with both buttons, initialized.
    static std::shared_ptr<cOKCancelModalFrame> create(zopCore::cString const& title,
                                                       std::shared_ptr<cWindow> const& parent);

    void setChildrenDisplayable(bool displayable) override;
    virtual void okPressed();
    virtual void cancelPressed();
    virtual void failPressed();
    virtual void initializeUI();
    virtual void focusDefaultButton();

    std::shared_ptr<cOKCancelPanel> getOkCancelPanel() const { return mPanel; }
    cOKCancelPanel::ButtonPtr getOKButton() const { return mPanel->okButton(); }
    cOKCancelPanel::ButtonPtr getCancelButton() const { return mPanel->cancelButton(); }
    std::shared_ptr<cContainer> getContentPanel() const { return mPanel; }
    std::shared_ptr<cBorderLayoutManager> getContentLayout() const;
    void setOKEnabledCondition(cOKCancelPanel::Condition condition);
    void setOKPressedCondition(cOKCancelPanel::Condition condition);
    void updateOKEnabled() { mPanel->validateOKButtonEnabled(); }
    bool isUIInitialized() const { return mUIInitialized; }

protected:
    // Return clicks the default button (which does nothing while it is disabled) and
    // Escape cancels, wherever the focus is; any other key goes to the frame.
    void submitOnReturnCancelOnEscape(cKeyEvent const& event, int& action);

private:
    void createOkCancelPanel(bool showOK, bool showCancel);
    void onDisplayableWillChange(bool displayable);
    void onEscape(cKeyEvent const& event, int& action);

    std::shared_ptr<cOKCancelPanel> mPanel;
    bool mClosing = false;
    bool mUIInitialized = false;
};

} // namespace zopUI
