#pragma once

#include "core/cString.h"

namespace zopCore
{

// Asks for a new instance of the program once this one has shut down.
void requestRelaunch();
bool isRelaunchRequested();
// Starts the program's executable again, directly and without a shell, in a
// session of its own. Answers whether it started.
bool relaunch();

// Hands the address to the desktop's opener (xdg-open) as one argument, without
// a shell. Answers whether the opener started.
bool openURL(cString const& address);

} // namespace zopCore
