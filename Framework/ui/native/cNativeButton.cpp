#include "ui/native/cNativeButton.h"

#include "platform/toolkit/Controls.h"
#include "ui/cButton.h"
#include "ui/cDialogButton.h"
#include "ui/cImageButton.h"
#include "ui/cToggleButton.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

using platform::toolkit::Button;

cNativeButton::cNativeButton(cComponent& component)
    : cNativeComponent(component), mButton(std::dynamic_pointer_cast<cButton>(getComponent()))
{
    if (auto model = mButton.lock())
        model->textChanged.addConnection(this, &cNativeButton::textChanged);
}

cNativeButton::~cNativeButton()
{
    if (auto model = mButton.lock())
        model->textChanged.removeConnection(this, &cNativeButton::textChanged);
}

std::unique_ptr<Button> cNativeButton::makeButton() const
{
    auto model = mButton.lock();
    return std::make_unique<Button>(Button::Kind::kPush, model ? model->text().toStdString() : std::string());
}

std::unique_ptr<cNativeView> cNativeButton::createView()
{
    std::unique_ptr<Button> control = makeButton();
    control->setOnAction([this] { clicked(); });
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

Button* cNativeButton::button() const
{
    return toolkitView<Button>(*this);
}

void cNativeButton::clicked()
{
    if (auto model = mButton.lock())
        model->actionEvent.fire();
}

void cNativeButton::textChanged(zopCore::cString const& text)
{
    if (Button* control = button())
        control->setTitle(text.toStdString());
}

cNativeToggleButton::cNativeToggleButton(cComponent& component)
    : cNativeButton(component), mToggle(std::dynamic_pointer_cast<cToggleButton>(getComponent()))
{
    if (auto model = mToggle.lock())
        model->toggleStateChanged.addConnection(this, &cNativeToggleButton::toggleStateChanged);
}

cNativeToggleButton::~cNativeToggleButton()
{
    if (auto model = mToggle.lock())
        model->toggleStateChanged.removeConnection(this, &cNativeToggleButton::toggleStateChanged);
}

std::unique_ptr<Button> cNativeToggleButton::makeButton() const
{
    auto model = mToggle.lock();
    Button::Kind kind = Button::Kind::kToggle;
    if (std::dynamic_pointer_cast<cCheckBox>(model))
        kind = Button::Kind::kCheck;
    else if (std::dynamic_pointer_cast<cRadioButton>(model))
        kind = Button::Kind::kRadio;
    if (kind == Button::Kind::kRadio && !mRadioAnchor)
        mRadioAnchor = std::make_unique<Button>(Button::Kind::kRadio, std::string());
    auto control = std::make_unique<Button>(kind, model ? model->text().toStdString() : std::string(),
                                            kind == Button::Kind::kRadio ? mRadioAnchor.get() : nullptr);
    // The model's selection, set before the action is connected.
    control->setState(model && model->toggleState());
    return control;
}

void cNativeToggleButton::clicked()
{
    auto model = mToggle.lock();
    if (mUpdating || !model)
        return;
    model->toggle(false);
    showState(model->toggleState());
}

void cNativeToggleButton::toggleStateChanged(bool selected)
{
    showState(selected);
}

void cNativeToggleButton::showState(bool selected)
{
    Button* control = button();
    if (!control || control->state() == selected)
        return;
    mUpdating = true;
    control->setState(selected);
    mUpdating = false;
}

cNativeDialogButton::cNativeDialogButton(cComponent& component)
    : cNativeComponent(component), mButton(std::dynamic_pointer_cast<cDialogButton>(getComponent()))
{
    if (auto model = mButton.lock())
        model->titleChanged.addConnection(this, &cNativeDialogButton::titleChanged);
}

cNativeDialogButton::~cNativeDialogButton()
{
    if (auto model = mButton.lock())
        model->titleChanged.removeConnection(this, &cNativeDialogButton::titleChanged);
}

std::unique_ptr<cNativeView> cNativeDialogButton::createView()
{
    auto model = mButton.lock();
    auto control =
        std::make_unique<Button>(Button::Kind::kPush, model ? model->getTitle().toStdString() : "");
    control->setOnAction(
        [this]
        {
            if (auto button = mButton.lock())
                button->click();
        });
    // At least as large as the title needs.
    platform::toolkit::sSize const natural = control->naturalSize();
    setNativeMinimumSize({int(natural.mWidth), int(natural.mHeight)});
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeDialogButton::titleChanged(zopCore::cString const& title)
{
    if (Button* control = toolkitView<Button>(*this))
        control->setTitle(title.toStdString());
}

} // namespace zopUI
