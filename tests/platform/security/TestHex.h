/*
 * Converts between byte vectors and hex text for tests; toHex writes lower case, while fromHex
 * reads either case.
 */
#pragma once

#include "platform/security/Bytes.h"

#include <string>

namespace testing_hex
{

inline platform::security::Bytes fromHex(std::string const& hex)
{
    platform::security::Bytes out;
    // Stops before an unpaired last digit: "abc" gives the single byte 0xab.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string toHex(platform::security::Bytes const& bytes)
{
    static char const kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes)
    {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

} // namespace testing_hex
