/*
 * Splits the whole text in the constructor; nextToken then only steps through the stored tokens.
 */
#include "core/cStringTokenizer.h"

namespace zopCore
{

cStringTokenizer::cStringTokenizer(cString const& text, cString const& delimiters, bool returnDelimiters)
{
    int tokenStart = 0;
    // The extra pass at i == length closes the last token as a delimiter would: "a/b" stores "b"
    // at i == 3.
    for (int i = 0; i <= text.length(); ++i)
    {
        bool atEnd = i == text.length();
        if (!atEnd && delimiters.indexOf(text[i]) < 0)
            continue;
        if (i > tokenStart)
            mTokens.append(text.substring(tokenStart, i - 1));
        if (!atEnd && returnDelimiters)
            mTokens.append(cString(text[i]));
        tokenStart = i + 1;
    }
}

cString cStringTokenizer::nextToken()
{
    return hasMoreTokens() ? mTokens[mNext++] : cString();
}

} // namespace zopCore
