/*
 * Pins down the behaviour of cString, which measures text in UTF-16 code units and hands out a
 * UTF-8 copy on request. The tests follow text through construction, appending, moving and
 * conversion, and check that the UTF-8 copy and the change event keep up with it. Others fix the
 * edge rules of searching, cutting, comparing, hashing and parsing, such as negative indexes and
 * empty search texts. The last one reads a single string from several threads at once.
 */
#include "core/cString.h"
#include "core/EventBase.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

using zopCore::cString;

// Constructors that would turn characters, doubles or pointers into numbers or
// "true" silently are not available.
static_assert(!std::is_constructible_v<cString, double>);
static_assert(!std::is_constructible_v<cString, char>);
// An int becomes text only through an explicit constructor call, so passing one where a cString is
// expected does not compile.
static_assert(!std::is_convertible_v<int, cString>);
// A string never tests as true through its UTF-8 pointer.
static_assert(!std::is_constructible_v<bool, cString>);

TEST(cString, NonBMPTextSurvivesUTF8RoundTrip)
{
    std::string text = "A\xF0\x9F\x98\x80\xC3\xA9";
    cString s(text);
    // Length counts UTF-16 code units: one for A, two for the surrogate pair of the emoji and one
    // for the accented e, so 4.
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.toStdString(), text);
    EXPECT_EQ(cString(L"\U0001F600"), cString("\xF0\x9F\x98\x80"));
    EXPECT_EQ(cString(s.getUTF16(), s.length()).toStdString(), text);
}

TEST(cString, ChangeEventFiresOnlyOnRealChangeAndCopiesCarryNoListeners)
{
    cString s("a");
    int fired = 0;
    s.getChangeEvent().addListener([&](cString const&) { ++fired; });
    // Assigning equal text is no change, so the listener stays silent.
    s = cString("a");
    EXPECT_EQ(fired, 0);
    s += "b";
    EXPECT_EQ(fired, 1);
    cString copy(s);
    // The copy changes here, but it took no listeners along, so the count stays at 1.
    copy = "zz";
    EXPECT_EQ(fired, 1);
    EXPECT_STREQ(s.getUTF8(), "ab");
}

TEST(cString, AppendsExtendInPlaceAndFireOncePerRealChange)
{
    cString s("ab");
    std::string seen;
    s.getChangeEvent().addListener([&](cString const& text) { seen += text.toStdString() + "|"; });
    // Asks for the UTF-8 copy before the appends, so that the last check would notice one left
    // over from "ab".
    EXPECT_STREQ(s.getUTF8(), "ab");
    // The empty append fires nothing, which is why four appends leave only three entries in the
    // seen text.
    s += "";
    s += cString("c");
    s += L"\u00e9";
    // The string is source and target at once: the append must take the text as it was before
    // growing, and it fires once with the doubled result.
    s += s;
    EXPECT_EQ(seen, "abc|abc\xC3\xA9|abc\xC3\xA9"
                    "abc\xC3\xA9|");
    // The UTF-8 copy follows the appended text.
    EXPECT_STREQ(s.getUTF8(), "abc\xC3\xA9"
                              "abc\xC3\xA9");
}

// A temporary's UTF-8 copy would dangle at once: only kept strings convert.
static_assert(std::is_convertible_v<cString const&, char const*>);
static_assert(!std::is_convertible_v<cString&&, char const*>);

TEST(cString, MovedFromStringHoldsNoStaleUTF8)
{
    cString source("moved");
    // Builds the UTF-8 copy before the move; without this call there would be nothing stale to
    // find in the source afterwards.
    EXPECT_STREQ(source.getUTF8(), "moved");
    cString target;
    target = std::move(source);
    EXPECT_STREQ(target.getUTF8(), "moved");
    EXPECT_STREQ(source.getUTF8(), "");
}

TEST(cString, InvalidUTF8BecomesReplacementCharacter)
{
    EXPECT_EQ(cString("a\xFF"
                      "b")
                  .utf16(),
              std::u16string(u"a\uFFFDb"));
    // These are the first two bytes of a three-byte sequence. Each of them becomes a replacement
    // character of its own, not one for the pair.
    EXPECT_EQ(cString("\xE2\x82").utf16(), std::u16string(u"\uFFFD\uFFFD"));
}

// Long texts convert as short ones do, across the length where conversion
// moves off the stack.
TEST(cString, LongTextsConvertLikeShortOnes)
{
    // Each repeat adds 7 bytes and the closing bad byte one more, so 18 repeats give 127 bytes and
    // 19 give 134, one on either side of 128.
    for (size_t repeats : {1u, 18u, 19u, 60u})
    {
        std::string utf8;
        std::u16string expected;
        for (size_t i = 0; i < repeats; ++i)
        {
            utf8 += "A\xF0\x9F\x98\x80\xC3\xA9";
            expected += u"A\U0001F600\u00e9";
        }
        // The malformed byte comes last, so replacement is also checked at the very end of a long
        // text.
        utf8 += "\xFF";
        expected += u"\uFFFD";
        EXPECT_EQ(cString(utf8).utf16(), expected) << repeats;
    }
    // Plain ASCII reaches the lengths just below, at and just above 128 exactly, which the 7-byte
    // pattern cannot do.
    for (size_t length : {127u, 128u, 129u, 1000u})
        EXPECT_EQ(cString(std::string(length, 'q')).utf16(), std::u16string(length, u'q'));
}

TEST(cString, ByteRangeConstructors)
{
    unsigned char const buffer[] = {'x', 'h', 0xC3, 0xA9, 'y'};
    // Starts at byte 1 and takes three bytes: the h and both bytes of the accented e, so the
    // result has two characters.
    EXPECT_EQ(cString(buffer, 1, 3), "h\xC3\xA9");
    EXPECT_EQ(cString("abcdef", 3), "abc");
    // A negative length gives empty text, and so does a null pointer, even with a positive length.
    EXPECT_EQ(cString("abc", -1), "");
    EXPECT_EQ(cString(static_cast<char const*>(nullptr), 4), "");
    EXPECT_EQ(cString(u"ab"), "ab");
    EXPECT_EQ(cString(u'\u00E9'), "\xC3\xA9");
}

TEST(cString, EqualityOverloadsCompareTextNotPointers)
{
    // The array has an address of its own, so a comparison of pointers would call these equal
    // texts different.
    char buffer[] = "abc";
    cString s("abc");
    EXPECT_TRUE(s == buffer);
    EXPECT_TRUE(buffer == s);
    EXPECT_FALSE(s != buffer);
    EXPECT_FALSE(buffer != s);
    EXPECT_TRUE(s == L"abc");
    EXPECT_TRUE(L"abc" == s);
    EXPECT_TRUE(s != L"abd");
    EXPECT_TRUE(s == std::string("abc"));
    EXPECT_TRUE(cString() == "");
    EXPECT_TRUE(cString().equals(""));
    EXPECT_TRUE(cString() == cString(""));
    EXPECT_TRUE(s != "ABC");
    // A shorter and a longer text with the same beginning must both differ; comparing only the
    // common part would accept them.
    EXPECT_TRUE(s != "ab");
    EXPECT_TRUE(s != "abcd");
    EXPECT_TRUE(cString("\xC3\xA9"
                        "t\xC3\xA9") == "\xC3\xA9"
                                        "t\xC3\xA9");
    // The left side spells U+FFFD in valid UTF-8, while the right side gets it as the replacement
    // for a bad byte. They are equal because decoded text is compared, not the bytes passed in.
    EXPECT_TRUE(cString("a\xEF\xBF\xBD") == "a\xFF");
    EXPECT_TRUE(s.equalsIgnoreCase("ABC"));
    EXPECT_FALSE(s.equalsIgnoreCase("ABCD"));
    EXPECT_TRUE(zopCore::kEmptyString.isEmpty());
}

TEST(cString, CompareOrderAndHash)
{
    struct Case
    {
        char const* a;
        char const* b;
        int sign;
    };
    // Order goes by code unit, so the capital B (66) comes before the small a (97), and a text
    // comes before its own extensions.
    for (Case c : {Case{"", "", 0}, Case{"a", "ab", -1}, Case{"ab", "a", 1}, Case{"B", "a", -1},
                   Case{"abc", "abc", 0}})
    {
        int result = cString(c.a).compare(c.b);
        // Reduces the result to -1, 0 or 1, since only the sign of compare is relied on, not its
        // size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(cString(c.a) < cString(c.b), c.sign < 0);
        // Pairs compare through the three-way operator, never through the
        // addresses of the UTF-8 copies.
        EXPECT_EQ(std::make_pair(1, cString(c.a)) < std::make_pair(1, cString(c.b)), c.sign < 0);
    }
    EXPECT_EQ(cString().hashCode(), 0u);
    EXPECT_EQ(cString("Ab").hashCode(), cString("aB").hashCode());
    // The hash multiplies by 31 and adds the next lower-case unit: 97 * 31 + 98 = 3105. Case is
    // folded first, so "Ab" and "aB" share this value.
    EXPECT_EQ(cString("ab").hashCode(), uint32_t('a') * 31 + 'b');
}

TEST(cString, IsAnObjectWithTextEqualityAndCaseInsensitiveHash)
{
    cString a("Text");
    cString b("Text");
    zopCore::cObjectBase const& objectA = a;
    zopCore::cObjectBase const& objectB = b;
    EXPECT_TRUE(objectA.equals(objectB));
    // Equality minds case while the hash does not. Equal strings therefore still share a hash, and
    // strings that differ only in case collide and are told apart by equals.
    EXPECT_FALSE(objectA.equals(cString("text")));
    EXPECT_EQ(objectA.hashCode(), cString("TEXT").hashCode());
    EXPECT_EQ(objectA.getClassName(), "zopCore::cString");
}

TEST(cString, SubstringClamping)
{
    struct Case
    {
        int first;
        int last;
        char const* expected;
    };
    cString s("hello");
    // Both indexes are inclusive, so 1..2 gives "el". A last index past the end is cut back, as in
    // 2..99, but a negative first index gives empty text instead of counting as 0.
    for (Case c : {Case{0, 4, "hello"}, Case{1, 2, "el"}, Case{2, 99, "llo"}, Case{3, 2, ""}, Case{-1, 2, ""},
                   Case{5, 9, ""}, Case{4, 4, "o"}})
        EXPECT_EQ(s.substring(c.first, c.last), c.expected) << c.first << ".." << c.last;
    EXPECT_EQ(s.substring(3), "lo");
    EXPECT_EQ(s.substring(5), "");
    EXPECT_EQ(s.substring(-2), "");
}

TEST(cString, IndexOfAndLastIndexOfRules)
{
    cString s("abcabc");
    struct Case
    {
        int start;
        int end;
        int expected;
    };
    // The end is exclusive and limits where a match may begin, not where it stops: the "bc" at 4
    // is found with end 5, although its c stands at 5, but not with end 4. A negative start counts
    // as 0.
    for (Case c : {Case{-5, 6, 1}, Case{0, 6, 1}, Case{2, 6, 4}, Case{2, 4, -1}, Case{2, 5, 4},
                   Case{4, 4, -1}, Case{5, 2, -1}, Case{7, 9, -1}})
        EXPECT_EQ(s.indexOf("bc", c.start, c.end), c.expected) << c.start << ".." << c.end;
    EXPECT_EQ(s.indexOf("bc"), 1);
    EXPECT_EQ(s.indexOf("bc", -3), 1);
    EXPECT_EQ(s.indexOf("bc", 2), 4);
    EXPECT_EQ(s.indexOf("zz"), -1);
    EXPECT_EQ(s.indexOf(u'c'), 2);
    EXPECT_EQ(s.indexOf(u'c', 3), 5);
    EXPECT_EQ(s.indexOfIgnoreCase("CA"), 2);

    struct LastCase
    {
        int index;
        int expected;
    };
    // The index is the last position where a match may begin, itself included: 3 finds the match
    // at 1, and 0 finds none. Values past the end search the whole text.
    for (LastCase c :
         {LastCase{99, 4}, LastCase{5, 4}, LastCase{3, 1}, LastCase{1, 1}, LastCase{0, -1}, LastCase{-1, -1}})
        EXPECT_EQ(s.lastIndexOf("bc", c.index), c.expected) << c.index;
    EXPECT_EQ(s.lastIndexOf("bc"), 4);
}

TEST(cString, EmptySearchTextNeitherLoopsNorFails)
{
    cString s("abc");
    // An empty match has no length to advance by, so replace and count treat it as no match,
    // whereas the index searches report the start position itself while it lies within the text.
    EXPECT_EQ(s.replace("", "x"), "abc");
    EXPECT_EQ(s.count(""), 0);
    EXPECT_EQ(s.indexOf(""), 0);
    EXPECT_EQ(s.indexOf("", 2), 2);
    EXPECT_EQ(s.indexOf("", 4), -1);
    EXPECT_EQ(s.lastIndexOf("", 1), 1);
    EXPECT_TRUE(s.contains(""));
    EXPECT_EQ(cString::repeat("ab", -2), "");
    EXPECT_EQ(cString::repeat("ab", 3), "ababab");
}

TEST(cString, ReplaceAndCountDoNotOverlap)
{
    // The scan goes on behind each match: the first two letters become b and the single a left
    // over cannot match.
    EXPECT_EQ(cString("aaa").replace("aa", "b"), "ba");
    EXPECT_EQ(cString("aaa").count("aa"), 1);
    EXPECT_EQ(cString("aaaa").count("aa"), 2);
    EXPECT_EQ(cString("a.b.c").replace(".", ""), "abc");
    // Replaced text is not searched again; otherwise this replacement would feed itself without
    // end.
    EXPECT_EQ(cString("x").replace("x", "xx"), "xx");
}

TEST(cString, PrefixSuffixAndCase)
{
    cString s("Hello World");
    EXPECT_TRUE(s.startsWith("Hello"));
    EXPECT_FALSE(s.startsWith("hello"));
    EXPECT_TRUE(s.startsWithIgnoreCase("hELLO"));
    // The prefix is longer than the text, so the answer is false without comparing past the end.
    EXPECT_FALSE(cString("He").startsWithIgnoreCase("Hello"));
    EXPECT_TRUE(s.endsWith("World"));
    EXPECT_FALSE(s.endsWith("world"));
    EXPECT_TRUE(s.endsWithIgnoreCase("WORLD"));
    EXPECT_FALSE(cString("d").endsWithIgnoreCase("World"));
    EXPECT_TRUE(s.contains("o W"));
    EXPECT_EQ(cString("\xC3\x84"
                      "b\xF0\x9F\x98\x80")
                  .toLowerCase(),
              "\xC3\xA4"
              "b\xF0\x9F\x98\x80");
    EXPECT_EQ(cString("\xC3\xA4"
                      "b")
                  .toUpperCase(),
              "\xC3\x84"
              "B");
}

TEST(cString, WhitespaceAndLineBreaks)
{
    EXPECT_EQ(cString(" \t a b\r\n").trim(), "a b");
    EXPECT_EQ(cString(" \t\r\n").trim(), "");
    EXPECT_EQ(cString(" a\tb\r\nc ").removeWhitespace(), "abc");
    EXPECT_TRUE(cString(" \t\r\n").isWhitespace());
    // Empty text does not count as whitespace, although trimming a blank text yields an empty one.
    EXPECT_FALSE(cString("").isWhitespace());
    EXPECT_FALSE(cString(" x").isWhitespace());
    // A carriage return with its line feed counts as one break, and a lone carriage return as one
    // too, even at the end.
    EXPECT_EQ(cString::toPlatformLineBreaks("a\r\nb\rc\nd\r"), "a\nb\nc\nd\n");
    EXPECT_EQ(cString("ab")[1], u'b');
    // Reading at the length, or at -1 below, gives a null character instead of failing.
    EXPECT_EQ(cString("ab")[2], u'\0');
    EXPECT_EQ(cString("ab").charAt(-1), u'\0');
}

TEST(cString, ConversionsToInt)
{
    struct Case
    {
        char const* text;
        int expected;
    };
    // Leading blanks are skipped and parsing stops at the first character that is no digit, so "
    // -7x" gives -7. One step beyond either int limit gives 0, not the nearest limit.
    for (Case c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"", 0}, Case{"abc", 0},
                   Case{"2147483647", 2147483647}, Case{"2147483648", 0}, Case{"-2147483649", 0}})
        EXPECT_EQ(cString(c.text).toInt(), c.expected) << c.text;
}

TEST(cString, ConcurrentReadersShareOneUTF8Copy)
{
    cString shared("shared text \xC3\xA9");
    constexpr int kReaders = 8;
    // Holds the readers until all eight have arrived, so that their first calls to getUTF8 overlap
    // as closely as possible.
    std::latch start(kReaders);
    // Sized in advance: each thread writes only its own element, so no lock is needed.
    std::vector<char const*> seen(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back(
            [&, i]
            {
                start.arrive_and_wait();
                seen[i] = shared.getUTF8();
            });
    for (auto& reader : readers)
        reader.join();
    // Both sides are plain pointers, so this compares addresses: the readers must have received
    // the very same buffer, not merely equal text.
    for (char const* text : seen)
        EXPECT_EQ(text, seen[0]);
    // Counts bytes, not characters: twelve for "shared text " and two for the accented e.
    EXPECT_EQ(shared.getUTF8Length(), 14);
    EXPECT_EQ(shared.getChar8ByteLengthValue(), 14);
    EXPECT_STREQ(static_cast<char const*>(shared), "shared text \xC3\xA9");
}
