#pragma once

#include "core/cString.h"

#include <string>
#include <string_view>

namespace zopUtilities
{

// Decodes text bytes: by their byte-order mark (UTF-8, UTF-16 or UTF-32, either
// byte order), else by the encoding an XML declaration names, else as UTF-8.
// Undecodable bytes become U+FFFD. The encoding used is stored when asked for
// ("UTF-8", "UTF-16LE", "ISO-8859-1", ...).
zopCore::cString decodeText(std::string_view bytes, std::string* encoding = nullptr);

} // namespace zopUtilities
