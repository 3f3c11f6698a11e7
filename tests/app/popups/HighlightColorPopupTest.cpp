/*
 * Checks the highlight colour popup against the property store, which holds the highlight colour,
 * the list of palettes and the current palette. SetUp stores two palettes and the default colour,
 * creates the popup and then counts each notification for the highlight colour. From there the
 * tests either change a property and look at swatches, menu and buttons, or use a control and look
 * at the property. Picking a colour closes the popup, while choosing another palette leaves both
 * the colour and the popup as they are.
 */
#include "PopupProperties.h"
#include "app/popups/cColorSelectionPanel.h"
#include "app/popups/cHighlightColorPopup.h"
#include "ui/cImageButton.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cToggleButton.h"
#include "uibase/cColorPalette.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::cHighlightColorPopup;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using Color = cHighlightColorPopup::Color;
using PalettePtr = cHighlightColorPopup::PalettePtr;

PalettePtr makePalette(std::string const& name, std::vector<Color> const& colors)
{
    auto palette = std::make_shared<zopUI::cColorPalette>(zopCore::cString(name));
    palette->setColors(colors);
    return palette;
}

Color const kRed{255, 0, 0, 255};
Color const kBlue{0, 0, 255, 255};
// Has the same red, green and blue as the default colour and differs from it only in alpha, which
// makes it the hard case for marking.
Color const kBlack{0, 0, 0, 255};

class HighlightColorPopupTest : public PopupPropertiesTest
{
protected:
    // The counter is connected last, so the kClear written here is not counted and
    // mHighlightWrites starts at 0 in each test.
    void SetUp() override
    {
        mWarm = makePalette("Warm", {kRed, {255, 128, 0, 255}, kBlack});
        mCool = makePalette("Cool", {kBlue, {0, 255, 255, 255}});
        QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, Color::kClear);
        QRXPropertyStore::setProperty(QRXProperty::kColorPalettes,
                                      cHighlightColorPopup::Palettes{mWarm, mCool});
        mPopup = cHighlightColorPopup::create();
        QRXPropertyStore::getPropertyEvent(QRXProperty::kHighlightColor)
            .connect(this, [this](QRXProperty, boost::any const&) { ++mHighlightWrites; });
    }
    // The store's event outlives the fixture, so the slot that captures it is removed first. The
    // popup goes before the base class tears down.
    void TearDown() override
    {
        QRXPropertyStore::getPropertyEvent(QRXProperty::kHighlightColor).disconnect(this);
        mPopup.reset();
        PopupPropertiesTest::TearDown();
    }

    Color highlight() const { return QRXPropertyStore::getProperty<Color>(QRXProperty::kHighlightColor); }
    std::vector<bool> swatchStates() const
    {
        std::vector<bool> on;
        for (auto const& swatch : mPopup->getColorSelectionPanel()->getSwatches())
            on.push_back(swatch->toggleState());
        return on;
    }
    // Menu entries in order, with "*" after the title of a toggled one, so a single comparison
    // covers both order and choice.
    std::vector<std::string> menuTitles() const
    {
        std::vector<std::string> titles;
        for (auto const& component : mPopup->getMoreMenu()->menuComponents())
        {
            auto const item = std::dynamic_pointer_cast<zopUI::cMenuItem>(component);
            titles.push_back(item->menuText().toStdString() + (item->toggled() ? "*" : ""));
        }
        return titles;
    }
    // Uses at(), so an index past the current palette throws instead of reading outside the list.
    std::shared_ptr<zopUI::cCircularColorButton> swatch(size_t index) const
    {
        return mPopup->getColorSelectionPanel()->getSwatches().at(index);
    }

    PalettePtr mWarm;
    PalettePtr mCool;
    std::shared_ptr<cHighlightColorPopup> mPopup;
    int mHighlightWrites = 0;
};

TEST_F(HighlightColorPopupTest, MoreButtonIsPlacedAndListsThePalettesWhenThereAreTwoOrMore)
{
    // Looks for the button among the popup's components; exactly one hit means that it was added,
    // and not twice.
    auto const placed = mPopup->findComponents([&](auto const& c) { return c == mPopup->getMoreButton(); });
    EXPECT_EQ(placed.size(), 1u);
    EXPECT_TRUE(mPopup->getMoreButton()->isVisible());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Warm*", "Cool"}));

    // One palette leaves nothing to choose from, so it is treated like none: the button is hidden
    // and the menu empty.
    for (auto const& palettes : {cHighlightColorPopup::Palettes{mCool}, cHighlightColorPopup::Palettes{}})
    {
        QRXPropertyStore::setProperty(QRXProperty::kColorPalettes, palettes);
        EXPECT_FALSE(mPopup->getMoreButton()->isVisible());
        EXPECT_TRUE(menuTitles().empty());
    }
    // The loop ended with the empty list, so there is no palette left to take swatches from.
    EXPECT_TRUE(mPopup->getColorSelectionPanel()->getSwatches().empty());
}

TEST_F(HighlightColorPopupTest, PaletteListShowsItsFirstPaletteAndAStrangerShowsNone)
{
    QRXPropertyStore::setProperty(QRXProperty::kCurrentColorPalette, mCool);
    EXPECT_EQ(mPopup->getCurrentPalette(), mCool);
    // Storing a list selects its first palette, even though mCool was current and is in the list
    // too.
    QRXPropertyStore::setProperty(QRXProperty::kColorPalettes, cHighlightColorPopup::Palettes{mWarm, mCool});
    EXPECT_EQ(mPopup->getCurrentPalette(), mWarm);
    // A palette outside the list is not shown in its own right: the popup falls back to no palette
    // and no swatches.
    QRXPropertyStore::setProperty(QRXProperty::kCurrentColorPalette, makePalette("Other", {kRed}));
    EXPECT_EQ(mPopup->getCurrentPalette(), nullptr);
    EXPECT_TRUE(mPopup->getColorSelectionPanel()->getSwatches().empty());
}

TEST_F(HighlightColorPopupTest, MarksFollowTheHighlightColour)
{
    struct sRow
    {
        Color color;
        std::vector<bool> swatches;
        bool defaultOn;
    };
    // The rows cover an opaque palette colour, the default, a translucent red and black. Red with
    // alpha 128 marks neither the red swatch nor the default button, so alpha takes part in the
    // match.
    for (sRow const& row :
         {sRow{kRed, {true, false, false}, false}, sRow{Color::kClear, {false, false, false}, true},
          sRow{{255, 0, 0, 128}, {false, false, false}, false}, sRow{kBlack, {false, false, true}, false}})
    {
        QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, row.color);
        EXPECT_EQ(swatchStates(), row.swatches);
        EXPECT_EQ(mPopup->getDefaultButton()->toggleState(), row.defaultOn);
    }
}

// Adding the popup to a container initialises it again; once gone, it hears
// nothing more.
TEST_F(HighlightColorPopupTest, ASecondInitialisationBuildsNothingAndAGonePopupHearsNothing)
{
    // Kept for comparison: a second build would put a different panel in its place.
    auto const panel = mPopup->getColorSelectionPanel();
    mPopup->initialize();
    EXPECT_EQ(mPopup->getColorSelectionPanel(), panel);
    mPopup.reset();
    QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, kRed);
    QRXPropertyStore::setProperty(QRXProperty::kColorPalettes, cHighlightColorPopup::Palettes{mCool});
}

TEST_F(HighlightColorPopupTest, SwatchSetsTheColourOpaqueAndCloses)
{
    mPopup->setVisible(true);
    // Index 1 of the warm palette is (255, 128, 0); the highlight is stored with alpha 255.
    swatch(1)->toggle(false);
    EXPECT_EQ(highlight(), (Color{255, 128, 0, 255}));
    EXPECT_EQ(mHighlightWrites, 1);
    EXPECT_FALSE(mPopup->isVisible());
    // The same colour again is not written again.
    mPopup->setHighlightColor({255, 128, 0, 255});
    EXPECT_EQ(mHighlightWrites, 1);
}

// The default colour's (0, 0, 0) must not choose the black swatch; afterwards
// the black swatch (the panel's last colour) can still be chosen.
TEST_F(HighlightColorPopupTest, DefaultButtonKeepsTheDefaultWithABlackSwatch)
{
    // Black is picked first so that the panel's own last colour is (0, 0, 0) when the default
    // button is used.
    swatch(2)->toggle(false);
    EXPECT_EQ(highlight(), kBlack);
    mPopup->setVisible(true);
    mPopup->getDefaultButton()->toggle(false);
    EXPECT_EQ(highlight(), Color::kClear);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(swatchStates(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(mPopup->getDefaultButton()->toggleState());

    // The panel is silent about a colour it already holds, so this pick reaches the highlight only
    // because choosing the default did not leave black as its current colour.
    swatch(2)->toggle(false);
    EXPECT_EQ(highlight(), kBlack);
    EXPECT_FALSE(mPopup->getDefaultButton()->toggleState());
}

TEST_F(HighlightColorPopupTest, MenuChangesThePaletteShownOnly)
{
    // Blue is in the cool palette only, so nothing is marked while the warm one is shown.
    QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, kBlue);
    mPopup->setVisible(true);
    ASSERT_TRUE(mPopup->isVisible());
    EXPECT_EQ(swatchStates(), (std::vector<bool>{false, false, false}));
    auto const cool =
        std::dynamic_pointer_cast<zopUI::cMenuItem>(mPopup->getMoreMenu()->menuComponents().at(1));
    // Toggling the entry is what a choice in the menu does. Blue is the first colour of the cool
    // palette, so its swatch is marked as soon as that palette appears.
    cool->setToggled(true);
    EXPECT_EQ(mPopup->getCurrentPalette(), mCool);
    EXPECT_EQ(swatchStates(), (std::vector<bool>{true, false}));
    EXPECT_EQ(highlight(), kBlue);
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"Warm", "Cool*"}));
}

TEST_F(HighlightColorPopupTest, ResetWithoutADatasetOnlyCloses)
{
    mPopup->setVisible(true);
    mPopup->getResetButton()->actionEvent.fire();
    EXPECT_FALSE(mPopup->isVisible());
    // The highlight colour is not written at all, not even with the value it already has.
    EXPECT_EQ(mHighlightWrites, 0);
}

} // namespace
