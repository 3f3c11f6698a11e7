/*
 * Gives popups their insets, pins a component to one size, and applies window changes with or
 * without animation.
 */
#include "app/popups/PopupSupport.h"

#include "core/cSystem.h"
#include "ui/cWindow.h"

namespace Quoravex
{

zopUI::Insets popupInsets()
{
    // Version 21 itself still gets 6; 22 is the first to get 10.
    int const inset = zopCore::cSystem::getOperatingSystemVersion() > 21 ? 10 : 6;
    return {inset, inset, inset, inset};
}

void makeFixedSize(zopUI::cComponent& component, zopUI::Size const& size)
{
    component.setMinimumSize(size);
    component.setMaximumSize(size);
}

void runAnimated(zopUI::cWindow& window, std::function<void()> const& change)
{
    if (window.getNativeWindow())
        window.animate(change, [] {});
    else
        change();
}

} // namespace Quoravex
