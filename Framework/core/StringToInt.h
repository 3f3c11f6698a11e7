#pragma once

#include "core/cString.h"

namespace zopCore
{

// The leading integer of the text as a stream reads it (leading blanks skipped,
// an optional sign, "0x" allowed in hexadecimal), independent of any locale.
// An empty text, a text without a leading number, or a number that does not fit
// an int gives 0.
int stringToInt(cString const& text, bool hexadecimal = false);

} // namespace zopCore
