#pragma once

#include "core/cString.h"

namespace zopCore
{

// Marks a literal that has no localised text yet: writes
// `Localization needed for "<text>"` to the system log and returns the text.
cString localizationNeeded(char const* utf8);

} // namespace zopCore
