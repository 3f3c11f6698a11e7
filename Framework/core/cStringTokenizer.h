#pragma once

#include "core/cArray.h"
#include "core/cString.h"

#include <cstdint>

namespace zopCore
{

// Splits a text at any of a set of delimiter units. Adjacent delimiters give no
// empty token. When delimiters are returned, each one is a token of its own:
// "1//3" split at "/" gives "1", "/", "/", "3".
class cStringTokenizer
{
public:
    cStringTokenizer(cString const& text, cString const& delimiters, bool returnDelimiters = false);

    bool hasMoreTokens() const { return mNext < mTokens.count(); }
    // The next token, or "" when none is left.
    cString nextToken();
    // The number of tokens nextToken has still to give.
    int countTokens() const { return static_cast<int>(mTokens.count() - mNext); }
    // Every token of the text, from the first, whatever has been read.
    cArray<cString> const& getAllTokens() const { return mTokens; }

private:
    cArray<cString> mTokens;
    uint64_t mNext = 0;
};

} // namespace zopCore
