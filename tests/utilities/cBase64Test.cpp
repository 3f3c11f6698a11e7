/*
 * Checks the Base64 encoder and decoder against known vectors, the line break option, and input
 * that is empty or malformed. One helper encodes a string to text, and another cuts such text into
 * line lengths, so the layout is tested without spelling out long literals.
 */
#include "utilities/cBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zopUtilities::cBase64;

namespace
{

std::string encoded(std::string const& bytes, int options)
{
    cBase64 base64;
    base64.encode(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), options);
    return base64.getText().toStdString();
}

// Counts the characters before each line feed. After the last one, start must equal the text size;
// a remainder would be a line without its line feed.
std::vector<size_t> lineLengths(std::string const& text)
{
    std::vector<size_t> lengths;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start))
    {
        lengths.push_back(end - start);
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "text must end with a line feed";
    return lengths;
}

} // namespace

TEST(cBase64Test, RFC4648VectorsRoundTrip)
{
    std::pair<char const*, char const*> const vectors[] = {
        {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto const& [text, base64] : vectors)
    {
        EXPECT_EQ(encoded(text, 0), base64);
        cBase64 decoder;
        ASSERT_TRUE(decoder.decode(zopCore::cString(base64)));
        // The decoded bytes carry no promise of a closing zero, so the string is built with their
        // size.
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(decoder.getData().getData()),
                              static_cast<size_t>(decoder.getData().getSize())),
                  text);
    }
}

TEST(cBase64Test, LineBreakOptionWritesOneLineFeedPerLine)
{
    struct sCase
    {
        size_t bytes;
        std::vector<size_t> lines;
    };
    // Three bytes give four characters and a line holds 60. So 61 bytes give 84 characters with
    // padding, as 60 and 24, and 90 bytes give exactly two full lines with no empty third.
    sCase const cases[] = {{45, {60}}, {60, {60, 20}}, {61, {60, 24}}, {90, {60, 60}}};
    for (sCase const& c : cases)
        EXPECT_EQ(lineLengths(encoded(std::string(c.bytes, 'x'), cBase64::kLineBreaks)), c.lines) << c.bytes;

    cBase64 empty;
    // Empty input is refused and does not even leave a line feed.
    EXPECT_FALSE(empty.encode(nullptr, 0, cBase64::kLineBreaks));
    EXPECT_TRUE(empty.getText().isEmpty());
}

TEST(cBase64Test, DecodeRemovesBlanksAndRejectsBadText)
{
    std::string const bytes(61, '\x7f');
    cBase64 decoder;
    ASSERT_TRUE(decoder.decode(zopCore::cString(encoded(bytes, cBase64::kLineBreaks) + " \t\r\n")));
    EXPECT_EQ(decoder.getData().getSize(), 61);
    EXPECT_FALSE(decoder.decode(zopCore::cString(" \n")));
    EXPECT_FALSE(decoder.decode(zopCore::cString("Zm9*")));
    // The decoder still held 61 bytes from the first call; a failed decode must drop them.
    EXPECT_EQ(decoder.getData().getSize(), 0);
}
