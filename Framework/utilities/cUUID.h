#pragma once

#include "core/cString.h"

#include <utility>

namespace zopUtilities
{

// A UUID held as its text. The default identifier is the empty text.
class cUUID
{
public:
    cUUID() = default;
    explicit cUUID(zopCore::cString text) : mText(std::move(text)) {}

    // A new random UUID: 36 upper-case hexadecimal characters in groups 8-4-4-4-12.
    static cUUID generate();

    zopCore::cString const& toString() const { return mText; }

    // Compares the texts ignoring letter case.
    bool operator==(cUUID const& other) const { return mText.equalsIgnoreCase(other.mText); }

private:
    zopCore::cString mText;
};

} // namespace zopUtilities
