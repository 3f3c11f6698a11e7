#pragma once

#include <functional>

namespace zopUI
{
class cWindow;
}

namespace Quoravex
{

// Control+Q in the window runs the function (the application's quit). Nothing
// happens while the window has no native peer.
void addQuitShortcut(zopUI::cWindow const& window, std::function<void()> quit);

} // namespace Quoravex
