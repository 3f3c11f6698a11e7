#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::security
{

using Bytes = std::vector<unsigned char>;
using ByteView = std::span<unsigned char const>;

// A failure of the crypto library (an unsupported parameter or an internal
// error). The text never holds key material.
class SecurityError : public std::runtime_error
{
public:
    explicit SecurityError(std::string const& message) : std::runtime_error(message) {}
};

inline ByteView asBytes(std::string const& text)
{
    return {reinterpret_cast<unsigned char const*>(text.data()), text.size()};
}

} // namespace platform::security
