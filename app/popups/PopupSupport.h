#pragma once

#include "ui/UITypes.h"

#include <functional>

namespace zopUI
{
class cComponent;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

// Helpers the popups share.

// The popups' insets on every side: 10 on systems newer than code 21, else 6.
zopUI::Insets popupInsets();

// Minimum and maximum size both set to the size.
void makeFixedSize(zopUI::cComponent& component, zopUI::Size const& size);

// Runs the change inside the window's animation when it has a peer that
// animates, at once otherwise.
void runAnimated(zopUI::cWindow& window, std::function<void()> const& change);

} // namespace Quoravex
