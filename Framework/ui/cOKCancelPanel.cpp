#include "ui/cOKCancelPanel.h"

#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cRowLayoutManager.h"

namespace zopUI
{

cOKCancelPanel::cOKCancelPanel(bool showCancel, bool showOK) : mShowOK(showOK), mShowCancel(showCancel) {}

// Adding the panel to a container initializes it again: the buttons and their
// bar are made once.
void cOKCancelPanel::initialize()
{
    cPanel::initialize();
    if (!mButtonBar)
        initializeUI();
}

void cOKCancelPanel::setChildrenDisplayable(bool displayable)
{
    cPanel::setChildrenDisplayable(displayable);
    if (displayable)
        finalizeUI();
}

void cOKCancelPanel::initializeUI()
{
    initializeUI(mShowCancel, mShowOK);
}

void cOKCancelPanel::initializeUI(bool showCancel, bool showOK)
{
    auto const layout = std::make_shared<cBorderLayoutManager>(4);
    setLayoutManager(layout);

    mButtonBar = std::make_shared<cPanel>();
    mButtonBar->initialize();
    auto const barLayout = std::make_shared<cBorderLayoutManager>(0);
    mButtonBar->setLayoutManager(barLayout);
    mButtonBar->setInsets({0, 8, 0, 3});

    auto const row = std::make_shared<cPanel>();
    row->initialize();
    auto const rowLayout = std::make_shared<cRowLayoutManager>(6);
    rowLayout->setLayoutInvisibleComponents(false);
    row->setLayoutManager(rowLayout);

    mCancelButton = cDialogButton::createStandardButton(kStandardButtonCancel);
    mCancelButton->initialize();
    mCancelButton->actionPerformed.connect(this, [this] { cancelPressed.fire(); });
    if (showCancel)
        row->addComponent(mCancelButton);

    mOKButton = cDialogButton::createStandardButton(kStandardButtonOK);
    mOKButton->initialize();
    mOKButton->actionPerformed.connect(this, [this] { pressOK(); });
    validateOKButtonEnabled();
    if (showOK)
        row->addComponent(mOKButton);

    auto const filler = std::make_shared<cPanel>();
    filler->initialize();
    barLayout->addComponent(row, kBorderRight);
    barLayout->addComponent(filler, kBorderCenter);
    layout->addComponent(mButtonBar, kBorderBottom);
}

void cOKCancelPanel::finalizeUI()
{
    if (mOKButton && mOKButton->isEnabled())
        mOKButton->requestFocus();
}

std::shared_ptr<cBorderLayoutManager> cOKCancelPanel::buttonPanelLayoutManager() const
{
    return mButtonBar ? borderLayoutManager(*mButtonBar) : nullptr;
}

std::shared_ptr<cBorderLayoutManager> cOKCancelPanel::borderLayoutManager(cContainer const& container)
{
    return std::dynamic_pointer_cast<cBorderLayoutManager>(container.getLayoutManager());
}

void cOKCancelPanel::setOKButtonEnabledValidation(Condition validator)
{
    mValidator = std::move(validator);
    validateOKButtonEnabled();
}

void cOKCancelPanel::validateOKButtonEnabled()
{
    if (mValidator && mOKButton)
        mOKButton->setEnabled(mValidator(self()));
}

void cOKCancelPanel::pressOK()
{
    if (mConfirmation && !mConfirmation(self()))
        return;
    okPressed.fire();
}

std::shared_ptr<cOKCancelPanel> cOKCancelPanel::self()
{
    return std::static_pointer_cast<cOKCancelPanel>(shared_from_this());
}

} // namespace zopUI
