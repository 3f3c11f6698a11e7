#pragma once

#include "core/cBuffer.h"

#include <string_view>

namespace zopCore
{

// The bytes of a Base64 text (standard alphabet with "+" and "/", one or two
// trailing "=" as padding, no white space). The empty text gives an empty
// buffer. Malformed text throws std::runtime_error: "Invalid base64 length!"
// when the length is not a multiple of 4, "Invalid character in base64!" for a
// character outside the alphabet, "Invalid padding in base64!" for a misplaced "=".
// Text broken into lines (zopUtilities::cBase64 with line breaks) fails here:
// remove its line feeds first, or decode it with zopUtilities::cBase64::decode.
cBuffer<unsigned char, int> base64Decode(std::string_view utf8);

} // namespace zopCore
