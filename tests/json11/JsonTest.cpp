/*
 * Pins down how JSON values are built, compared, written and parsed. Values made in code and
 * values read from text must behave alike, so several tests run the same checks on both. A failed
 * parse gives a null value and a message; since null is also valid JSON, the message is what tells
 * the two apart. The locale test changes settings of the whole process and puts them back before
 * it checks anything.
 */
#include "json11.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

using json11::Json;

namespace
{

// Parses text that must be valid. A failure is recorded with the text, but the test goes on with
// the null value that parse returned, so later checks in the same test may fail as well.
Json parse_ok(const std::string& text, json11::JsonParse strategy = json11::STANDARD)
{
    std::string err;
    Json value = Json::parse(text, err, strategy);
    EXPECT_EQ(err, "") << text;
    return value;
}

// Has no link to the library except to_json, which is enough for Json to be built from a Point or
// from a vector of them.
struct Point
{
    int x, y;
    Json to_json() const { return Json::array{x, y}; }
};

} // namespace

TEST(JsonDump, WritesTheCompactForm)
{
    // The members are given out of order on purpose: the output is sorted by key at both levels,
    // with one space after each comma and colon.
    const Json value = Json::object{
        {"b", Json::array{1, 2}},
        {"a", 1},
        {"c", Json::object{{"n", nullptr}, {"t", true}, {"f", false}}},
        {"e", Json::array{}},
        {"o", Json::object{}},
    };
    EXPECT_EQ(value.dump(),
              R"({"a": 1, "b": [1, 2], "c": {"f": false, "n": null, "t": true}, "e": [], "o": {}})");
}

TEST(JsonDump, OrdersKeysByBytes)
{
    // Bytes compare as unsigned values: B is 0x42, a is 0x61 and é starts with 0xc3, so é comes
    // last. Compared as signed characters it would come first.
    EXPECT_EQ(Json(Json::object{{"b", 1}, {"B", 2}, {"\xc3\xa9", 3}, {"a", 4}}).dump(),
              "{\"B\": 2, \"a\": 4, \"b\": 1, \"\xc3\xa9\": 3}");
}

TEST(JsonDump, WritesNumbers)
{
    // The float is widened to double before it is written with 17 significant digits, so its own
    // rounding shows. The double 0.1 on the next line gives different digits.
    EXPECT_EQ(Json(0.1f).dump(), "0.10000000149011612");
    EXPECT_EQ(Json(0.1).dump(), "0.10000000000000001");
    // A whole double loses its fraction in the text and reads back as an int. Round trips still
    // compare equal because numbers compare by value.
    EXPECT_EQ(Json(1.0).dump(), "1");
    EXPECT_EQ(Json(-2.5e-300).dump(), "-2.5e-300");
    EXPECT_EQ(Json(1e21).dump(), "1e+21");
    EXPECT_EQ(Json(std::numeric_limits<int>::min()).dump(), "-2147483648");
    // JSON has no spelling for NaN or infinity, so both are written as null and do not read back
    // as numbers.
    EXPECT_EQ(Json(std::nan("")).dump(), "null");
    EXPECT_EQ(Json(-std::numeric_limits<double>::infinity()).dump(), "null");
}

TEST(JsonDump, EscapesStrings)
{
    EXPECT_EQ(Json("q\" b\\ \b\f\n\r\t").dump(), R"("q\" b\\ \b\f\n\r\t")");
    // Control characters below 0x20 are escaped, while 0x7f passes through as it is.
    EXPECT_EQ(Json(std::string("\x01\x1f\x7f", 3)).dump(), "\"\\u0001\\u001f\x7f\"");
    EXPECT_EQ(Json(std::string("a\0b", 3)).dump(), R"("a\u0000b")");
    // U+2028 and U+2029 are escaped because older JavaScript treats them as line ends inside
    // string literals. The neighbouring U+202A shows that the match covers all three bytes.
    EXPECT_EQ(Json("\xe2\x80\xa8|\xe2\x80\xa9|\xe2\x80\xaa").dump(), "\"\\u2028|\\u2029|\xe2\x80\xaa\"");
    EXPECT_EQ(Json("/ \xc3\xa9").dump(), "\"/ \xc3\xa9\"");
}

TEST(JsonValue, AccessorsGiveEmptyValuesForOtherTypes)
{
    // An accessor for the wrong type gives zero, false or an empty value instead of failing, so
    // callers that care must check the type first.
    const Json s("text");
    EXPECT_TRUE(s.is_string());
    EXPECT_EQ(s.number_value(), 0);
    EXPECT_EQ(s.int_value(), 0);
    EXPECT_FALSE(s.bool_value());
    EXPECT_TRUE(s.array_items().empty());
    EXPECT_TRUE(s.object_items().empty());
    EXPECT_EQ(Json(3).string_value(), "");
    EXPECT_TRUE(Json().is_null());
    EXPECT_EQ(Json().type(), Json::NUL);
}

TEST(JsonValue, NumbersConvertBetweenIntAndDouble)
{
    // Conversion truncates toward zero and clamps to the int range; a plain cast of 1e300 would be
    // undefined behaviour.
    EXPECT_EQ(Json(-3.9).int_value(), -3);
    EXPECT_EQ(Json(1e300).int_value(), std::numeric_limits<int>::max());
    EXPECT_EQ(Json(-1e300).int_value(), std::numeric_limits<int>::min());
    EXPECT_EQ(Json(7).number_value(), 7.0);
    EXPECT_EQ(Json(7).type(), Json::NUMBER);
    EXPECT_EQ(Json(7.5).type(), Json::NUMBER);
}

TEST(JsonValue, IndexingGivesNullWhenMissing)
{
    // A failed lookup gives a null value that can itself be indexed, so a long chain needs no
    // check at each step.
    const Json value = Json::object{{"a", Json::array{10, 20}}};
    EXPECT_EQ(value["a"][1].int_value(), 20);
    EXPECT_TRUE(value["a"][2].is_null());
    EXPECT_TRUE(value["b"].is_null());
    // An object indexed by number, or an array indexed by key, counts as missing rather than as an
    // error.
    EXPECT_TRUE(value[0].is_null());
    EXPECT_TRUE(value["a"]["x"].is_null());
    EXPECT_TRUE(Json()["x"][3].is_null());
}

// Keys are found in small objects (compared one by one) and large ones (searched),
// in parsed and built values alike, including keys that share a prefix.
TEST(JsonValue, FindsKeysInObjectsOfAnySize)
{
    Json::object built;
    std::string text = "{";
    for (int i = 0; i < 20; ++i)
    {
        // For i = 19 the remainder is 3, which gives "keyxxx19"; for i = 0 the key is "key0". The
        // text lists the keys in counting order, which is not their sorted order, so lookup in the
        // parsed value cannot rely on the order of the input.
        std::string const key = "key" + std::string(static_cast<size_t>(i % 4), 'x') + std::to_string(i);
        built[key] = i;
        text += (i ? ",\"" : "\"") + key + "\":" + std::to_string(i);
    }
    text += "}";
    for (Json const& large : {Json(built), parse_ok(text)})
    {
        EXPECT_EQ(large["keyxxx19"].int_value(), 19);
        EXPECT_EQ(large["key0"].int_value(), 0);
        // "key" is the beginning of each stored key, and "keyxxx190" extends one of them; a
        // comparison over the shorter length would wrongly match both.
        EXPECT_TRUE(large["key"].is_null());
        EXPECT_TRUE(large["keyxxx190"].is_null());
    }
    for (Json const& small :
         {Json(Json::object{{"id", 1}, {"ids", 2}, {"i", 3}}), parse_ok(R"({"ids": 2, "i": 3, "id": 1})")})
    {
        EXPECT_EQ(small["id"].int_value(), 1);
        EXPECT_EQ(small["ids"].int_value(), 2);
        EXPECT_EQ(small[std::string("i")].int_value(), 3);
        // "d" is the tail of "id" and the empty key is a prefix of everything, so neither may
        // match.
        EXPECT_TRUE(small["d"].is_null());
        EXPECT_TRUE(small[""].is_null());
    }
}

// The in-place text and items equal what string_value and array_items give, and
// are empty for other types.
TEST(JsonValue, TextAndItemsInPlace)
{
    // The parsed text spells ä as an escape and the built value holds its UTF-8 bytes; both must
    // give the same string.
    Json const parsed = parse_ok(R"({"name": "Herz \u00e4", "list": [1, "two", [3]]})");
    Json const built = Json::object{{"name", "Herz ä"}, {"list", Json::array{1, "two", Json::array{3}}}};
    for (Json const& value : {parsed, built})
    {
        EXPECT_EQ(value["name"].string_text(), "Herz ä");
        // The span does not own the items, so it may be used only while the value behind it is
        // alive.
        std::span<Json const> const items = value["list"].array_view();
        // This has to stop the test on failure, since the lines below index the span without a
        // range check.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].int_value(), 1);
        EXPECT_EQ(items[1].string_text(), "two");
        EXPECT_EQ(items[2].array_view().size(), 1u);
        EXPECT_EQ(value["list"].array_items(), Json::array(items.begin(), items.end()));
    }
    EXPECT_TRUE(Json(3).string_text().empty());
    EXPECT_TRUE(Json("text").array_view().empty());
    EXPECT_TRUE(Json().array_view().empty());
}

TEST(JsonValue, ConstructsFromConvertibleTypes)
{
    EXPECT_EQ(Json(Point{1, 2}).dump(), "[1, 2]");
    // Elements are converted one by one through the same rules, so any container of convertible
    // elements becomes an array, and a map with string keys becomes an object.
    EXPECT_EQ(Json(std::vector<Point>{{1, 2}, {3, 4}}).dump(), "[[1, 2], [3, 4]]");
    EXPECT_EQ(Json(std::list<std::string>{"x", "y"}).dump(), R"(["x", "y"])");
    EXPECT_EQ(Json(std::map<std::string, bool>{{"k", true}}).dump(), R"({"k": true})");
    EXPECT_EQ(Json(std::string("s")).dump(), R"("s")");
}

TEST(JsonValue, Compares)
{
    // Ints and doubles compare by numeric value, so how a number is stored does not affect
    // equality. Types still differ: 0 is not false.
    EXPECT_EQ(Json(1), Json(1.0));
    EXPECT_NE(Json(1), Json(1.5));
    EXPECT_LT(Json(1), Json(1.5));
    EXPECT_LT(Json(1.5), Json(2));
    EXPECT_NE(Json(0), Json(false));
    EXPECT_EQ(Json(), Json(nullptr));
    // A value must not be less than itself, or sorting and ordered containers would break.
    EXPECT_FALSE(Json() < Json());
    // Different types order by type: null, number, bool, string, array, object.
    EXPECT_LT(Json(), Json(-5));
    // The type decides before the value does, so even 99 comes before false.
    EXPECT_LT(Json(99), Json(false));
    EXPECT_LT(Json(true), Json(""));
    EXPECT_LT(Json("z"), Json(Json::array{}));
    EXPECT_LT(Json(Json::array{}), Json(Json::object{}));
    EXPECT_LT(Json(false), Json(true));
    EXPECT_LT(Json("a"), Json("b"));
    EXPECT_LT(Json(Json::array{1, 2}), Json(Json::array{1, 3}));
    EXPECT_EQ(Json(Json::array{1, "a"}), Json(Json::array{1.0, "a"}));
    EXPECT_EQ(Json(Json::object{{"k", 2}}), Json(Json::object{{"k", 2.0}}));
    EXPECT_NE(Json(Json::object{{"k", 2}}), Json(Json::object{{"j", 2}}));
    EXPECT_GE(Json(2), Json(2.0));
    EXPECT_LE(Json(2), Json(2.0));
    EXPECT_GT(Json("b"), Json("a"));
}

TEST(JsonValue, HasShape)
{
    const Json value = Json::object{{"n", 1}, {"s", "x"}, {"z", nullptr}};
    std::string err;
    EXPECT_TRUE(value.has_shape({{"n", Json::NUMBER}, {"s", Json::STRING}, {"z", Json::NUL}}, err));
    EXPECT_FALSE(value.has_shape({{"n", Json::STRING}}, err));
    EXPECT_NE(err, "");
    // Clearing the message makes sure the next check sees a new one and not what the previous call
    // left.
    err.clear();
    // A missing key fails even when null is the expected type, although indexing with that key
    // would give null.
    EXPECT_FALSE(value.has_shape({{"missing", Json::NUL}}, err));
    EXPECT_NE(err, "");
    err.clear();
    // An empty shape still demands an object, so an array is refused with nothing to compare.
    EXPECT_FALSE(Json(Json::array{}).has_shape({}, err));
    EXPECT_NE(err, "");
}

TEST(JsonParse, ReadsValuesAndNumberKinds)
{
    const Json value = parse_ok(R"( {"i": -12, "big": 3000000000, "neg": -2147483649, "f": 1.0, "e": 2e3,
        "s": "a\"\u00e9\ud83d\ude00", "a": [true, false, null], "o": {}} )");
    EXPECT_EQ(value["i"].int_value(), -12);
    EXPECT_EQ(value["big"].number_value(), 3000000000.0);
    EXPECT_EQ(value["neg"].number_value(), -2147483649.0);
    EXPECT_EQ(value["s"].string_value(), "a\"\xc3\xa9\xf0\x9f\x98\x80");
    // The output is not the input's spelling: keys are sorted, 1.0 becomes 1 and 2e3 becomes 2000.
    EXPECT_EQ(value.dump(), R"({"a": [true, false, null], "big": 3000000000, "e": 2000, "f": 1, "i": -12, )"
                            R"("neg": -2147483649, "o": {}, "s": "a\"é😀"})");
    // Integers that fit an int stay ints; others become doubles, which dump in %.17g.
    EXPECT_EQ(parse_ok("2147483647").dump(), "2147483647");
    // This is 2^64 - 1, which rounds to 2^64 as a double. That has 20 digits, more than the 17
    // written, hence the exponent.
    EXPECT_EQ(parse_ok("18446744073709551615").dump(), "1.8446744073709552e+19");
    EXPECT_EQ(parse_ok("0.1").dump(), "0.10000000000000001");
}

TEST(JsonParse, SkipsAByteOrderMark)
{
    EXPECT_EQ(parse_ok("\xef\xbb\xbf[1]").dump(), "[1]");
    std::string err;
    // The literal is split because a hex escape takes in as many hex digits as follow; joined, the
    // 1 would become part of the last escape.
    EXPECT_EQ(Json::parse_multi("\xef\xbb\xbf"
                                "1 2",
                                err)
                  .size(),
              2u);
    EXPECT_EQ(err, "");
    // The mark is skipped only at the start; after a value the same bytes are trailing junk.
    EXPECT_TRUE(Json::parse("[1]\xef\xbb\xbf", err).is_null());
    EXPECT_NE(err, "");
}

TEST(JsonParse, RoundTrips)
{
    // Covers what is easily lost on the way: the last digits of a double, the largest int, escaped
    // characters, empty containers and an empty key.
    const Json values[] = {
        Json(),
        Json(0.1f),
        Json(1e300),
        Json(std::numeric_limits<int>::max()),
        Json("\x01\xe2\x80\xa8 \"\\/\t"),
        Json(Json::array{1, 2.5, "x", Json::array{Json::object{{"k", Json::array{}}}}}),
        Json(Json::object{{"", nullptr}, {"nested", Json::object{{"deep", Json::array{true}}}}}),
    };
    for (const Json& value : values)
    {
        const Json back = parse_ok(value.dump());
        EXPECT_EQ(back, value) << value.dump();
        // Comparing the text as well shows that the output is settled after one pass.
        EXPECT_EQ(back.dump(), value.dump());
    }
}

TEST(JsonParse, LastDuplicateKeyWins)
{
    EXPECT_EQ(parse_ok(R"({"a": 1, "a": 2})")["a"].int_value(), 2);
    // Five members shrink to three. The size check below shows that the earlier duplicates are
    // removed, not merely hidden from lookup.
    const Json value = parse_ok(R"({"b": 1, "a": 2, "c": 0, "b": 3, "a": 4})");
    EXPECT_EQ(value.dump(), R"({"a": 4, "b": 3, "c": 0})");
    EXPECT_EQ(value.object_items().size(), 3u);
    EXPECT_EQ(value, Json(Json::object{{"a", 4}, {"b", 3}, {"c", 0}}));
}

TEST(JsonParse, KeepsNulCharactersInStrings)
{
    const Json value = parse_ok(R"({"a\u0000b": "x\u0000y"})");
    EXPECT_EQ(value.object_items().begin()->first, std::string("a\0b", 3));
    EXPECT_EQ(value[std::string("a\0b", 3)].string_value(), std::string("x\0y", 3));
    EXPECT_EQ(value.dump(), R"({"a\u0000b": "x\u0000y"})");
}

TEST(JsonParse, ReadsNumbersAtTheEdgesOfTheRange)
{
    // A number too small for a double becomes zero without an error, and a negative one keeps its
    // sign.
    EXPECT_EQ(parse_ok("1e-400").number_value(), 0.0);
    EXPECT_TRUE(std::signbit(parse_ok("-1e-400").number_value()));
    // The exponent alone is within range; the zeros in the fraction push the value below the
    // smallest double.
    EXPECT_EQ(parse_ok("0.0000000000000000000000000000001e-300").number_value(), 0.0);
    EXPECT_EQ(parse_ok("4.9406564584124654e-324").number_value(), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(parse_ok("1e-99999999999999999999").number_value(), 0.0);
    // The exponent nearly fills a signed 64-bit integer, so adjusting it for the two fraction
    // digits would overflow in plain 64-bit arithmetic.
    EXPECT_EQ(parse_ok("0.01e-9223372036854775807").number_value(), 0.0);
    EXPECT_EQ(parse_ok("1.7976931348623157e308").number_value(), std::numeric_limits<double>::max());
    // Values that are too large are refused, unlike those that are too small. "1000e306" has a
    // harmless exponent, but its digits bring it to 1e309, so the limit applies to the whole
    // number.
    for (const std::string text :
         {"1e309", "-1e400", "1e99999999999999999999", "1000e306", "10e9223372036854775807"})
    {
        std::string err;
        EXPECT_TRUE(Json::parse(text, err).is_null()) << text;
        EXPECT_NE(err, "") << text;
    }
}

// Numbers are written and read the same way whatever the C and C++ locales say.
TEST(JsonLocale, NumbersIgnoreADecimalComma)
{
    struct CommaPunctuation : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes over the facet and deletes it when no locale uses it any more, so there
    // is no delete here.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    // The returned text may be overwritten by the next setlocale call, so it is copied before the
    // locale is changed.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // Where the system lacks this locale the call changes nothing, and the C++ locale set above
    // still supplies a decimal comma.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    const std::string text = Json(Json::array{0.5, 1.25, -2.5e-300, 3}).dump();
    std::string err;
    const Json back = Json::parse("[0.5, 1.25e2]", err);

    // The locales go back before the checks, so a failure cannot leave the comma to later tests.
    // The C locale is restored second because setting a named C++ locale also sets the C one.
    std::locale::global(previous);
    std::setlocale(LC_ALL, previousC.c_str());
    EXPECT_EQ(text, "[0.5, 1.25, -2.5e-300, 3]");
    EXPECT_EQ(err, "");
    EXPECT_EQ(back[0].number_value(), 0.5);
    EXPECT_EQ(back[1].number_value(), 125.0);
}

TEST(JsonParse, AcceptsCommentsOnlyWhenAsked)
{
    // The line comment ends at the newline, so the 2 after it is still read; the last comment is
    // closed by the end of the text.
    const std::string text = "/* head */ [1, // one\n 2 /* two */] // tail";
    EXPECT_EQ(parse_ok(text, json11::COMMENTS).dump(), "[1, 2]");
    std::string err;
    EXPECT_TRUE(Json::parse(text, err).is_null());
    EXPECT_NE(err, "");
}

TEST(JsonParse, RejectsMalformedInput)
{
    // Besides broken structure, numbers and words, the list holds invalid UTF-8: "\xc0\xaf" is an
    // overlong form, "\xed\xa0\x80" an encoded surrogate, "\xf4\x90\x80\x80" lies above U+10FFFF
    // and "\xe2\x82" is cut short. Entries with a NUL have explicit lengths so that the parser
    // receives the bytes after it.
    const std::string cases[] = {
        "",
        "   ",
        "[1, 2",
        "[1, 2,]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "{a: 1}",
        "'single'",
        "\"unterminated",
        "\"bad \\x escape\"",
        "\"raw \n newline\"",
        "\"\xff\"",
        "01",
        "1.",
        "+1",
        "NaN",
        "tru",
        "nul",
        "1e400",
        "[1] [2]",
        "{} x",
        std::string("{}\0junk", 7),
        std::string("[1]\0", 4),
        std::string("\"a\0b\"", 5),
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\\u12\"",
        "[1, -]",
        "-",
        "1e",
        "1e+",
        "]",
        "/* open",
        "[1 /* open",
    };
    for (const std::string& text : cases)
    {
        // Allowing comments must not relax any other rule, and an unclosed comment is an error
        // either way.
        for (const auto strategy : {json11::STANDARD, json11::COMMENTS})
        {
            // A message left from before must be replaced, so the start value differs from both an
            // empty and a new message.
            std::string err = "stale";
            const Json value = Json::parse(text, err, strategy);
            EXPECT_TRUE(value.is_null()) << text;
            EXPECT_NE(err, "") << text;
            EXPECT_NE(err, "stale") << text;
        }
    }
}

// Values taken out of a parsed document keep it alive; the vector, map and
// string forms made on first use are the same objects for every thread.
TEST(JsonParse, ValuesOutliveTheirDocument)
{
    // Both are declared outside the block so that they are still there when the document has been
    // destroyed.
    Json name;
    Json items;
    {
        const Json document = parse_ok(R"({"terms": [{"name": "a long name that is not held inline"}, 2]})");
        name = document["terms"][0]["name"];
        items = document["terms"];
        std::vector<const Json::array*> vectors(4);
        std::vector<const std::string*> strings(4);
        std::vector<std::thread> threads;
        // Four threads ask for the same forms at about the same time, so the first use can happen
        // in several at once. Each writes to its own slot and needs no lock. The index is captured
        // by value because the loop changes it while the threads run.
        for (std::size_t i = 0; i < vectors.size(); ++i)
            threads.emplace_back(
                [&, i]
                {
                    vectors[i] = &document["terms"].array_items();
                    strings[i] = &document["terms"][0]["name"].string_value();
                });
        // The slots may be read only after every thread has been joined.
        for (std::thread& thread : threads)
            thread.join();
        for (std::size_t i = 1; i < vectors.size(); ++i)
        {
            // Equal addresses mean that a single object was made, not one equal copy for each
            // thread.
            EXPECT_EQ(vectors[i], vectors[0]);
            EXPECT_EQ(strings[i], strings[0]);
        }
    }
    EXPECT_EQ(name.string_value(), "a long name that is not held inline");
    const Json::array copied = items.array_items();
    EXPECT_EQ(Json(copied).dump(), R"([{"name": "a long name that is not held inline"}, 2])");
    EXPECT_EQ(items.object_items().size(), 0u);
}

TEST(JsonParse, ClearsAnEarlierError)
{
    // Success empties the message, so a caller may reuse one string and test it after each call.
    std::string err = "earlier";
    EXPECT_EQ(Json::parse("[]", err).dump(), "[]");
    EXPECT_EQ(err, "");
}

TEST(JsonParse, LimitsNestingDepth)
{
    // Repeats the opening text and then the closing text, with nothing between them; what is left
    // inside has to be valid only in the cases that should parse.
    const auto nested = [](std::size_t depth, const std::string& open, const std::string& close)
    {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += open;
        for (std::size_t i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // Arrays and objects count alike: 200 levels are read, 201 are refused.
    EXPECT_TRUE(parse_ok(nested(200, "[", "]")).is_array());
    // Each repeat opens an object and an array, so 100 repeats make exactly 200 levels. The extra
    // bracket below makes 201.
    EXPECT_TRUE(parse_ok(nested(100, "{\"k\": [", "]}")).is_object());
    // The very deep texts would exhaust the stack if the parser recursed without a limit. They are
    // also incomplete, but the depth error is reached first and is the one reported.
    for (const std::string& text : {nested(201, "[", "]"), "[" + nested(100, "{\"k\": [", "]}") + "]",
                                    std::string(100000, '['), nested(100000, "{\"k\": ", "}")})
    {
        std::string err;
        EXPECT_TRUE(Json::parse(text, err).is_null());
        EXPECT_EQ(err, "exceeded maximum nesting depth");
    }
}

TEST(JsonParseMulti, ReadsConsecutiveValues)
{
    std::string err;
    std::string::size_type stop = 99;
    // Values need no space between them where the boundary is clear, as in "]]3". The brace inside
    // the string must not end the object.
    const auto values = Json::parse_multi(R"( {"a": "}"} [1, [2]]3 "s"true null -4.5 {} )", stop, err);
    EXPECT_EQ(err, "");
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0]["a"].string_value(), "}");
    EXPECT_EQ(values[1].dump(), "[1, [2]]");
    EXPECT_EQ(values[2].int_value(), 3);
    EXPECT_EQ(values[3].string_value(), "s");
    EXPECT_TRUE(values[4].bool_value());
    // Here null is a value that was read, so the count and the message show success, not the
    // values themselves.
    EXPECT_TRUE(values[5].is_null());
    EXPECT_EQ(values[6].number_value(), -4.5);
    EXPECT_TRUE(values[7].is_object());
}

TEST(JsonParseMulti, HonoursComments)
{
    std::string err;
    // The bracket inside the comment must not close the array.
    const auto values = Json::parse_multi("[1 /* ] */] // x\n [2]", err, json11::COMMENTS);
    EXPECT_EQ(err, "");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].dump(), "[2]");
}

TEST(JsonParseMulti, StopsAtTheFirstError)
{
    struct Case
    {
        std::string text;
        std::size_t parsed;
        std::string::size_type stop;
    };
    // The stop position is where the first bad value begins, after any space. In "[1] [2, ] [3]"
    // the first value ends at 3 and the space moves the stop to 4; the valid "[3]" is not reached.
    const Case cases[] = {
        {"[1] [2, ] [3]", 1, 4},          {"1 2 x", 2, 4},
        {"{\"a\": 1} ]", 1, 9},           {"\"open", 0, 0},
        {std::string(100000, '['), 0, 0}, {"[] " + std::string(300, '{'), 1, 3},
    };
    for (const Case& c : cases)
    {
        std::string err;
        // No case expects 99, so a stop position left unwritten would be noticed.
        std::string::size_type stop = 99;
        const auto values = Json::parse_multi(c.text, stop, err);
        EXPECT_NE(err, "") << c.text;
        EXPECT_EQ(values.size(), c.parsed) << c.text;
        EXPECT_EQ(stop, c.stop) << c.text;
    }
}

TEST(JsonParseMulti, EmptyTextGivesNoValues)
{
    std::string err;
    // Blank text is a valid sequence of no values, whereas parsing a single value from it is an
    // error.
    EXPECT_TRUE(Json::parse_multi("  \n", err).empty());
    EXPECT_EQ(err, "");
}
