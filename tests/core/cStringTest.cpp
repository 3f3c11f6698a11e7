#include "core/cString.h"

#include <gtest/gtest.h>

using zopCore::cString;

TEST(cString, NonBMPTextSurvivesUTF8RoundTrip)
{
    std::string text = "A\xF0\x9F\x98\x80\xC3\xA9";
    cString s(text);
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.toStdString(), text);
    EXPECT_EQ(cString(L"\U0001F600"), cString("\xF0\x9F\x98\x80"));
}

TEST(cString, ChangeEventFiresOnlyOnRealChangeAndCopiesCarryNoListeners)
{
    cString s("a");
    int fired = 0;
    s.getChangeEvent().addListener([&](cString const&) { ++fired; });
    s = cString("a");
    EXPECT_EQ(fired, 0);
    s += "b";
    EXPECT_EQ(fired, 1);
    cString copy(s);
    copy = "zz";
    EXPECT_EQ(fired, 1);
    EXPECT_STREQ(s.getUTF8(), "ab");
}

TEST(cString, InvalidUTF8BecomesReplacementCharacter)
{
    EXPECT_EQ(cString("a\xFF"
                      "b")
                  .utf16(),
              std::u16string(u"a\uFFFDb"));
    EXPECT_EQ(cString("\xE2\x82").utf16(), std::u16string(u"\uFFFD\uFFFD"));
}
