/*
 * Asks for a line of text and lets an optional validator decide whether it may be accepted. Each
 * text change in the field runs validateText, which sets the OK button's state; exitSuccess asks
 * the validator once more with the final flag set before the base class accepts. The field and the
 * prompt label exist from construction, so their text can be set before initializeUI places them,
 * whereas the title label is null until then.
 */
#include "ui/cTextDialog.h"

#include "core/cSystem.h"
#include "graphics/cFont.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cTextField.h"

#include <climits>

namespace zopUI
{

namespace
{
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 500;
constexpr int kDialogMaximumWidth = 500;
constexpr int kPromptFontSize = 18;
// The version code from which dialogs get the wider margins.
constexpr int kWideMarginsAbove = 21;
} // namespace

cTextDialog::cTextDialog(zopCore::cString title, std::shared_ptr<cWindow> const& parent)
    : cOKCancelModalFrame(std::move(title), parent),
      mPrefixLabel(std::make_shared<cLabel>(zopCore::cString())), mTextField(std::make_shared<cTextField>())
{
    mTextField->textChanged.connect(this, [this](zopCore::cString const& text) { validateText(text); });
}

// The field is shared through textField() and can outlive the dialog. Its handler holds a plain
// this pointer, so it has to be disconnected here.
cTextDialog::~cTextDialog()
{
    mTextField->textChanged.disconnect(this);
}

std::shared_ptr<cTextDialog> cTextDialog::make(zopCore::cString const& title,
                                               std::shared_ptr<cWindow> const& parent)
{
    // The dialog needs a shared owner before it is initialized, because self() relies on
    // shared_from_this when a validator is asked.
    auto dialog = std::make_shared<cTextDialog>(title, parent);
    dialog->setDisplayOptions(1);
    dialog->initialize();
    return dialog;
}

std::shared_ptr<cTextDialog> cTextDialog::self()
{
    return std::static_pointer_cast<cTextDialog>(shared_from_this());
}

int cTextDialog::contentInset(int osVersion)
{
    // The comparison is strict: version 21 still gets 6, version 22 gets 10.
    return osVersion > kWideMarginsAbove ? 10 : 6;
}

zopCore::cString cTextDialog::text() const
{
    return mTextField->text();
}

void cTextDialog::setText(zopCore::cString const& text)
{
    mTextField->setText(text);
}

zopCore::cString cTextDialog::prefixLabelText() const
{
    return mPrefixLabel->text();
}

void cTextDialog::setPrefixLabelText(zopCore::cString const& text)
{
    mPrefixLabel->setText(text);
    mPrefixLabel->setVisible(!text.isEmpty());
}

void cTextDialog::validateText(zopCore::cString const& text)
{
    // Without a validator the OK button keeps whatever state it has.
    if (!mValidator)
        return;
    // The validator is not asked while there is no OK button; false marks the check as not final.
    if (auto const ok = getOKButton())
        ok->setEnabled(mValidator(self(), text, false));
}

void cTextDialog::initializeUI()
{
    cOKCancelModalFrame::initializeUI();
    int const inset = contentInset(zopCore::cSystem::osVersion());
    setInsets({inset, inset, inset, inset});
    Bounds const bounds = getBounds();
    setBounds({bounds.x, bounds.y, kDialogWidth, kDialogHeight});
    setMaximumSize({kDialogMaximumWidth, INT_MAX});
    setResizable(false);

    auto const layout = getContentLayout();
    mTitleLabel = std::make_shared<cLabel>(getTitle());
    mTitleLabel->setTextAlignment(
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignTop));
    mTitleLabel->setTransparentBackgroundEnabled(true);
    layout->addComponent(mTitleLabel, kBorderTop);

    auto const inner = std::make_shared<cPanel>();
    auto const innerLayout = std::make_shared<cBorderLayoutManager>(0);
    innerLayout->setLayoutInvisibleComponents(false);
    inner->setLayoutManager(innerLayout);
    mPrefixLabel->setTransparentBackgroundEnabled(true);
    mPrefixLabel->setFont(
        std::make_shared<zopGraphics::cFont>(zopCore::cString(), kPromptFontSize, false, false));
    // The constructor does not set the label's visibility, so a prompt that was never given has to
    // be hidden here.
    mPrefixLabel->setVisible(!mPrefixLabel->text().isEmpty());
    innerLayout->addComponent(mPrefixLabel, kBorderLeft);
    innerLayout->addComponent(mTextField, kBorderCenter);
    layout->addComponent(inner, kBorderCenter);

    // The current size is used as the index, placing the field after the existing entries: with
    // two present, it gets index 2.
    addTabComponent(mTextField, static_cast<int>(tabOrder().size()));
    // Text present before any typing is checked too, so that OK starts in the matching state.
    validateText(text());
    setExitStatus(zopCore::kExitStatusCancel);
}

void cTextDialog::focusDefaultButton()
{
    // The field asks for focus after the base class has run, so that its request is the later one
    // and typing can start at once.
    cOKCancelModalFrame::focusDefaultButton();
    mTextField->requestFocus();
}

// Return clicks the default button, which does nothing while it is disabled.
void cTextDialog::keyEventPerformed(cKeyEvent const& event, int& action)
{
    submitOnReturnCancelOnEscape(event, action);
}

void cTextDialog::exitSuccess()
{
    // A refusal returns before the base class is reached, so the exit is not carried out.
    if (mValidator && !mValidator(self(), text(), true))
        return;
    cOKCancelModalFrame::exitSuccess();
}

} // namespace zopUI
