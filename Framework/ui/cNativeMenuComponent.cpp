#include "ui/cNativeMenuComponent.h"

#include "ui/NativeMenuRules.h"
#include "ui/cMenuComponent.h"

namespace zopUI
{

cNativeMenuComponent::cNativeMenuComponent(std::shared_ptr<cMenuComponent> const& component)
    : mComponent(component)
{
    component->displayableChanged.addConnection(this, &cNativeMenuComponent::displayableChanged);
    component->titleChanged.connect(this, [this](zopCore::cString const&) { titleChanged(); });
}

zopCore::cString cNativeMenuComponent::macTitle() const
{
    auto const component = getMenuComponent();
    return component ? escapeMenuTitle(component->menuText()) : zopCore::cString();
}

} // namespace zopUI
