/*
 * Checks the texts cString makes from numbers and printf-style formats, and which arguments format
 * refuses. One fixture swaps the global C++ locale, and the C numeric locale where a German one is
 * installed, and its test expects plain dots and ungrouped digits all the same. The other tests
 * compare narrow and wide formats with UTF-8 literals and expect a cExceptionBase when arguments
 * and conversions do not match.
 */
#include "core/StringToInt.h"
#include "core/cExceptionBase.h"
#include "core/cString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <system_error>

using zopCore::cString;

namespace
{

// A global C++ locale that writes decimal commas and groups thousands, as a
// German user's locale does.
struct CommaPunctuation : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The one character has the value 3, so digits are grouped in threes: a stream using this
    // locale would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

class GermanGlobalLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The new locale owns the facet and deletes it with its last copy, so there is no delete
        // here.
        mPrevious = std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
        // Where a German C locale is installed, use it for the C library too.
        mPreviousC = std::setlocale(LC_ALL, nullptr);
        // If the name is unknown, setlocale returns null and changes nothing; the test then runs
        // against the C++ locale alone.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        std::locale::global(mPrevious);
        std::setlocale(LC_ALL, mPreviousC.c_str());
    }

private:
    std::locale mPrevious;
    // Held as a copy, because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    std::string mPreviousC;
};

} // namespace

TEST_F(GermanGlobalLocale, NumberTextsIgnoreTheGlobalLocale)
{
    EXPECT_EQ(cString(1.5f, 2), "1.50");
    EXPECT_EQ(cString(0.1f), "0.1");
    EXPECT_EQ(cString(1234567.0f), "1.23457e+06");
    // -2.25 is exact in binary, so one decimal is a true tie and goes to the even digit: -2.2, not
    // -2.3.
    EXPECT_EQ(cString(-2.25f, 1), "-2.2");
    EXPECT_EQ(cString(3.0f, -4), "3");
    EXPECT_EQ(cString(-1234567), "-1234567");
    EXPECT_EQ(cString(short(-32768)), "-32768");
    EXPECT_EQ(cString(true), "true");
    EXPECT_EQ(cString(false), "false");
    EXPECT_EQ(cString::format("%.1f|%d|%g", 2.25, 12345, 0.5), "2.2|12345|0.5");
    EXPECT_EQ(zopCore::stringToInt("12345"), 12345);
    EXPECT_EQ(zopCore::stringToInt("ff", true), 255);
}

TEST(cStringFormat, NarrowFormats)
{
    struct Case
    {
        cString actual;
        char const* expected;
    };
    // The literal is split because a hex escape swallows all hex digits that follow, and the
    // letter e is one.
    cString name("Gr\xC3\xBC\xC3\x9F"
                 "e");
    // The table formats all rows while it is built, so a throw in one row ends the test before any
    // comparison. A star takes its number from the arguments: "%*d" with 4 and 1 pads 1 to four
    // columns.
    Case cases[] = {
        {cString::format("%04d", 42), "0042"},
        {cString::format("%04d", -42), "-042"},
        {cString::format("%d and %i", -1, 7), "-1 and 7"},
        {cString::format(" %d", 5), " 5"},
        {cString::format("%s/%s", "a\xC3\xA9", name), "a\xC3\xA9/Gr\xC3\xBC\xC3\x9F"
                                                      "e"},
        {cString::format("%s", std::string("std")), "std"},
        {cString::format("%.1f", 0.25), "0.2"},
        {cString::format("%5.2f|%-6.1f|", 3.14159, 2.0), " 3.14|2.0   |"},
        {cString::format("%g %g %g", 100000.0, 1000000.0, 0.0001), "100000 1e+06 0.0001"},
        {cString::format("%e", 12345.678), "1.234568e+04"},
        {cString::format("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10"},
        {cString::format("%u", -1), "4294967295"},
        {cString::format("%lld", 9000000000LL), "9000000000"},
        {cString::format("%+d % d", 3, 3), "+3  3"},
        {cString::format("%5s|%-5s|%.2s", "ab", "ab", "abc"), "   ab|ab   |ab"},
        {cString::format("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 0.75), "   1|2  |0.8"},
        {cString::format("100%%"), "100%"},
        {cString::format("%c%c", 'A', 0xE9), "A\xC3\xA9"},
        {cString::format("%.3d", 7), "007"},
        {cString::format("%d", std::errc::invalid_argument), "22"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.expected;
}

TEST(cStringFormat, WideFormatTakesUTF16TextForPercentS)
{
    cString text("\xF0\x9F\x98\x80 smile");
    EXPECT_EQ(cString::format(L"[%s]", text), "[\xF0\x9F\x98\x80 smile]");
    EXPECT_EQ(cString::format(L"%ls=%d", L"wide\u00E9", 3), "wide\xC3\xA9=3");
    EXPECT_EQ(cString::format(L"Render time: %.1f", 12.345), "Render time: 12.3");
    EXPECT_EQ(cString::format(L"%g", 2.5f), "2.5");
    EXPECT_EQ(cString::format(L"\u00C4%s", u"x"), "\xC3\x84x");
}

TEST(cStringFormat, MismatchedOrMissingArgumentsThrow)
{
    EXPECT_THROW(cString::format("%d"), zopCore::cExceptionBase);
    EXPECT_THROW(cString::format("%d", "text"), zopCore::cExceptionBase);
    EXPECT_THROW(cString::format("%s", 5), zopCore::cExceptionBase);
    // An int is not converted to double for %f; it is refused.
    EXPECT_THROW(cString::format("%f", 5), zopCore::cExceptionBase);
    EXPECT_THROW(cString::format("%n", 5), zopCore::cExceptionBase);
    EXPECT_THROW(cString::format("%", 5), zopCore::cExceptionBase);
    try
    {
        // The 1 serves the first %d and nothing is left for the second.
        cString::format(L"%d %d", 1);
        FAIL() << "expected a refusal";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "Too few arguments for the format");
    }
}
