#pragma once

#include "app/base/QRXProperty.h"
#include "ui/UITypes.h"

#include <cstdint>
#include <functional>
#include <map>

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

// Removes listeners added with the property store's addPropertyFunctions.
void removePropertyFunctions(std::map<QRXProperty, uint8_t> const& listeners);

} // namespace Quoravex
