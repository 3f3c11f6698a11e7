#pragma once

#include "core/cString.h"
#include "math/Color3.h"

namespace Quoravex
{

// The colour of a "background-color" option: "#" and six hexadecimal digits (red,
// green, blue bytes), optionally followed by two more that are ignored. Any other
// text throws zopCore::cExceptionBase "Invalid color string: " and the text.
zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text);

} // namespace Quoravex
