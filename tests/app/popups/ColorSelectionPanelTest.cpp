/*
 * Checks how the colour panel lays out its swatches, which of them it marks and when it announces
 * a colour. The sPanel fixture builds a panel over a generated palette and records the colours it
 * fires; states() reads the marks back in palette order. The tests then pick swatches, set colours
 * directly, swap palettes or hide and show the panel, and compare marks and events separately,
 * since one can change without the other.
 */
#include "app/popups/cColorSelectionPanel.h"
#include "ui/cTableLayoutManager.h"
#include "ui/cToggleButton.h"
#include "uibase/cColorPalette.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Quoravex::cColorSelectionPanel;
using Byte = unsigned char;
using Color = cColorSelectionPanel::Color;

// Colour i is (10i, 20 + i, 30 + i), so index 2 gives (20, 22, 32). For the small counts used here
// the colours all differ, so a colour identifies one swatch.
std::shared_ptr<zopUI::cColorPalette> makePalette(size_t count, Byte alpha = 255)
{
    auto palette = std::make_shared<zopUI::cColorPalette>("Test");
    std::vector<zopUI::cColorPalette::Color> colors;
    for (size_t i = 0; i < count; ++i)
        colors.push_back({Byte(10 * i), Byte(20 + i), Byte(30 + i), alpha});
    palette->setColors(colors);
    return palette;
}

// The slot keeps a pointer to this object, so a fixture stays where it was made and is not copied.
struct sPanel
{
    explicit sPanel(std::shared_ptr<zopUI::cColorPalette> palette, int columns = 4)
        : panel(std::make_shared<cColorSelectionPanel>(45))
    {
        panel->initialize();
        panel->setSpacing(6);
        panel->setMaxColumns(columns);
        panel->setPalette(std::move(palette));
        // Connected after the palette is set, so events starts with what the test itself causes.
        panel->getColorEvent().connect(this, [this](Color const& color) { events.push_back(color); });
    }

    std::vector<bool> states() const
    {
        std::vector<bool> on;
        for (auto const& swatch : panel->getSwatches())
            on.push_back(swatch->toggleState());
        return on;
    }

    std::shared_ptr<cColorSelectionPanel> panel;
    std::vector<Color> events;
};

// One grid to check: rowLengths holds the number of swatches in each row from the top,
// layoutColumns the columns that count towards the preferred width.
struct sGridCase
{
    size_t colors;
    int columns;
    std::vector<int> rowLengths;
    size_t layoutColumns;
};

class ColorSelectionPanelGrid : public testing::TestWithParam<sGridCase>
{
};

TEST_P(ColorSelectionPanelGrid, PlacesSwatchesInRowsOfTheColumnCount)
{
    sGridCase const& row = GetParam();
    sPanel fixture(makePalette(row.colors), row.columns);
    auto layout = std::dynamic_pointer_cast<zopUI::cTableLayoutManager>(fixture.panel->getLayoutManager());
    ASSERT_TRUE(layout);
    std::vector<int> lengths;
    for (auto const& swatch : fixture.panel->getSwatches())
    {
        auto const cell = layout->getLocator(swatch);
        // A swatch in column 0 opens a new row. The first swatch must be there, because back()
        // needs an entry to count in.
        if (cell.getColumn() == 0)
            lengths.push_back(0);
        ++lengths.back();
        EXPECT_EQ(swatch->getMinimumSize(), zopUI::Size(45, 45));
        EXPECT_EQ(swatch->getMaximumSize(), zopUI::Size(45, 45));
    }
    EXPECT_EQ(lengths, row.rowLengths);
    EXPECT_EQ(fixture.panel->getComponents().size(), row.colors);
    // The grid is as wide as its columns: only as many as there are colours.
    int const columns = int(row.layoutColumns);
    // Ten colours in four columns give 4 * 45 + 3 * 6 = 198, two colours only 2 * 45 + 6 = 96. The
    // max keeps the spacing from going negative with zero columns.
    EXPECT_EQ(fixture.panel->getPreferredSize().width, columns * 45 + std::max(0, columns - 1) * 6);
}

// The last case is the edge: with a maximum of 0 columns each swatch gets a row of its own, and
// the expected width is 0.
INSTANTIATE_TEST_SUITE_P(Rows, ColorSelectionPanelGrid,
                         testing::Values(sGridCase{10, 4, {4, 4, 2}, 4}, sGridCase{10, 3, {3, 3, 3, 1}, 3},
                                         sGridCase{2, 4, {2}, 2}, sGridCase{3, 0, {1, 1, 1}, 0}));

TEST(ColorSelectionPanel, PickingASwatchFiresOnceAndMarksIt)
{
    sPanel fixture(makePalette(5));
    auto const& swatches = fixture.panel->getSwatches();
    swatches[2]->toggle(false);
    ASSERT_EQ(fixture.events.size(), 1u);
    EXPECT_EQ(fixture.events[0], (Color{20, 22, 32}));
    EXPECT_EQ(fixture.panel->getColor(), (Color{20, 22, 32}));
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false, false, true, false, false}));
    // The current colour again: a click leaves the swatch on and fires nothing.
    swatches[2]->toggle(false);
    // Setting the colour the panel already has is as silent as clicking it, so the count stays at
    // 1.
    fixture.panel->setColor({20, 22, 32});
    EXPECT_EQ(fixture.events.size(), 1u);
    swatches[4]->toggle(false);
    EXPECT_EQ(fixture.events.size(), 2u);
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false, false, false, false, true}));
}

TEST(ColorSelectionPanel, ColoursOutsideThePaletteOrNotOpaqueFireNothing)
{
    sPanel fixture(makePalette(3));
    fixture.panel->getSwatches()[1]->toggle(false);
    // The panel takes a colour that no swatch has: getColor() returns it and the earlier mark
    // goes, but the one event is still that of the click before.
    fixture.panel->setColor({1, 2, 3});
    EXPECT_EQ(fixture.panel->getColor(), (Color{1, 2, 3}));
    EXPECT_EQ(fixture.events.size(), 1u);
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false, false, false}));

    // With alpha 128 the clicked swatch is marked, yet no colour is announced.
    sPanel translucent(makePalette(3, 128));
    translucent.panel->getSwatches()[1]->toggle(false);
    EXPECT_TRUE(translucent.events.empty());
    EXPECT_EQ(translucent.states(), (std::vector<bool>{false, true, false}));
}

TEST(ColorSelectionPanel, SwatchesOfAReplacedPalettePickNothing)
{
    sPanel fixture(makePalette(3));
    // A copy of the shared pointer keeps this swatch alive after its palette has been replaced, so
    // it can still be toggled below.
    auto const replaced = fixture.panel->getSwatches()[1];
    // The palette is replaced twice so that connections left over from an earlier build would show
    // as extra events.
    fixture.panel->setPalette(makePalette(2));
    fixture.panel->setPalette(makePalette(3));
    replaced->toggle(false);
    EXPECT_TRUE(fixture.events.empty()) << "a swatch no longer shown is no longer heard";
    fixture.panel->getSwatches()[2]->toggle(false);
    EXPECT_EQ(fixture.events, (std::vector<Color>{{20, 22, 32}})) << "each rebuilt swatch is heard once";
}

TEST(ColorSelectionPanel, BecomingVisibleMarksTheCurrentColourAgain)
{
    sPanel fixture(makePalette(3));
    // This is colour 1 of the palette, so it counts as a pick and fires the one event expected at
    // the end.
    fixture.panel->setColor({10, 21, 31});
    // Clears the marks behind the panel's back while its colour stays set; showing the panel again
    // has to restore the mark without firing.
    fixture.panel->getToggleButtonGroup()->untoggleAll();
    fixture.panel->setVisible(false);
    fixture.panel->setVisible(true);
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(fixture.events.size(), 1u);
    // A new palette rebuilds the grid and marks at once: here no swatch matches.
    fixture.panel->setPalette(makePalette(1));
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false}));
    fixture.panel->setVisible(false);
    fixture.panel->setVisible(true);
    EXPECT_EQ(fixture.states(), (std::vector<bool>{false}));
}

} // namespace
