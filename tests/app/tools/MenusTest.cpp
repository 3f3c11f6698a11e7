/*
 * Exercises the colour and font menus directly, without a menu manager. Each menu test lets
 * cColorMenu or cFontMenu fill a plain menu, changes the colour or size from outside or through an
 * item, and compares the items as text with a star at the checked one. The colour fixture also
 * records the reported changes, so both the mark and the number of events are checked. The picture
 * tests read single pixels of the generated circles.
 */
#include "app/shell/cColorMenu.h"
#include "app/shell/cFontMenu.h"
#include "graphics/cFont.h"
#include "ui/cMenu.h"
#include "ui/cMenuImageSet.h"
#include "ui/cMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quoravex;

namespace
{

using Color = cColorMenu::Color;

Color const kWhite{1, 1, 1};
Color const kBlack{0, 0, 0};
// Times 255 these come to about 69.999999, 107.999997 and 128.000004. Cutting gives 69, 107 and
// 128 where rounding would give 70, 108 and 128, so the picture test can tell the two apart.
Color const kSlate{0.2745098f, 0.4235294f, 0.5019608f};
// Used only for the separator entry, so no item that can be chosen has this colour.
Color const kGrey{0.5f, 0.5f, 0.5f};

// The menu as text: "-" a separator, "*" before a checked item's title.
std::vector<std::string> snapshot(zopUI::cMenu const& menu)
{
    // One line per component, separators included, so an index into the result is also an index
    // into menuComponents().
    std::vector<std::string> lines;
    for (auto const& component : menu.menuComponents())
    {
        auto const item = std::dynamic_pointer_cast<zopUI::cMenuItem>(component);
        if (!item || item->isSeparator())
            lines.push_back("-");
        else
            lines.push_back((item->toggled() ? "*" : "") + item->menuText().toStdString());
    }
    return lines;
}

class ColorMenuTest : public ::testing::Test
{
protected:
    ColorMenuTest()
        : mColors(mMenu, {{kWhite, "<Default>White"},
                          {kBlack, "Black"},
                          {kGrey, "<Separator>"},
                          {kSlate, "Slate<Default>"},
                          {kBlack, "Also black"}})
    {
        // Connected once the menu has been built, so the list records changes from that point on.
        mColors.mColorChangedEvent.connect(this, [this](Color const& color) { mChanges.push_back(color); });
    }

    // Has to stay declared before mColors: members are initialised in declaration order, and
    // mColors receives this pointer.
    std::shared_ptr<zopUI::cMenu> mMenu = std::make_shared<zopUI::cMenu>("Background");
    cColorMenu mColors;
    std::vector<Color> mChanges;
};

} // namespace

TEST_F(ColorMenuTest, BuildsRadioItemsWithTheFirstColourChecked)
{
    EXPECT_EQ(snapshot(*mMenu),
              (std::vector<std::string>{"*White", "Black", "-", "Slate<Default>", "Also black"}));
    EXPECT_TRUE(mChanges.empty());
    // A name that is nothing but the marker leaves an empty title, and the single item is still
    // checked, hence the lone star.
    auto const empty = std::make_shared<zopUI::cMenu>();
    cColorMenu none(empty, {{kWhite, "<Default>"}});
    EXPECT_EQ(snapshot(*empty), std::vector<std::string>{"*"});
}

TEST_F(ColorMenuTest, SetColorChecksTheFirstEntryOfTheColourPastSeparators)
{
    mColors.setColor(kSlate);
    EXPECT_EQ(snapshot(*mMenu),
              (std::vector<std::string>{"White", "Black", "-", "*Slate<Default>", "Also black"}));
    // Black stands at positions 1 and 4, and the first one takes the mark. The repeated call
    // changes nothing and reports nothing, so three calls leave two recorded colours.
    mColors.setColor(kBlack);
    mColors.setColor(kBlack);
    EXPECT_EQ(snapshot(*mMenu),
              (std::vector<std::string>{"White", "*Black", "-", "Slate<Default>", "Also black"}));
    EXPECT_EQ(mChanges, (std::vector<Color>{kSlate, kBlack}));
}

TEST_F(ColorMenuTest, AColourOfNoEntryChecksNothingAndReadsNoFurther)
{
    // The old mark is cleared although no entry takes it over, and no event is sent. White was
    // checked at the start, yet going back to it afterwards counts as a change and is reported.
    mColors.setColor(kGrey);
    EXPECT_EQ(snapshot(*mMenu),
              (std::vector<std::string>{"White", "Black", "-", "Slate<Default>", "Also black"}));
    EXPECT_TRUE(mChanges.empty());
    mColors.setColor(kWhite);
    EXPECT_EQ(snapshot(*mMenu).front(), "*White");
    EXPECT_EQ(mChanges, std::vector<Color>{kWhite});
}

TEST_F(ColorMenuTest, ChoosingAnItemReportsItsColourOnceAndMarksItsFirstEntry)
{
    // Separators are left out here, so five entries give four items and items[3] is "Also black",
    // at position 4 in the snapshot. Toggling it moves the mark to the first black entry and
    // reports black once, not twice.
    auto const items = mColors.getItems();
    ASSERT_EQ(items.size(), 4u);
    items[3]->setToggled(true);
    EXPECT_EQ(snapshot(*mMenu),
              (std::vector<std::string>{"White", "*Black", "-", "Slate<Default>", "Also black"}));
    EXPECT_EQ(mChanges, std::vector<Color>{kBlack});
}

// Each item shows a circle of its colour on the byte grid in a white rim; a
// default entry shows the default circle.
TEST_F(ColorMenuTest, ItemsShowCirclesOfTheirColour)
{
    auto const& items = mColors.getItems();
    ASSERT_EQ(items.size(), 4u);
    ASSERT_TRUE(items[0]->imageSet() && items[2]->imageSet());
    // Only a marker at the front selects the default circle; the slate entry has it at the end and
    // keeps the ordinary one.
    EXPECT_EQ(items[0]->imageSet()->getImageName(0), "tools/ColorCircleDefaultMenu");
    EXPECT_EQ(items[2]->imageSet()->getImageName(0), "tools/ColorCircleMenu") << "<Default> inside the name";
    auto const slate = items[2]->imageSet()->getImage(0);
    ASSERT_TRUE(slate);
    unsigned char fill[4] = {};
    // This point lies in the coloured fill, while (7, 1) further down lies on the rim.
    ASSERT_TRUE(slate->getPixel(4, 8, fill));
    // The whole part of each channel times 255.
    EXPECT_EQ(std::vector<int>(fill, fill + 4), (std::vector<int>{69, 107, 128, 255}));
    unsigned char rim[4] = {};
    ASSERT_TRUE(slate->getPixel(7, 1, rim));
    EXPECT_EQ(std::vector<int>(rim, rim + 3), (std::vector<int>{255, 255, 255}));
    // An unknown picture name gives null, not a set without pictures.
    EXPECT_EQ(zopUI::cMenuImageSet::generateImageSet("tools/NoSuchCircle", {1, 1, 1}, std::nullopt, nullptr),
              nullptr);
}

// A second colour gives the checked picture; the rim keeps its white.
TEST(MenuImageSet, ASecondColourMakesTheCheckedPictureAndTheConstructorsTakeBothStates)
{
    static auto const white = std::make_shared<zopUI::cImageSet::Color const>(255, 255, 255);
    // Pure red and pure blue make a mix-up of the two states visible in the bytes.
    auto const set = zopUI::cMenuImageSet::generateImageSet("tools/ColorCircleMenu", {1, 0, 0},
                                                            zopMath::Color3<float>{0, 0, 1}, white);
    ASSERT_TRUE(set && set->untoggledImage() && set->toggledImage());
    unsigned char fill[4] = {}, checkedFill[4] = {}, rim[4] = {};
    ASSERT_TRUE(set->untoggledImage()->getPixel(4, 8, fill));
    ASSERT_TRUE(set->toggledImage()->getPixel(4, 8, checkedFill));
    ASSERT_TRUE(set->toggledImage()->getPixel(7, 1, rim));
    EXPECT_EQ(std::vector<int>(fill, fill + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(checkedFill, checkedFill + 3), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(std::vector<int>(rim, rim + 3), (std::vector<int>{255, 255, 255}));
    EXPECT_FALSE(
        zopUI::cMenuImageSet::generateImageSet("tools/ColorCircleMenu", {1, 0, 0}, std::nullopt, white)
            ->toggledImage());

    zopUI::cMenuImageSet const named("tools/ColorCircleMenu", "tools/ColorCircleDefaultMenu");
    EXPECT_EQ(named.getImageName(zopUI::cMenuImageSet::kChecked), "tools/ColorCircleDefaultMenu");
    EXPECT_TRUE(named.toggledImage());
    // Passes the two pictures in swapped roles, so the checks show that the position of the
    // argument decides the state.
    zopUI::cMenuImageSet const pictures(set->toggledImage(), set->untoggledImage());
    EXPECT_EQ(pictures.untoggledImage(), set->toggledImage());
    EXPECT_EQ(pictures.toggledImage(), set->untoggledImage());
}

TEST(FontMenu, ItemsFollowTheWatchedFontAndRefuseOtherSizes)
{
    auto const menu = std::make_shared<zopUI::cMenu>("Font Size");
    cFontMenu fonts(menu);
    EXPECT_EQ(snapshot(*menu),
              (std::vector<std::string>{"*12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"}));
    auto const font = std::make_shared<zopGraphics::cFont>("", 14, false, false);
    fonts.setFont(font);
    EXPECT_EQ(snapshot(*menu)[1], "*14");
    // 30 falls between the listed 28 and 36, and 10 lies below the smallest. The watched font
    // itself is back at 14 after each attempt.
    for (int refused : {30, 10})
    {
        font->setSize(refused);
        EXPECT_EQ(font->getSize(), 14);
    }
    font->setSize(36);
    EXPECT_EQ(snapshot(*menu),
              (std::vector<std::string>{"12", "14", "16", "18", "20", "22", "24", "26", "28", "*36", "48"}));
    // Position 3 is size 18. Firing the event with the item stands in for a choice by the user and
    // has to reach both the font and the mark.
    auto const item = std::dynamic_pointer_cast<zopUI::cMenuItem>(menu->menuComponents()[3]);
    item->selected.fire(*item);
    EXPECT_EQ(font->getSize(), 18);
    EXPECT_EQ(snapshot(*menu)[3], "*18");
}

TEST(FontMenu, SetFontKeepsSizesWithinTheRangeAndMendsOthers)
{
    struct sRow
    {
        int mSize;
        int mAfter;
        std::string mChecked;
    };
    // 30 is within 12 to 48 but not listed, so it is kept and nothing is checked, unlike a later
    // setSize(30) on a watched font. 8 and 60 are out of range and become 22; 48 is still inside.
    sRow const rows[] = {{30, 30, ""}, {8, 22, "22"}, {60, 22, "22"}, {48, 48, "48"}};
    for (sRow const& row : rows)
    {
        auto const menu = std::make_shared<zopUI::cMenu>();
        cFontMenu fonts(menu);
        // Fetched before setFont replaces it, so that the old font can be changed below. No row
        // ends at 16, so a star there could only come from the old font.
        auto const previous = fonts.getFont();
        auto const font = std::make_shared<zopGraphics::cFont>("", row.mSize, false, false);
        fonts.setFont(font);
        EXPECT_EQ(font->getSize(), row.mAfter) << row.mSize;
        std::string checked;
        for (std::string const& line : snapshot(*menu))
            if (line.starts_with("*"))
                checked = line.substr(1);
        EXPECT_EQ(checked, row.mChecked) << row.mSize;
        previous->setSize(16);
        EXPECT_EQ(snapshot(*menu)[2], "16") << "the previous font no longer moves the marks";
        // Null is ignored and the current font stays in place.
        fonts.setFont(nullptr);
        EXPECT_EQ(fonts.getFont(), font);
    }
}

TEST(FontMenu, FindFontSizeRoundsDownWithinTheList)
{
    // Sizes between two entries drop to the lower one, as 47 does to 36. Outside the list the
    // result is 0, above it (49) as well as below it (11), so 0 means that no size was found.
    std::pair<int, int> const cases[] = {{13, 12}, {28, 28}, {30, 28}, {48, 48},
                                         {49, 0},  {11, 0},  {12, 12}, {47, 36}};
    for (auto const& [size, found] : cases)
        EXPECT_EQ(cFontMenu::findFontSize(size), found) << size;
}
