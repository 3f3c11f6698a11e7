#pragma once

#include "json11.hpp"

#include <string>

namespace zopCrypto
{

// The decoded payload of a JSON Web Signature.
class cJWSPayload
{
public:
    explicit cJWSPayload(std::string text) : mText(std::move(text)) {}

    std::string const& getText() const { return mText; }
    // The payload parsed as JSON; text that does not parse throws
    // zopCore::cExceptionBase with the parser's error.
    json11::Json getJSON() const;

private:
    std::string mText;
};

} // namespace zopCrypto
