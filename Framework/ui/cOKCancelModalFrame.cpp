#include "ui/cOKCancelModalFrame.h"

#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"

namespace zopUI
{

cOKCancelModalFrame::cOKCancelModalFrame(zopCore::cString title, std::shared_ptr<cWindow> const& parent,
                                         bool showOK, bool showCancel)
    : cModalFrame(std::move(title), parent)
{
    createOkCancelPanel(showOK, showCancel);
}

cOKCancelModalFrame::cOKCancelModalFrame(zopCore::cString title, bool showOK, bool showCancel)
    : cOKCancelModalFrame(std::move(title), nullptr, showOK, showCancel)
{
}

cOKCancelModalFrame::~cOKCancelModalFrame()
{
    closedChanged.disconnect(&mPanel);
    displayableWillChange.disconnect(&mPanel);
    setDisplayable(false);
}

std::shared_ptr<cOKCancelModalFrame> cOKCancelModalFrame::create(zopCore::cString const& title,
                                                                 std::shared_ptr<cWindow> const& parent)
{
    auto frame = std::make_shared<cOKCancelModalFrame>(title, parent);
    frame->initialize();
    return frame;
}

void cOKCancelModalFrame::createOkCancelPanel(bool showOK, bool showCancel)
{
    mPanel = std::make_shared<cOKCancelPanel>(showCancel, showOK);
    mPanel->initialize();
    mPanel->okPressed.connect(this,
                              [this]
                              {
                                  mClosing = true;
                                  okPressed();
                              });
    mPanel->cancelPressed.connect(this,
                                  [this]
                                  {
                                      mClosing = true;
                                      cancelPressed();
                                  });
    // The window button ends the dialog as Cancel; a close after OK or Cancel,
    // or by an ending operation the program called, adds nothing.
    closedChanged.connect(&mPanel,
                          [this](bool)
                          {
                              if (mClosing || isEnding())
                                  return;
                              mClosing = true;
                              cancelPressed();
                          });
    displayableWillChange.connect(&mPanel,
                                  [this](bool& displayable) { onDisplayableWillChange(displayable); });
}

// The interface is built once: a panel already in the frame was built for an
// earlier display.
void cOKCancelModalFrame::onDisplayableWillChange(bool displayable)
{
    if (!displayable)
        mUIInitialized = false;
    else if (mPanel->getParent().get() == this)
        mUIInitialized = true;
    else
        initializeUI();
}

void cOKCancelModalFrame::initializeUI()
{
    addComponent(mPanel);
    auto const ok = getOKButton();
    if (ok->getParent())
    {
        addTabComponent(ok, static_cast<int>(tabOrder().size()));
        setDefaultButton(ok);
    }
    auto const cancel = getCancelButton();
    if (cancel->getParent())
        addTabComponent(cancel, static_cast<int>(tabOrder().size()));
    keyListeners.connect(&mPanel, [this](cKeyEvent const& event, int& action) { onEscape(event, action); });
    mUIInitialized = true;
}

void cOKCancelModalFrame::onEscape(cKeyEvent const& event, int& action)
{
    auto const cancel = getCancelButton();
    if (event.getKey() != kKeyEscape || !cancel || !cancel->isEnabled())
        return;
    action = kKeyConsumed;
    cancel->actionPerformed.fire();
}

void cOKCancelModalFrame::submitOnReturnCancelOnEscape(cKeyEvent const& event, int& action)
{
    if (event.getType() == kKeyTyped && event.getKey() == kKeyEnter && defaultButton())
    {
        defaultButton()->click();
        action = kKeyConsumed;
        return;
    }
    if (event.getType() == kKeyTyped && event.getKey() == kKeyEscape)
    {
        cancelPressed();
        action = kKeyConsumed;
        return;
    }
    cModalFrame::keyEventPerformed(event, action);
}

void cOKCancelModalFrame::setChildrenDisplayable(bool displayable)
{
    cModalFrame::setChildrenDisplayable(displayable);
    if (displayable)
        focusDefaultButton();
}

void cOKCancelModalFrame::focusDefaultButton()
{
    auto const ok = getOKButton();
    if (ok && ok->isEnabled())
        ok->requestFocus();
}

void cOKCancelModalFrame::okPressed()
{
    mClosing = true;
    exitSuccess();
}

void cOKCancelModalFrame::cancelPressed()
{
    mClosing = true;
    exitCancel();
}

void cOKCancelModalFrame::failPressed()
{
    mClosing = true;
    exitError();
}

std::shared_ptr<cBorderLayoutManager> cOKCancelModalFrame::getContentLayout() const
{
    return cOKCancelPanel::borderLayoutManager(*mPanel);
}

void cOKCancelModalFrame::setOKEnabledCondition(cOKCancelPanel::Condition condition)
{
    mPanel->setOKButtonEnabledValidation(std::move(condition));
}

void cOKCancelModalFrame::setOKPressedCondition(cOKCancelPanel::Condition condition)
{
    mPanel->setOKButtonValidation(std::move(condition));
}

} // namespace zopUI
