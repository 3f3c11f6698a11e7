#pragma once

#include "core/cString.h"

#include <cstddef>
#include <vector>

namespace zopCore
{

// Splits a text at any of a set of delimiter units. Adjacent delimiters give no
// empty token. When delimiters are returned, each one is a token of its own:
// "1//3" split at "/" gives "1", "/", "/", "3".
class cStringTokenizer
{
public:
    cStringTokenizer(cString const& text, cString const& delimiters, bool returnDelimiters = false);

    bool hasMoreTokens() const { return mNext < mTokens.size(); }
    // The next token, or "" when none is left.
    cString nextToken();
    // The number of tokens nextToken has still to give.
    int countTokens() const { return static_cast<int>(mTokens.size() - mNext); }
    // Every token of the text, from the first, whatever has been read.
    std::vector<cString> const& getAllTokens() const { return mTokens; }

private:
    std::vector<cString> mTokens;
    size_t mNext = 0;
};

} // namespace zopCore
