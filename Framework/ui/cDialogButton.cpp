#include "ui/cDialogButton.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cDialogButton::cDialogButton(zopCore::cString title) : cComponent(false), mTitle(std::move(title)) {}

std::shared_ptr<cNativeComponent> cDialogButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createDialogButton(*this);
}

void cDialogButton::setTitle(zopCore::cString const& title)
{
    changeProperty(mTitle, title, titleChanged);
}

bool cDialogButton::click()
{
    if (!isEnabledInHierarchy())
        return false;
    actionPerformed.fire();
    return true;
}

std::shared_ptr<cDialogButton> cDialogButton::createStandardButton(int kind)
{
    static char const* const kTitles[] = {"OK", "Cancel", "Browse", "Apply"};
    if (kind < kStandardButtonOK || kind > kStandardButtonApply)
        return nullptr;
    auto button = std::make_shared<cDialogButton>(kTitles[kind - 1]);
    Size const size{82, 32};
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    button->setPreferredSize(size);
    return button;
}

} // namespace zopUI
