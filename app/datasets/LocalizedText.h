#pragma once

#include "core/cString.h"

namespace Quoravex
{

// The localised text of the string number with every occurrence of the
// placeholder replaced by the value, left to right without overlap.
zopCore::cString localizedStringReplace(int number, zopCore::cString const& placeholder,
                                        zopCore::cString const& value);

} // namespace Quoravex
