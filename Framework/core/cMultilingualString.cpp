/*
 * Stores texts in a map by language index.
 */
#include "core/cMultilingualString.h"

namespace zopCore
{

cMultilingualString::cMultilingualString(int language, cString const& text)
{
    setText(language, text);
}

cString cMultilingualString::getText(int language) const
{
    // Uses find because operator[] would add an entry and cannot be called on a const map.
    auto found = mTexts.find(language);
    return found == mTexts.end() ? cString() : found->second;
}

void cMultilingualString::setText(int language, cString const& text)
{
    mTexts[language] = text;
}

} // namespace zopCore
