/*
 * Checks the key table in both directions, from key to character and text and from character to
 * key, and the log text a key event builds from it.
 */
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"

#include <gtest/gtest.h>

using namespace zopUI;

TEST(KeyType, LookupsOverTheTableAndTheCharacterIndex)
{
    struct sRow
    {
        int key, character;
        char const* text;
    };
    // Enter, digits and letters have a character but no text of their own; keys 0 and 184 are
    // answered with -1 and an empty text.
    for (sRow const& row : {sRow{kKeyOption, 18, "\u2325"},
                            {kKeyCommand, 0, "\u2318"},
                            {kKeyEnter, 13, ""},
                            {kKeyDigit7, 55, ""},
                            {kKeyLetterA, 65, ""},
                            {kKeyLetterSmallZ, 122, ""},
                            {kKeyTriangle, 9651, "\u25b2"},
                            {kKeyEmDash, 8212, "\u2014"},
                            {0, -1, ""},
                            {184, -1, ""}})
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(cKeyType::getCharacter(row.key), row.character);
        EXPECT_STREQ(cKeyType::getText(row.key).getUTF8(), row.text);
    }
    EXPECT_EQ(cKeyType::fromCharacter('a'), 119);
    EXPECT_EQ(cKeyType::fromCharacter(8), kKeyBackspace); // not the unnamed row 29
    EXPECT_EQ(cKeyType::fromCharacter(0), 1);
    EXPECT_EQ(cKeyType::fromCharacter(0x1234), kKeyNone);
    EXPECT_STREQ(cKeyType::getDisplayText(kKeyShift).getUTF8(), "\u21e7");
    // Without a text the display falls back to the character itself, here q.
    EXPECT_STREQ(cKeyType::getDisplayText(kKeyLetterSmallQ).getUTF8(), "q");
}

TEST(KeyType, KeyEventTextsNameTheKeyAndTheModifierGlyphs)
{
    EXPECT_STREQ(cKeyEvent(kKeyPressed, 97, kKeyLetterSmallA, 15, false, nullptr).toString().getUTF8(),
                 "Key Event: pressed\tRaw: 97\tKey: a\tModifier Keys: \u2325\u2303\u21e7\u2318");
    // A type without a name and kKeyNone print as nothing, and modifiers of 0 drop the whole
    // field.
    EXPECT_STREQ(cKeyEvent(3, 0, kKeyNone, 0, false, nullptr).toString().getUTF8(),
                 "Key Event: \tRaw: 0\tKey: ");
}
