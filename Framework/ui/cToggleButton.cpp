#include "ui/cToggleButton.h"

#include "core/cExceptionBase.h"
#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

#include <algorithm>

namespace zopUI
{

cToggleButton::cToggleButton(zopCore::cString const& text, bool selected) : cButton(text), mSelected(selected)
{
}

cToggleButton::~cToggleButton() = default;

void cToggleButton::setToggleState(bool selected)
{
    changeVetoableProperty(mSelected, selected, toggleStateWillChange, toggleStateChanged);
}

void cToggleButton::setBehavior(int behavior)
{
    changeProperty(mBehavior, behavior, behaviorChanged);
}

void cToggleButton::toggle(bool force)
{
    bool const before = mSelected;
    if (!force && !(mBehavior & (before ? kClickDeselects : kClickSelects)))
    {
        actionEvent.fire();
        return;
    }
    setToggleState(!before);
    if (mSelected != before)
        actionEvent.fire();
}

void cToggleButton::setGroup(std::shared_ptr<cToggleButtonGroup> group)
{
    if (group == mGroup)
        return;
    auto self = std::dynamic_pointer_cast<cToggleButton>(shared_from_this());
    if (mGroup)
        mGroup->removeToggleButton(self);
    mGroup = std::move(group);
    if (mGroup)
        mGroup->addToggleButton(self);
}

cToggleButtonGroup::~cToggleButtonGroup()
{
    for (std::weak_ptr<cToggleButton> const& member : mMembers)
        if (auto button = member.lock())
            button->toggleStateChanged.disconnect(this);
}

void cToggleButtonGroup::eraseExpired()
{
    std::erase_if(mMembers, [](std::weak_ptr<cToggleButton> const& member) { return member.expired(); });
}

std::vector<std::shared_ptr<cToggleButton>> cToggleButtonGroup::members()
{
    eraseExpired();
    std::vector<std::shared_ptr<cToggleButton>> result;
    for (std::weak_ptr<cToggleButton> const& member : mMembers)
        if (auto button = member.lock())
            result.push_back(button);
    return result;
}

void cToggleButtonGroup::addToggleButton(std::shared_ptr<cToggleButton> const& button)
{
    eraseExpired();
    if (!button)
        return;
    if (std::any_of(mMembers.begin(), mMembers.end(),
                    [&](std::weak_ptr<cToggleButton> const& member) { return member.lock() == button; }))
        throw zopCore::cExceptionBase("Duplicate identifier not allowed");
    if (button->behavior() != cToggleButton::kClickSelects)
        button->setBehavior(cToggleButton::kClickSelects);
    mMembers.push_back(button);
    // The listener holds the button weakly: a strong hold from inside the
    // button's own event would keep the button alive for ever.
    std::weak_ptr<cToggleButton> weakButton = button;
    button->toggleStateChanged.connect(this,
                                       [this, weakButton](bool selected)
                                       {
                                           eraseExpired();
                                           if (auto selectedButton = weakButton.lock();
                                               selectedButton && selected)
                                               memberSelected(*selectedButton);
                                       });
}

void cToggleButtonGroup::memberSelected(cToggleButton const& selected)
{
    for (std::shared_ptr<cToggleButton> const& member : members())
        if (member.get() != &selected)
            member->setToggleState(false);
}

void cToggleButtonGroup::removeToggleButton(std::shared_ptr<cToggleButton> const& button)
{
    eraseExpired();
    if (button)
        button->toggleStateChanged.disconnect(this);
    std::erase_if(mMembers,
                  [&](std::weak_ptr<cToggleButton> const& member) { return member.lock() == button; });
}

void cToggleButtonGroup::untoggleAll()
{
    for (std::shared_ptr<cToggleButton> const& member : members())
        member->setToggleState(false);
}

cCheckBox::cCheckBox(zopCore::cString const& text, bool selected)
    : cButton(text), cToggleButton(text, selected)
{
}

std::shared_ptr<cNativeComponent> cCheckBox::createNativeComponent()
{
    return cNativeComponentFactory::get().createCheckBox(*this);
}

cRadioButton::cRadioButton(zopCore::cString const& text, bool selected)
    : cButton(text), cToggleButton(text, selected)
{
}

std::shared_ptr<cNativeComponent> cRadioButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createRadioButton(*this);
}

cCircularColorButton::cCircularColorButton(zopMath::Color3<float> const& color)
    : cButton(zopCore::cString()), cToggleButton(zopCore::cString(), false), mColor(color)
{
}

void cCircularColorButton::setButtonColor(zopMath::Color3<float> const& color)
{
    mColor = color;
    buttonColorChanged.fire(mColor);
}

void cCircularColorButton::setColorImageName(zopCore::cString const& name)
{
    mImageName = name;
    colorImageNameChanged.fire(mImageName);
}

std::shared_ptr<cNativeComponent> cCircularColorButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createCircularColorButton(*this);
}

} // namespace zopUI
