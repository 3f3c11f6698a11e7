/*
 * Checks that JSON and XML text is read correctly or refused with an exception, and that the
 * indented JSON writer gives an exact layout. Malformed JSON goes through both the string and the
 * stream entry points, with streamOf turning the same bytes into a stream, so the two must agree.
 * What the writer produces is parsed again and compared with the value it came from. File tests
 * also fix how a parse error is framed with its path.
 */
#include "io/JSON.h"
#include "TempFolder.h"
#include "core/cExceptionBase.h"
#include "io/XML.h"
#include "io/cBufferInputStream.h"
#include "io/cJSONParser.h"

#include "DecimalCommaLocale.h"
#include "ExceptionMessage.h"

#include <gtest/gtest.h>

namespace
{

// Takes the length from size(), so bytes after a NUL are part of the stream and the parser gets to
// see them.
std::shared_ptr<zopIO::cInputStream> streamOf(std::string const& bytes)
{
    return std::make_shared<zopIO::cBufferInputStream>(std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
}

} // namespace

TEST(JSON, ParsesNestingEscapesSurrogatesAndComments)
{
    auto value = zopIO::parseJSONString(R"(// settings
        { "a": [1, 2.5, {"b": null}], /* note */ "s": "tab\t\u00e9 \ud83d\ude00", "t": true })");
    EXPECT_EQ(value["a"][1].number_value(), 2.5);
    EXPECT_TRUE(value["a"][2]["b"].is_null());
    EXPECT_EQ(value["s"].string_value(), "tab\t\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_TRUE(value["t"].bool_value());
    // A missing key gives a null value, and asking that for a number gives 0, so lookups need no
    // check beforehand.
    EXPECT_TRUE(value["missing"].is_null());
    EXPECT_EQ(value["missing"].int_value(), 0);
    // No text, blank text and no stream all give null; none of them counts as malformed.
    EXPECT_TRUE(zopIO::parseJSONString(zopCore::cString()).is_null());
    EXPECT_TRUE(zopIO::cJSONParser::parseString(" \n").is_null());
    EXPECT_TRUE(zopIO::parseJSONStream(nullptr).is_null());
    EXPECT_EQ(zopIO::cJSONParser::parseInputStream(streamOf("[3]"))[0].int_value(), 3);
}

TEST(JSON, MalformedTextAlwaysThrows)
{
    for (std::string bad : {"{\"a\": 1} trailing", "{\"a\": }", "[1, 2", "\"\\ud800\"x", "nul"})
    {
        EXPECT_THROW(zopIO::parseJSONString(bad), zopCore::cExceptionBase) << bad;
        EXPECT_THROW(zopIO::parseJSONStream(streamOf(bad)), zopCore::cExceptionBase) << bad;
    }
    // The explicit length of 7 counts {} as 2, the NUL as 1 and junk as 4. Without it the string
    // would end at the NUL and leave a valid document.
    std::string const trailing("{}\0junk", 7);
    EXPECT_THROW(zopIO::parseJSONString(trailing), zopCore::cExceptionBase);
    EXPECT_THROW(zopIO::parseJSONStream(streamOf(trailing)), zopCore::cExceptionBase);
    // Nesting has a limit somewhere above 100 and below 10000 levels; a recursive parser without
    // one could exhaust the stack.
    std::string deep = std::string(10000, '[') + std::string(10000, ']');
    EXPECT_THROW(zopIO::parseJSONString(deep), zopCore::cExceptionBase);
    std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(zopIO::parseJSONString(fine).is_array());
}

// A string would end early at a NUL once it is a C string: refused whole, in
// values and keys, at any depth; the same six characters escaped stay text.
TEST(JSON, NulCharactersInStringsAreRefused)
{
    for (std::string bad : {R"("a\u0000b")", R"({"k": ["x", "\u0000"]})", R"({"k\u0000": 1})"})
    {
        EXPECT_THROW(zopIO::parseJSONString(bad), zopCore::cExceptionBase) << bad;
        EXPECT_THROW(zopIO::parseJSONStream(streamOf(bad)), zopCore::cExceptionBase) << bad;
    }
    EXPECT_EQ(zopIO::parseJSONString(R"(["\\u0000"])")[0].string_value(), "\\u0000");
}

TEST(JSON, FileErrorsNameThePathAndTheReason)
{
    TempFolder folder;
    folder.write("bad.json", "{\"a\": ");
    folder.write("good.json", "{\"a\": 1}");
    zopIO::cFile bad(folder.path("bad.json").c_str());
    std::string message = messageOf([&] { zopIO::parseJSONFile(bad); });
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(message.rfind("Failed to parse file '" + folder.path("bad.json") + "' (", 0), 0u) << message;
    // Longer than the bare frame and path together, so the parentheses hold some reason.
    EXPECT_GT(message.size(),
              std::string("Failed to parse file '' ()").size() + folder.path("bad.json").size());
    EXPECT_EQ(zopIO::parseJSONFile(zopIO::cFile(folder.path("good.json").c_str()))["a"].int_value(), 1);
    // A file that cannot be opened keeps the stream's message and gets no parse frame.
    EXPECT_EQ(messageOf([&] { zopIO::parseJSONFile(zopIO::cFile(folder.path("none.json").c_str())); }),
              "Cannot open the file \"" + folder.path("none.json") +
                  "\" for reading: No such file or directory.");
}

// Keys come out sorted because json11 keeps objects in a map: version is given first but printed
// last. Arrays of plain numbers stay on one line, while those holding objects or arrays take a
// line per element. Fractions get up to 17 significant digits, enough to restore the same double,
// hence 0.10000000000000001 for 0.1.
TEST(JSON, IndentedWriterMatchesThePinsLayout)
{
    json11::Json pin = json11::Json::object{
        {"color", json11::Json::array{255, 0, 0}},
        {"direction", json11::Json::array{0.5, -0.0, 1e-20, 0.1}},
        {"identifier", "A1B2"},
        {"label", json11::Json::object{{"name", "Tip \"quoted\""}}},
        {"position", nullptr},
        {"structureId", 1234},
    };
    json11::Json document = json11::Json::object{
        {"version", "1.0"},
        {"pins", json11::Json::array{pin, json11::Json::array{}, json11::Json::object{}}},
    };
    std::string expected = R"({
  "pins": [
    {
      "color": [255, 0, 0],
      "direction": [0.5, -0, 9.9999999999999995e-21, 0.10000000000000001],
      "identifier": "A1B2",
      "label": {
        "name": "Tip \"quoted\""
      },
      "position": null,
      "structureId": 1234
    },
    [],
    {}
  ],
  "version": "1.0"
})";
    EXPECT_EQ(zopIO::formatIndentedJSON(document), expected);
    // This whole number is above 2147483647, so it must be printed without passing through a
    // 32-bit int and without an exponent.
    EXPECT_EQ(zopIO::formatIndentedJSON(json11::Json(3000000000.0)), "3000000000");
    EXPECT_EQ(zopIO::parseJSONString(zopIO::formatIndentedJSON(document)), document);
}

TEST(JSON, IndentedWriterKeepsADecimalPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale const comma;
    if (!comma.available())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // With a decimal comma 0.5 would be written 0,5, which inside an array reads as two numbers.
    json11::Json const values = json11::Json::array{0.5, 1.25, 2, 0.1};
    std::string const text = zopIO::formatIndentedJSON(values);
    EXPECT_EQ(text, "[0.5, 1.25, 2, 0.10000000000000001]");
    // Parsing happens under the same locale, where a locale-aware conversion would stop at the
    // point and read 0.5 as 0.
    EXPECT_EQ(zopIO::parseJSONString(text), values);
}

TEST(XML, ParsesElementsAndReportsErrors)
{
    TempFolder folder;
    folder.write("ok.xml",
                 "<?xml version=\"1.0\"?><root a=\"1\"><item name=\"x\"/><item name=\"y\"/></root>");
    folder.write("bad.xml", "<root><unclosed></root>");
    // The document owns its elements, so it has to outlive the root and item pointers taken from
    // it.
    auto document = zopIO::parseXMLFile(zopIO::cFile(folder.path("ok.xml").c_str()));
    auto* root = document->RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Name(), "root");
    EXPECT_STREQ(root->Attribute("a"), "1");
    auto* item = root->FirstChildElement();
    EXPECT_STREQ(item->Attribute("name"), "x");
    EXPECT_STREQ(item->NextSiblingElement()->Attribute("name"), "y");
    std::string message =
        messageOf([&] { zopIO::parseXMLFile(zopIO::cFile(folder.path("bad.xml").c_str())); });
    EXPECT_EQ(message.rfind("Failed to parse file '" + folder.path("bad.xml") + "' (", 0), 0u) << message;
    // Only the frame around the reason is fixed; the wording inside is left to the parser.
    EXPECT_EQ(message.back(), ')');
}
