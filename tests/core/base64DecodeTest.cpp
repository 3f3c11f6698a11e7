/*
 * Checks the Base64 decoder against the standard vectors, a binary result and malformed text. Good
 * input is compared as text or byte by byte, and bad input must throw a runtime_error with the
 * exact message for its kind of fault.
 */
#include "core/base64Decode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using zopCore::base64Decode;

namespace
{

std::string decodedText(std::string const& base64)
{
    auto const bytes = base64Decode(base64);
    // Passing the size keeps zero bytes in the text and makes empty input an empty string.
    return std::string(reinterpret_cast<char const*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
}

} // namespace

TEST(Base64DecodeTest, RFC4648Vectors)
{
    std::pair<char const*, char const*> const vectors[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
    };
    for (auto const& [base64, text] : vectors)
        EXPECT_EQ(decodedText(base64), text) << base64;
    auto const binary = base64Decode("+/8A");
    ASSERT_EQ(binary.getSize(), 3);
    EXPECT_EQ(binary.getData()[0], 0xFB);
    EXPECT_EQ(binary.getData()[1], 0xFF);
    EXPECT_EQ(binary.getData()[2], 0x00);
}

TEST(Base64DecodeTest, MalformedTextRaisesItsError)
{
    // The length is checked before the characters: the trailing line break makes five characters
    // and is reported as a length error. Padding counts only at the very end, so two padded blocks
    // in a row are refused.
    std::pair<char const*, char const*> const cases[] = {
        {"Zm9", "Invalid base64 length!"},          {"Zm9v\n", "Invalid base64 length!"},
        {"Zm9*", "Invalid character in base64!"},   {"Zm 9", "Invalid character in base64!"},
        {"Z=9v", "Invalid padding in base64!"},     {"Z===", "Invalid padding in base64!"},
        {"Zg==Zg==", "Invalid padding in base64!"},
    };
    for (auto const& [base64, message] : cases)
    {
        try
        {
            base64Decode(base64);
            // Reached only if nothing was thrown; unlike FAIL, it lets the remaining cases run.
            ADD_FAILURE() << base64 << " was accepted";
        }
        catch (std::runtime_error const& error)
        {
            EXPECT_STREQ(error.what(), message) << base64;
        }
    }
}
