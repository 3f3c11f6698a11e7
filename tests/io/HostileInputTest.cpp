// Parsers and names against input made to mislead them: NUL characters, bytes
// that are not UTF-8, documents that are not one document, and sizes past a limit.

#include "io/StreamUtilities.h"
#include "io/XML.h"
#include "io/cBufferInputStream.h"
#include "io/cFile.h"
#include "io/cPath.h"
#include "io/cUNCPath.h"
#include "io/cURI.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace std::string_literals;

// Checks that one message covers the ways a NUL can enter a name. The s suffix is needed where the
// literal holds \0: as a C string, "/tmp/a\0.png" would end at "/tmp/a" and be a valid name. In
// the addresses the NUL is written %00 and appears only on decoding, so a check of the raw text
// would miss it.
TEST(HostileInput, NamesWithANULAreRefused)
{
    std::string const message = "A path may not hold a NUL character";
    struct Case
    {
        char const* mWhat;
        std::function<void()> mMake;
    };
    Case const cases[] = {
        {"cPath from text", [] { zopIO::cPath("/tmp/a\0.png"s); }},
        {"cPath from a string", [] { zopIO::cPath(zopCore::cString("/tmp/a\0.png"s)); }},
        {"cUNCPath", [] { zopIO::cUNCPath(zopCore::cString("/tmp/a\0.png"s)); }},
        {"cUNCPath with a host", [] { zopIO::cUNCPath("//ho\0st/a"s); }},
        {"cFile", [] { zopIO::cFile(zopCore::cString("/etc/passwd\0.png"s)); }},
        {"decoded URI path", [] { zopIO::cURI("file:///etc/passwd%00.png").getDecodedPath(); }},
        {"cUNCPath from a URI", [] { zopIO::cUNCPath(zopIO::cURI("file:///etc/passwd%00.png")); }},
        {"file address", [] { zopIO::cUNCPath("file:///etc/passwd%00.png"); }},
    };
    for (Case const& c : cases)
        EXPECT_EQ(messageOf(c.mMake), message) << c.mWhat;
    // Other encoded characters still decode.
    EXPECT_EQ(zopIO::cURI("file:///a%20b").getDecodedPath().text(), "/a b");
}

// The 100000 climbs make a reference of some 300000 characters, enough for repeated copying of the
// remaining text to become very slow.
TEST(HostileInput, ResolvingManyDotDotSegmentsStaysCorrect)
{
    zopIO::cURI const base("http://a/b/c/d");
    std::string climb;
    for (int i = 0; i < 100000; ++i)
        climb += "../";
    // The base resolves from /b/c/. Two climbs reach the root and the other 99998 are dropped
    // there, which leaves /g.
    EXPECT_EQ(zopIO::cURI(base, zopCore::cString(climb + "g")).text(), "http://a/g");
    // The x adds one level, so three climbs reach the root. A final ".." without a slash still
    // gives a path ending in one.
    EXPECT_EQ(zopIO::cURI(base, zopCore::cString("x/" + climb + "..")).text(), "http://a/");
    // The d of the base is replaced, both "." segments vanish, and the last one leaves its slash
    // behind.
    EXPECT_EQ(zopIO::cURI(base, zopCore::cString("x/./y/.")).text(), "http://a/b/c/x/y/");
}

// The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
TEST(HostileInput, ReadAllStopsAtItsLimit)
{
    std::string const bytes(1000, 'b');
    // Makes a new stream for each call, because reading one moves it to its end.
    auto stream = [&]
    {
        return zopIO::cBufferInputStream(std::make_shared<zopIO::ByteBuffer const>(
            reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size())));
    };
    auto atLimit = stream();
    EXPECT_EQ(zopIO::readAll(atLimit, 1000).getSize(), 1000);
    auto pastLimit = stream();
    EXPECT_EQ(messageOf([&] { zopIO::readAll(pastLimit, 999); }), "The stream is larger than 999 bytes.");

    TempFolder folder;
    folder.write("f", bytes);
    EXPECT_EQ(messageOf([&] { zopIO::readFile(zopIO::cFile(folder.path("f").c_str()), 10); }),
              "The stream is larger than 10 bytes.");
}

TEST(HostileInput, XMLThatIsNotOneWellFormedDocumentIsRefused)
{
    std::string manyAttributes = "<a";
    // Runs up to and including the limit, so the element holds one attribute too many.
    for (int i = 0; i <= zopIO::kMaximumXMLAttributes; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    manyAttributes += "/>";
    std::string allowedAttributes = "<a";
    // Stops exactly at the limit. Each value begins with its own equals sign, so counting those
    // signs instead of attributes would find twice as many and refuse the document.
    for (int i = 0; i < zopIO::kMaximumXMLAttributes; ++i)
        allowedAttributes += " a" + std::to_string(i) + "='=" + std::to_string(i) + "'";
    allowedAttributes += "/>";
    struct Case
    {
        char const* mWhat;
        std::string mText;
        char const* mProblem; // null when the document is read
    };
    // The UTF-8 row splits its literal because a hex escape takes in all hex digits that follow,
    // and the c of "chel" is one. The first row puts equals signs in a comment, where they are not
    // attributes.
    Case const cases[] = {
        {"one root with prolog", "<?xml version=\"1.0\"?><!DOCTYPE a><!-- a=b c=d --><a x=\"1\"><b/></a>\n",
         nullptr},
        {"UTF-8 text",
         "<a>Kn\xc3\xb6"
         "chel \xf0\x9f\xa6\xb4</a>",
         nullptr},
        {"attributes up to the limit", allowedAttributes, nullptr},
        {"two roots", "<a/><b/>", "more than one root element"},
        {"no root", "<!-- nothing -->", "no root element"},
        {"text after the root", "<a/>junk", nullptr},
        {"content after a NUL", "<a/>\0<b/>"s, "NUL character"},
        {"invalid byte", "<a>\xff</a>", "text is not UTF-8"},
        {"overlong form", "<a>\xc0\xaf</a>", "text is not UTF-8"},
        {"surrogate", "<a>\xed\xa0\x80</a>", "text is not UTF-8"},
        {"cut sequence", "<a>\xe2\x82</a>", "text is not UTF-8"},
        {"too many attributes", manyAttributes, "too many attributes on one element"},
    };
    TempFolder folder;
    for (Case const& c : cases)
    {
        folder.write("doc.xml", c.mText);
        zopIO::cFile file(folder.path("doc.xml").c_str());
        std::string const message = messageOf([&] { zopIO::parseXMLFile(file); });
        // A null problem normally means the document is read. Text after the root is the
        // exception: it must be refused, but in words that belong to the XML library and are not
        // fixed here.
        if (c.mProblem == nullptr && std::string(c.mWhat) != "text after the root")
            EXPECT_EQ(message, "(no exception)") << c.mWhat;
        else if (c.mProblem == nullptr)
            EXPECT_NE(message, "(no exception)") << c.mWhat; // the parser's own message
        else
            EXPECT_EQ(message, "Failed to parse file '" + folder.path("doc.xml") + "' (" + c.mProblem + ")")
                << c.mWhat;
    }
    // The document has 107 bytes, 100 of text and 7 of tags. The size limit is reported in its own
    // words, without the "Failed to parse file" frame.
    folder.write("big.xml", "<a>" + std::string(100, 'x') + "</a>");
    EXPECT_EQ(messageOf([&] { zopIO::parseXMLFile(zopIO::cFile(folder.path("big.xml").c_str()), 50); }),
              "The stream is larger than 50 bytes.");
}
