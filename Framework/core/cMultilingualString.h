#pragma once

#include "core/cString.h"

#include <map>

namespace zopCore
{

// One text per language index.
class cMultilingualString
{
public:
    cMultilingualString() = default;
    cMultilingualString(int language, cString const& text);

    // The text of a language, "" when none is stored.
    cString getText(int language) const;
    // Creates or replaces the text of a language.
    void setText(int language, cString const& text);

private:
    std::map<int, cString> mTexts;
};

} // namespace zopCore
