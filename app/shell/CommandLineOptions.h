#pragma once

#include "core/cArray.h"
#include "core/cString.h"
#include "math/Color3.h"

#include <vector>

namespace Quoravex
{

// The colour of a "background-color" option: "#" and six hexadecimal digits (red,
// green, blue bytes), optionally followed by two more that are ignored. Any other
// text throws zopCore::cExceptionBase "Invalid color string: " and the text.
zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text);

// Whether some part of the application reads the option (its name without the
// leading "-").
bool isKnownOption(zopCore::cString const& name);
// The options of the command line (after the program's path) that nothing
// reads, each once, in the order given. The arguments after "-url" are the
// link, not options.
std::vector<zopCore::cString> unknownOptions(zopCore::cArray<zopCore::cString> const& arguments);

} // namespace Quoravex
