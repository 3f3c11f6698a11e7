#include "crypto/Base64Text.h"

#include <gtest/gtest.h>

using namespace zopCrypto;

namespace
{

Bytes bytesOf(std::string const& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(Base64Text, EncodesBothAlphabets)
{
    // RFC 4648 section 10, plus bytes that use the two alphabet-specific digits.
    std::pair<std::string, std::string> const standard[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (auto const& [plain, text] : standard)
    {
        EXPECT_EQ(encodeBase64(bytesOf(plain), Base64Alphabet::Standard), text);
        EXPECT_EQ(decodeBase64(text, Base64Alphabet::Standard), bytesOf(plain)) << text;
    }
    EXPECT_EQ(encodeBase64(bytesOf("\xfb\xff"), Base64Alphabet::URL), "-_8");
    EXPECT_EQ(decodeBase64("-_8", Base64Alphabet::URL), bytesOf("\xfb\xff"));
    EXPECT_EQ(decodeBase64("Zm9vYg", Base64Alphabet::URL), bytesOf("foob"));
}

TEST(Base64Text, RefusesMalformedText)
{
    std::pair<std::string, Base64Alphabet> const bad[] = {
        {"Zm9", Base64Alphabet::Standard},       // length not a multiple of 4
        {"Zm9v YmFy", Base64Alphabet::Standard}, // blank
        {"Zm=v", Base64Alphabet::Standard},      // padding inside
        {"Z===", Base64Alphabet::Standard},      // too much padding
        {"-_8=", Base64Alphabet::Standard},      // URL digits
        {"+/8", Base64Alphabet::URL},            // standard digits
        {"Zg==", Base64Alphabet::URL},           // padding in the URL form
        {"Zm9vY", Base64Alphabet::URL},          // a lone trailing digit
        {"Zh==", Base64Alphabet::Standard},      // non-zero leftover bits
    };
    for (auto const& [text, alphabet] : bad)
        EXPECT_FALSE(decodeBase64(text, alphabet).has_value()) << text;
}
