/*
 * Checks the rules behind the native menus as plain calls with expected results: shown titles, key
 * equivalents and modifier masks, edit actions, places in the menu bar and item validation. The
 * table tests run their rows in one loop and stream the inputs into the message, so a failing row
 * can be told apart. Validation also needs a cMenuItem, because its update listeners can change
 * the result.
 */
#include "ui/NativeMenuRules.h"
#include "ui/cMenuItem.h"

#include <gtest/gtest.h>

using namespace zopUI;

TEST(NativeMenuRulesTest, TitlesDropMnemonicMarkersAndKeepDoubledAmpersands)
{
    struct sRow
    {
        char const* title;
        char const* shown;
    };
    // Reading from the left, a pair of ampersands gives one and a single ampersand is dropped: in
    // "&&&Edit" the first two become "&" and the third goes.
    for (sRow const row : {sRow{"&Open", "Open"}, sRow{"Save && Quit", "Save & Quit"},
                           sRow{"&&&Edit", "&Edit"}, sRow{"Plain", "Plain"}, sRow{"", ""}})
        EXPECT_EQ(escapeMenuTitle(row.title), row.shown) << row.title;
}

TEST(NativeMenuRulesTest, KeyEquivalentsAndMasks)
{
    EXPECT_EQ(menuKeyEquivalent(kKeyLetterS), "s");
    EXPECT_EQ(menuKeyEquivalent(kKeyDigit1), "1");
    EXPECT_TRUE(menuKeyEquivalent(kKeyNone).isEmpty());
    EXPECT_EQ(menuKeyEquivalent(kKeyUp)[0], kMenuArrowUp);
    EXPECT_EQ(menuKeyEquivalent(kKeyRight)[0], kMenuArrowRight);
    EXPECT_EQ(menuKeyEquivalent(static_cast<KeyType>(29))[0], u'\b');
    EXPECT_EQ(menuKeyEquivalent(kKeyQuote), "\"") << "the platform key map's character, not the key table's";
    EXPECT_EQ(menuKeyEquivalent(kKeyAmpersand), "&");

    struct sRow
    {
        bool hasKey, shift, alternate;
        uint32_t mask;
    };
    // Shift adds 0x20000 and alternate 0x80000 to the base 0x100000, so all three give 0x1A0000.
    // Without a key, shift adds nothing and alternate replaces the base instead of adding to it.
    for (sRow const row : {sRow{true, false, false, 0x100000}, sRow{true, true, false, 0x120000},
                           sRow{true, true, true, 0x1A0000}, sRow{false, false, false, 0x100000},
                           sRow{false, true, true, 0x80000}})
        EXPECT_EQ(menuKeyMask(row.hasKey, row.shift, row.alternate), row.mask)
            << row.hasKey << row.shift << row.alternate;
}

TEST(NativeMenuRulesTest, EditActionsByKeyEquivalent)
{
    EXPECT_EQ(editActionFor("x"), EditAction::kCut);
    EXPECT_EQ(editActionFor("c"), EditAction::kCopy);
    EXPECT_EQ(editActionFor("v"), EditAction::kPaste);
    EXPECT_EQ(editActionFor("a"), EditAction::kSelectAll);
    // The same character that key 29 gives as its key equivalent above.
    EXPECT_EQ(editActionFor(zopCore::cString(u'\b')), EditAction::kDelete);
    EXPECT_EQ(editActionFor("z"), EditAction::kNone);
    EXPECT_EQ(editActionFor(""), EditAction::kNone);
}

TEST(NativeMenuRulesTest, MainMenuPlacesMenusAroundTheApplicationMenus)
{
    struct sRow
    {
        // The last of three siblings goes to the end, so index 2 gives 4, 2 and 3 for those
        // counts. The middle one gets place 2 with one trailing menu or none, and 3 with two.
        size_t index, count, siblings;
        int trailing;
        size_t place;
    };
    // The main menu holds the application menu first and its own menu last.
    for (sRow const row : {sRow{0, 2, 3, 1, 1}, sRow{1, 3, 3, 1, 2}, sRow{2, 4, 3, 1, 4}, sRow{2, 2, 3, 1, 2},
                           sRow{1, 3, 3, 2, 3}, sRow{1, 3, 3, 0, 2}, sRow{2, 3, 3, 1, 3}})
        EXPECT_EQ(mainMenuIndex(row.index, row.count, row.siblings, row.trailing), row.place)
            << row.index << " of " << row.siblings << " into " << row.count;
}

TEST(NativeMenuRulesTest, TheWindowMenuGoesWhereTheMenuBarAsks)
{
    struct sRow
    {
        // A positive location gives count + 1 - location, so 2 into 4 is 3; 9 into 4 would be -4
        // and is held at 0.
        int location;
        size_t count, place;
    };
    // 1 last, 2 before the last menu, 0 (no menu bar) and below at the end,
    // never before the start.
    for (sRow const row :
         {sRow{1, 4, 4}, sRow{2, 4, 3}, sRow{0, 4, 4}, sRow{-3, 4, 4}, sRow{9, 4, 0}, sRow{1, 0, 0}})
        EXPECT_EQ(windowMenuIndex(row.location, row.count), row.place)
            << row.location << " into " << row.count;
}

TEST(NativeMenuRulesTest, ValidationBlocksDisablesAndRetitles)
{
    auto item = std::make_shared<cMenuItem>("&Open", kMenuItemNormal);
    EXPECT_TRUE(validateMenuItem(*item, false).mEnabled);
    EXPECT_EQ(validateMenuItem(*item, false).mTitle, zopCore::cString("Open"));
    sMenuItemValidation const blocked = validateMenuItem(*item, true);
    EXPECT_FALSE(blocked.mEnabled) << "a modal window or sheet blocks the menus";
    EXPECT_FALSE(blocked.mTitle);

    bool enabled = true;
    item->update.addListener([&](bool& on, zopCore::cString& title)
                             { on = enabled, title = "Open && Close"; });
    // The doubled ampersand stays: markers are taken out of the item's own title, as with "&Open"
    // above, but not out of one a listener wrote.
    EXPECT_EQ(validateMenuItem(*item, false).mTitle, zopCore::cString("Open && Close"))
        << "a rewritten title stands";
    enabled = false;
    sMenuItemValidation const disabled = validateMenuItem(*item, false);
    EXPECT_FALSE(disabled.mEnabled);
    EXPECT_EQ(disabled.mTitle, zopCore::cString("Open && Close"))
        << "the title the listeners give shows also when they disable the item";

    item->setEnabled(false);
    int asked = 0;
    // Counts calls to show that an item disabled by itself is reported so without running its
    // update listeners.
    item->update.addListener([&](bool&, zopCore::cString&) { ++asked; });
    EXPECT_FALSE(validateMenuItem(*item, false).mEnabled);
    EXPECT_EQ(asked, 0);
}
