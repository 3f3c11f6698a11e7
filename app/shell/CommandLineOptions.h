#pragma once

#include "core/cArray.h"
#include "core/cString.h"
#include "math/Color3.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Quoravex
{

// The colour of a "background-color" option: "#" and six hexadecimal digits (red,
// green, blue bytes), optionally followed by two characters that are ignored. Any other
// text throws zopCore::cExceptionBase "Invalid color string: " and the text.
zopMath::Color3<float> backgroundColorFromText(zopCore::cString const& text);

// Whether some part of the application reads the option (its name without the
// leading "-").
bool isKnownOption(zopCore::cString const& name);
// The options of the command line (after the program's path) that nothing
// reads, each once, in the order given. The arguments after "-url" are the
// link, and those after "--" the files and links to open: neither are options.
std::vector<zopCore::cString> unknownOptions(zopCore::cArray<zopCore::cString> const& arguments);

// The usage text: how the program is called and one line per option.
std::string usageText(std::string const& program);

// Answers the requests that end the program before it starts: "--help" (or
// "-help", "-h") writes the usage text to out, "--version" the product's name and
// version (asked of version only then); both give exit code 0. Otherwise every option that nothing reads is
// named on err as ignored, and the program goes on (no value).
std::optional<int> answerCommandLine(zopCore::cArray<zopCore::cString> const& arguments,
                                     std::function<std::string()> const& version, std::ostream& out,
                                     std::ostream& err);

} // namespace Quoravex
