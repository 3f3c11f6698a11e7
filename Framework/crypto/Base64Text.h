#pragma once

#include "crypto/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace zopCrypto
{

// The two Base64 alphabets: the standard one with "=" padding, and the URL one
// ("-" and "_") without padding as compact JSON Web Signatures use it.
enum class Base64Alphabet
{
    Standard,
    URL
};

std::string encodeBase64(ByteView bytes, Base64Alphabet alphabet);

// The decoded bytes, or nothing when the text is not Base64 of that alphabet
// (foreign characters, wrong length or padding, padding in the URL form).
std::optional<Bytes> decodeBase64(std::string_view text, Base64Alphabet alphabet);

} // namespace zopCrypto
