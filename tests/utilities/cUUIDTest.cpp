/*
 * Checks the text form of generated ids, the empty default id, and equality that ignores letter
 * case and survives assignment.
 */
#include "utilities/cUUID.h"

#include <gtest/gtest.h>

#include <regex>

using zopUtilities::cUUID;

TEST(cUUIDTest, GeneratedTextAndCaseInsensitiveEquality)
{
    cUUID const id = cUUID::generate();
    std::string const text = id.toString().toStdString();
    // regex_match must cover the whole text, so braces or lower-case digits would fail here.
    EXPECT_TRUE(
        std::regex_match(text, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << text;
    EXPECT_TRUE(cUUID().toString().isEmpty());
    EXPECT_TRUE(cUUID(zopCore::cString("ab-CD")) == cUUID(zopCore::cString("AB-cd")));
    EXPECT_FALSE(id == cUUID::generate());
    cUUID copy;
    copy = id;
    EXPECT_TRUE(copy == id);
}
