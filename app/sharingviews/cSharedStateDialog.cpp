/*
 * Builds the desktop dialog's widgets and carries out on them what the base class decides. The
 * base turns a status into calls of setText, setEnabled and setVisible, which find their widget
 * through component(). Presses travel the other way: OK and Cancel arrive through the frame's
 * overrides, the update button through an event connection, and all three end in buttonPressed,
 * which may call close(). A dialog is first constructed, then initialized, and only then has
 * widgets to change.
 */
#include "app/sharingviews/cSharedStateDialog.h"

#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "ui/cOKCancelPanel.h"
#include "ui/cTextDialog.h"

namespace Quoravex
{

namespace
{

constexpr int kWidth = 480;
constexpr int kHeight = 173;
constexpr int kIconSize = 64;

std::shared_ptr<zopUI::cWindow> mainWindow()
{
    // The manager is only locked for this call; once it is gone, the dialogs get a null parent.
    auto const ui = cUIServices::get().mUIManager.lock();
    return ui ? ui->getMainWindow() : nullptr;
}

} // namespace

cSharedStateDialog::cSharedStateDialog(std::shared_ptr<zopUI::cWindow> const& parent)
    : zopUI::cOKCancelModalFrame(zopCore::cString(), parent)
{
}

std::shared_ptr<cSharedStateDialogBase> cSharedStateDialog::create()
{
    auto dialog = std::make_shared<cSharedStateDialog>(mainWindow());
    dialog->setDisplayOptions(1);
    // A separate step after construction, because a virtual call from a base constructor would not
    // reach this class's initializeUI.
    dialog->initialize();
    return dialog;
}

std::optional<zopCore::cString> cSharedStateDialog::askForLink(zopCore::cString const& title,
                                                               sShareLinkSettings const& settings)
{
    auto const dialog = zopUI::cTextDialog::make(title, mainWindow());
    // The entry starts with the share prefix, so the user can type just the rest.
    dialog->setText(settings.sharePrefix().toString());
    // The lambda holds its own copy of the settings and so does not depend on the caller's
    // reference.
    dialog->setTextValidation([settings](auto const&, zopCore::cString const& text, bool)
                              { return isAcceptableShareEntry(text, settings); });
    if (dialog->showAndWait() != zopCore::kExitStatusOK)
        return std::nullopt;
    return dialog->text();
}

void cSharedStateDialog::initializeUI()
{
    zopUI::cOKCancelModalFrame::initializeUI();
    zopUI::Bounds const bounds = getBounds();
    // Keeps the position the base class chose and replaces only the size.
    setBounds({bounds.x, bounds.y, kWidth, kHeight});
    setMinimumSize({kWidth, kHeight});
    setResizable(false);
    setInsets({20, 20, 20, 6});

    auto const content = std::make_shared<zopUI::cPanel>();
    content->setMinimumSize({kWidth, 0});
    auto const layout = std::make_shared<zopUI::cCustomLayoutManager>();
    content->setLayoutManager(layout);
    mIcon = makeIcon();
    layout->addComponent(mIcon, zopUI::Bounds{0, 0, kIconSize, kIconSize});
    mTitleLabel = std::make_shared<zopUI::cLabel>(zopCore::cString());
    mTitleLabel->setFont(zopGraphics::cFont::makeBoldSystemFont());
    mTitleLabel->setTransparentBackgroundEnabled(true);
    // The texts start at x 70, 6 to the right of the 64 wide icon; the title ends at y 20 and the
    // message begins at 30.
    layout->addComponent(mTitleLabel, zopUI::Bounds{70, 0, 370, 20});
    mMessageLabel = std::make_shared<zopUI::cLabel>(zopCore::cString());
    mMessageLabel->setTransparentBackgroundEnabled(true);
    mMessageLabel->setTextWrapEnabled(true);
    mMessageLabel->setLineBreakMode(zopUI::kLineBreakByWordWrapping);
    layout->addComponent(mMessageLabel, zopUI::Bounds{70, 30, 370, 80});
    getContentLayout()->addComponent(content, zopUI::kBorderCenter);

    mUpdateButton = std::make_shared<zopUI::cButton>(zopCore::cNativeLocalization::getString(369));
    // The callback captures a bare this, so the connection is kept as a member and ends with the
    // dialog.
    mUpdateConnection = zopCore::cScopedConnection(mUpdateButton, mUpdateButton->actionEvent,
                                                   [this] { buttonPressed(kUpdateButton); });
    // At the start of the row of OK and Cancel, as high as they are.
    if (auto const rowLayout = getOkCancelPanel()->buttonPanelLayoutManager())
        rowLayout->addComponent(mUpdateButton, zopUI::kBorderLeft);
    // A state set before the widgets existed has its status applied now; without one, both labels
    // stay empty until the next setStatus.
    if (getState())
        setStatus(getStatus(), getStatusText());
}

std::shared_ptr<zopUI::cImageViewer> cSharedStateDialog::makeIcon()
{
    bool doubleSize = false;
    std::shared_ptr<zopImaging::cImage> const image =
        zopImaging::loadBundleImageWithRetina(zopCore::cString(kIconName), doubleSize);
    auto const icon = std::make_shared<zopUI::cImageViewer>();
    icon->setImage(image);
    icon->setZoom(doubleSize ? 0.5f : 1.0f);
    icon->setBackgroundMode(zopUI::cImageViewer::kNoBackgroundFill);
    return icon;
}

std::shared_ptr<zopUI::cComponent> cSharedStateDialog::component(SharedStateDialogComponent which) const
{
    // Before the interface is built the answer is null, which turns setText, setEnabled and
    // setVisible into calls without effect.
    if (!isUIInitialized())
        return nullptr;
    switch (which)
    {
    case kOKButton:
        return getOKButton();
    case kCancelButton:
        return getCancelButton();
    case kUpdateButton:
        return mUpdateButton;
    case kTitleLabel:
        return mTitleLabel;
    case kMessageLabel:
        return mMessageLabel;
    }
    return nullptr;
}

void cSharedStateDialog::setText(SharedStateDialogComponent which, zopCore::cString const& text)
{
    // A null target fails all three casts, so it needs no check of its own. The dialog button is
    // tried before the plain button because its text is set through setTitle.
    auto const target = component(which);
    if (auto const label = std::dynamic_pointer_cast<zopUI::cLabel>(target))
        label->setText(text);
    else if (auto const dialogButton = std::dynamic_pointer_cast<zopUI::cDialogButton>(target))
        dialogButton->setTitle(text);
    else if (auto const button = std::dynamic_pointer_cast<zopUI::cButton>(target))
        button->setText(text);
}

void cSharedStateDialog::setEnabled(SharedStateDialogComponent which, bool enabled)
{
    if (auto const target = component(which))
        target->setEnabled(enabled);
}

void cSharedStateDialog::setVisible(SharedStateDialogComponent which, bool visible)
{
    if (auto const target = component(which))
        target->setVisible(visible);
}

bool cSharedStateDialog::isDisplayable() const
{
    // The qualified name bypasses virtual dispatch; an unqualified call would come back to this
    // override without end.
    return zopUI::cComponent::isDisplayable();
}

void cSharedStateDialog::display()
{
    setDisplayable(true);
}

void cSharedStateDialog::close(bool ok)
{
    if (ok)
        exitSuccess();
    else
        exitCancel();
}

int cSharedStateDialog::runModal()
{
    return showAndWait();
}

void cSharedStateDialog::okPressed()
{
    // The frame's own reaction is not called, so pressing OK need not end the dialog: after
    // kShareFailed it starts a retry and the dialog stays open.
    buttonPressed(kOKButton);
}

void cSharedStateDialog::cancelPressed()
{
    // Likewise decided by the status: in kShared this button copies the link and leaves the dialog
    // open, otherwise it closes with close(false).
    buttonPressed(kCancelButton);
}

} // namespace Quoravex
