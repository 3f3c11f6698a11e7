/*
 * Checks how cStringTokenizer splits text, and two small neighbours: texts stored by language
 * number, and rounding. Each tokenizer row is counted, read as a whole and then walked token by
 * token, and all three must agree.
 */
#include "core/cStringTokenizer.h"
#include "core/Rounding.h"
#include "core/cMultilingualString.h"

#include <gtest/gtest.h>

#include <vector>

using zopCore::cString;
using zopCore::cStringTokenizer;

namespace
{

// Converts to standard types, so that whole token lists compare and print in one expectation.
std::vector<std::string> texts(zopCore::cArray<cString> const& tokens)
{
    std::vector<std::string> out;
    for (cString const& token : tokens)
        out.push_back(token.toStdString());
    return out;
}

} // namespace

TEST(cStringTokenizer, SplitsWithAndWithoutDelimiterTokens)
{
    using List = std::vector<std::string>;
    struct Case
    {
        char const* text;
        char const* delimiters;
        bool returnDelimiters;
        List tokens;
    };
    // Delimiters are a set of single characters, not a sequence. Neighbouring ones produce no
    // empty token between them, and when delimiters are returned each is a token of its own.
    Case cases[] = {
        {"1//3", "/", true, List{"1", "/", "/", "3"}},
        {"1//3", "/", false, List{"1", "3"}},
        {"a.b\r\nc", "\r\n.", false, List{"a", "b", "c"}},
        {"//", "/", false, List{}},
        {"", "/", true, List{}},
        {"abc", "", false, List{"abc"}},
    };
    for (Case const& c : cases)
    {
        cStringTokenizer tokenizer(c.text, c.delimiters, c.returnDelimiters);
        // Counting and reading all tokens come before the walk on purpose: neither may use up
        // tokens, or the walk would come out short.
        EXPECT_EQ(tokenizer.countTokens(), static_cast<int>(c.tokens.size())) << c.text;
        EXPECT_EQ(texts(tokenizer.getAllTokens()), c.tokens) << c.text;
        List walked;
        while (tokenizer.hasMoreTokens())
            walked.push_back(tokenizer.nextToken().toStdString());
        EXPECT_EQ(walked, c.tokens) << c.text;
        // Past the end the tokenizer gives empty text instead of throwing.
        EXPECT_EQ(tokenizer.nextToken(), "");
        EXPECT_EQ(tokenizer.countTokens(), 0);
    }
}

TEST(cMultilingualString, MissingLanguageGivesEmptyText)
{
    zopCore::cMultilingualString words(2, "Left");
    EXPECT_EQ(words.getText(2), "Left");
    EXPECT_EQ(words.getText(0), "");
    // Adds a language that had no text yet, while the next call replaces an existing one.
    words.setText(0, "Links");
    words.setText(2, "Left side");
    EXPECT_EQ(words.getText(0), "Links");
    EXPECT_EQ(words.getText(2), "Left side");
}

TEST(Rounding, HalvesGoAwayFromZero)
{
    struct Case
    {
        float value;
        int rounded;
        float ceiling;
    };
    for (Case c : {Case{0.5f, 1, 1.0f}, Case{-0.5f, -1, -0.0f}, Case{1.49f, 1, 2.0f}, Case{-2.5f, -3, -2.0f},
                   Case{3.0f, 3, 3.0f}, Case{-0.2f, 0, -0.0f}})
    {
        EXPECT_EQ(zopCore::roundToInt(c.value), c.rounded) << c.value;
        // Negative and positive zero compare equal, so the sign of a zero ceiling is not checked.
        EXPECT_EQ(zopCore::ceiling(c.value), c.ceiling) << c.value;
    }
}
