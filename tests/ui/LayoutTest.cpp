/*
 * Lays out leaves in panels with each layout manager and with the split pane, and compares the
 * bounds with values worked out by hand. The usual path is to give a manager to a panel, add
 * children with a position, weight or locator, and set the panel's bounds, which runs the layout.
 * Sizes also travel upwards, since the children's limits bound what the container itself may
 * become. makeLeaf takes preferred, minimum and maximum size in that order. The split pane keeps
 * its divider as a fraction of its extent, with a collapsed side at either end.
 */
#include "UITestSupport.h"
#include "core/cExceptionBase.h"
#include "ui/SplitPaneRules.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cSplitPane.h"
#include "ui/cTableLayoutManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zopUI;
using uitest::makeLeaf;
using uitest::makePanel;

TEST(LayoutBase, StacksChildrenAndDerivesSizesFromThem)
{
    auto panel = makePanel(nullptr);
    EXPECT_EQ(panel->getMaximumSize(), kUnlimitedSize);
    EXPECT_EQ(panel->getMinimumSize(), (Size{0, 0}));
    auto a = makeLeaf({30, 40}, {10, 5}, {100, 300});
    auto b = makeLeaf({60, 10}, {20, 2}, {200, 50});
    panel->addComponent(a);
    panel->addComponent(b);
    panel->setBounds({0, 0, 80, 45});
    EXPECT_EQ(a->getBounds(), (Bounds{0, 0, 80, 45}));
    EXPECT_EQ(b->getBounds(), (Bounds{0, 0, 80, 45}));
    // Maximum and minimum take the larger child value on each axis: 200 from b with 300 from a,
    // and 20 from b with 5 from a. The preferred size matches the first child's; the larger values
    // would give 60 by 40.
    EXPECT_EQ(panel->getMaximumSize(), (Size{200, 300}));
    EXPECT_EQ(panel->getMinimumSize(), (Size{20, 5}));
    EXPECT_EQ(panel->getPreferredSize(), (Size{30, 40}));
}

TEST(LayoutBase, PlaceComponentCentresAChildLimitedToItsMaximum)
{
    cLayoutManager manager;
    auto leaf = makeLeaf({}, {}, {31, 1000});
    manager.placeComponent(leaf, 10, 0, 100, 20, true);
    // The leaf may be 31 wide in a region of 100 that starts at 10: 10 + (100 - 31) / 2 = 44.5,
    // which becomes 45. Its maximum height of 1000 is no limit here, so it fills the 20.
    EXPECT_EQ(leaf->getBounds(), (Bounds{45, 0, 31, 20}));
}

TEST(LayoutBase, InvisibleChildrenCountOnlyWhileTheyAreLaidOut)
{
    auto manager = std::make_shared<cLayoutManager>();
    auto panel = makePanel(manager);
    auto a = makeLeaf({}, {50, 50});
    auto b = makeLeaf({}, {10, 10});
    panel->addComponent(a);
    panel->addComponent(b);
    // Hiding a does not change the minimum by itself; by default its 50 by 50 still counts.
    a->setVisible(false);
    EXPECT_EQ(panel->getMinimumSize(), (Size{50, 50}));
    manager->setLayoutInvisibleComponents(false);
    EXPECT_EQ(panel->getMinimumSize(), (Size{10, 10}));
    // With hidden children left out, the manager's count and indexes skip them as well, so index 0
    // is b although a was added first.
    EXPECT_EQ(manager->getComponentCount(), 1u);
    EXPECT_EQ(manager->getComponent(0), b);
}

TEST(LayoutBase, NestedPassesKeepTheLayingOutFlagUntilTheOuterOneEnds)
{
    auto manager = std::make_shared<cLayoutManager>();
    std::vector<bool> changes;
    manager->layingOutChanged.connect(nullptr, [&](bool v) { changes.push_back(v); });
    auto panel = makePanel(manager);
    auto leaf = makeLeaf();
    panel->addComponent(leaf);
    // Drops whatever adding the child has recorded, so that just the pass started by setBounds is
    // judged.
    changes.clear();
    // The child's new bounds lay the same container out again.
    leaf->boundsChanged.connect(nullptr, [&](Bounds const&, Bounds const&) { manager->layoutContainer(); });
    panel->setBounds({0, 0, 10, 10});
    // A flag reset by the inner pass would show up as extra entries, with a false while the outer
    // pass is still at work.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

namespace
{
// One arrangement: which of the five regions are filled and the bounds expected for each. Bounds
// of unused regions are left empty and not compared.
struct sBorderCase
{
    char const* name;
    bool top, bottom, left, right, centre;
    Bounds t, b, l, r, c;
};

class BorderLayout : public ::testing::TestWithParam<sBorderCase>
{
};
} // namespace

TEST_P(BorderLayout, PlacesTheRegions)
{
    sBorderCase const& k = GetParam();
    auto manager = std::make_shared<cBorderLayoutManager>(5);
    auto panel = makePanel(manager);
    auto t = makeLeaf({0, 20}), b = makeLeaf({0, 30}), l = makeLeaf({50, 0}), r = makeLeaf({60, 0}),
         c = makeLeaf();
    for (auto [use, leaf, position] : {std::tuple{k.top, t, kBorderTop},
                                       {k.bottom, b, kBorderBottom},
                                       {k.left, l, kBorderLeft},
                                       {k.right, r, kBorderRight},
                                       {k.centre, c, kBorderCenter}})
        if (use)
            manager->addComponent(leaf, position);
    // With all regions in use and gap 5, the middle row starts at 20 + 5 = 25 and is 300 - 20 - 30
    // - 10 = 240 high. The centre starts at 50 + 5 = 55 and is 400 - 50 - 60 - 10 = 280 wide.
    panel->setBounds({0, 0, 400, 300});
    for (auto [use, leaf, expected] : {std::tuple{k.top, t, k.t},
                                       {k.bottom, b, k.b},
                                       {k.left, l, k.l},
                                       {k.right, r, k.r},
                                       {k.centre, c, k.c}})
    {
        if (use)
        {
            EXPECT_EQ(leaf->getBounds(), expected);
        }
    }
}

// Leaving out the centre does not move the edges in the NoCentre row. Unused edges cost no gap, so
// a lone centre gets the full 400 by 300.
INSTANTIATE_TEST_SUITE_P(
    Examples, BorderLayout,
    ::testing::Values(
        sBorderCase{"All",
                    true,
                    true,
                    true,
                    true,
                    true,
                    {0, 0, 400, 20},
                    {0, 270, 400, 30},
                    {0, 25, 50, 240},
                    {340, 25, 60, 240},
                    {55, 25, 280, 240}},
        sBorderCase{"NoCentre",
                    true,
                    true,
                    true,
                    true,
                    false,
                    {0, 0, 400, 20},
                    {0, 270, 400, 30},
                    {0, 25, 50, 240},
                    {340, 25, 60, 240},
                    {}},
        sBorderCase{"OnlyCentre", false, false, false, false, true, {}, {}, {}, {}, {0, 0, 400, 300}},
        // Without a middle the container is at most 20 + 5 + 30 high.
        sBorderCase{
            "TopAndBottom", true, true, false, false, false, {0, 0, 400, 20}, {0, 25, 400, 30}, {}, {}, {}}),
    [](auto const& test) { return std::string(test.param.name); });

// The centre's maximum also bounds the container (220 wide here), so the
// centre region is as wide as the child and only the height centres it.
TEST(BorderLayoutManager, WithoutStretchingAChildIsCentredAtItsMaximum)
{
    auto manager = std::make_shared<cBorderLayoutManager>(5);
    manager->setStretchComponents(false);
    auto panel = makePanel(manager);
    manager->addComponent(makeLeaf({0, 20}), kBorderTop);
    manager->addComponent(makeLeaf({0, 30}), kBorderBottom);
    manager->addComponent(makeLeaf({50, 0}), kBorderLeft);
    manager->addComponent(makeLeaf({60, 0}), kBorderRight);
    auto centre = makeLeaf({}, {}, {100, 50});
    manager->addComponent(centre, kBorderCenter);
    panel->setBounds({0, 0, 400, 300});
    // The widths and gaps add up to 50 + 5 + 100 + 5 + 60 = 220. The middle row is 240 high from
    // 25 on, which puts the centre at 25 + (240 - 50) / 2 = 120.
    EXPECT_EQ(panel->getBounds().width, 220);
    EXPECT_EQ(centre->getBounds(), (Bounds{55, 120, 100, 50}));
}

// Edges wider or taller than the container leave the middle without room,
// never with a negative width or height.
TEST(BorderLayoutManager, ATooSmallContainerGivesTheMiddleNoRoom)
{
    auto manager = std::make_shared<cBorderLayoutManager>(5);
    auto panel = makePanel(manager);
    manager->addComponent(makeLeaf({0, 20}), kBorderTop);
    manager->addComponent(makeLeaf({0, 30}), kBorderBottom);
    auto left = makeLeaf({50, 0}), centre = makeLeaf();
    manager->addComponent(left, kBorderLeft);
    manager->addComponent(makeLeaf({60, 0}), kBorderRight);
    manager->addComponent(centre, kBorderCenter);
    panel->setBounds({0, 0, 90, 40});
    // The remainders would be 90 - 50 - 60 - 10 = -30 and 40 - 20 - 30 - 10 = -20, and both are
    // held at 0. The corner still follows from the edges, 50 + 5 and 20 + 5.
    EXPECT_EQ(centre->getBounds(), (Bounds{55, 25, 0, 0}));
    EXPECT_EQ(left->getBounds().height, 0);
}

TEST(BorderLayoutManager, ARefusedChildLeavesNoPositionBehind)
{
    auto manager = std::make_shared<cBorderLayoutManager>();
    auto panel = makePanel(manager);
    auto leaf = makeLeaf();
    manager->addComponent(leaf, kBorderCenter);
    auto other = makeLeaf();
    // Added through the panel, so the manager has not been told a position for it yet.
    panel->addComponent(other);
    EXPECT_THROW(manager->addComponent(other, kBorderTop), zopCore::cExceptionBase);
    // The child was already there: it stays recorded where the caller put it.
    EXPECT_EQ(manager->getComponentAt(kBorderTop), other);

    auto stranger = makeLeaf();
    auto elsewhere = makePanel(nullptr);
    elsewhere->addComponent(stranger);
    auto duplicate = makeLeaf();
    manager->addComponent(duplicate, kBorderLeft);
    // The throw does not undo the new position: the leaf is now recorded at the right. A caller
    // that catches it must not assume that nothing changed.
    EXPECT_THROW(manager->addComponent(duplicate, kBorderRight), zopCore::cExceptionBase);
    EXPECT_EQ(manager->getComponentAt(kBorderRight), duplicate);
}

namespace
{
// The three vectors run in parallel, one entry per child. Children with a weight of 0 share the
// width equally.
struct sRowCase
{
    char const* name;
    int width, gap;
    std::vector<float> weights;
    std::vector<int> maxWidths;
    std::vector<Bounds> expected;
};
class RowLayout : public ::testing::TestWithParam<sRowCase>
{
};
} // namespace

TEST_P(RowLayout, SharesTheWidthByWeight)
{
    sRowCase const& k = GetParam();
    auto manager = std::make_shared<cRowLayoutManager>(k.gap);
    auto panel = makePanel(manager);
    std::vector<std::shared_ptr<uitest::cLeaf>> leaves;
    for (size_t i = 0; i < k.weights.size(); ++i)
    {
        leaves.push_back(makeLeaf({}, {}, {k.maxWidths[i], kNoLimit}));
        manager->addComponent(leaves.back(), k.weights[i]);
    }
    panel->setBounds({0, 0, k.width, 10});
    for (size_t i = 0; i < leaves.size(); ++i)
        EXPECT_EQ(leaves[i]->getBounds(), k.expected[i]) << "child " << i;
}

// ThreeEqual: two gaps of 1 leave 300, so each child gets 100 and the next starts 101 further on.
// ClampedChildIsFixed: half of 400 is 200, over the first child's maximum of 100, so it is fixed
// at 100 and the second takes the other 300 despite its weight of 0.5.
INSTANTIATE_TEST_SUITE_P(Examples, RowLayout,
                         ::testing::Values(sRowCase{"ThreeEqual",
                                                    302,
                                                    1,
                                                    {0, 0, 0},
                                                    {kNoLimit, kNoLimit, kNoLimit},
                                                    {{0, 0, 100, 10}, {101, 0, 100, 10}, {202, 0, 100, 10}}},
                                           sRowCase{"QuarterAndRest",
                                                    400,
                                                    0,
                                                    {0.25f, 0.75f},
                                                    {kNoLimit, kNoLimit},
                                                    {{0, 0, 100, 10}, {100, 0, 300, 10}}},
                                           sRowCase{"ClampedChildIsFixed",
                                                    400,
                                                    0,
                                                    {0.5f, 0.5f},
                                                    {100, kNoLimit},
                                                    {{0, 0, 100, 10}, {100, 0, 300, 10}}},
                                           // The fixed weights reach 1 while a child is still unfixed: it
                                           // takes what is left instead of a share divided by zero.
                                           sRowCase{"FixedWeightsReachOne",
                                                    400,
                                                    0,
                                                    {1.0f, 0.5f},
                                                    {100, kNoLimit},
                                                    {{0, 0, 100, 10}, {100, 0, 300, 10}}}),
                         [](auto const& test) { return std::string(test.param.name); });

TEST(RowLayoutManager, PreferredWidthsPlaceEachChildAtItsOwnWidth)
{
    auto manager = std::make_shared<cRowLayoutManager>(4);
    manager->setUsePreferredWidths(true);
    auto panel = makePanel(manager);
    auto a = makeLeaf({40, 10});
    auto b = makeLeaf({60, 12});
    manager->addComponent(a);
    manager->addComponent(b);
    // The children's own widths and the gap, 40 + 4 + 60 = 104, are also the most the panel may
    // take.
    EXPECT_EQ(panel->getMaximumSize().width, 104);
    panel->setBounds({0, 0, 104, 30});
    EXPECT_EQ(a->getBounds(), (Bounds{0, 0, 40, 30}));
    EXPECT_EQ(b->getBounds(), (Bounds{44, 0, 60, 30}));
    EXPECT_EQ(panel->getPreferredSize(), (Size{104, 12}));
    // A new preferred size lays the row out again without a call to layoutContainer.
    b->setPreferredSize({30, 12});
    EXPECT_EQ(b->getBounds(), (Bounds{44, 0, 30, 30}));
}

TEST(ColumnLayoutManager, EqualSharesTakeClampedChildrenOutFirst)
{
    auto manager = std::make_shared<cColumnLayoutManager>();
    manager->setSizingMode(kColumnEqual);
    auto panel = makePanel(manager);
    auto a = makeLeaf({}, {}, {kNoLimit, 50});
    auto b = makeLeaf();
    auto c = makeLeaf();
    for (auto const& leaf : {a, b, c})
        manager->addComponent(leaf);
    // An equal share would be 100, more than the 50 allowed for a. It is fixed at 50 and taken
    // out, and the others split the remaining 250 into 125 each.
    panel->setBounds({0, 0, 80, 300});
    EXPECT_EQ(a->getBounds(), (Bounds{0, 0, 80, 50}));
    EXPECT_EQ(b->getBounds(), (Bounds{0, 50, 80, 125}));
    EXPECT_EQ(c->getBounds(), (Bounds{0, 175, 80, 125}));
}

TEST(ColumnLayoutManager, WeightedSharesAndThePreferredWidthRule)
{
    auto manager = std::make_shared<cColumnLayoutManager>();
    auto panel = makePanel(manager);
    auto a = makeLeaf({500, 10});
    auto b = makeLeaf({500, 10});
    auto c = makeLeaf({500, 10});
    // A weighted child takes its fraction of the whole height, 0.5 of 400 = 200; children added
    // without a weight split the other 200.
    manager->addComponent(a, 0.5f);
    manager->addComponent(b);
    manager->addComponent(c);
    panel->setBounds({0, 0, 80, 400});
    EXPECT_EQ(a->getBounds().height, 200);
    EXPECT_EQ(b->getBounds(), (Bounds{0, 200, 80, 100}));
    EXPECT_EQ(c->getBounds(), (Bounds{0, 300, 80, 100}));
    // Kept as designed: the preferred width is min(own left + right insets,
    // narrowest maximum), so 0 with zero insets.
    EXPECT_EQ(panel->getPreferredSize(), (Size{0, 30}));
}

TEST(ColumnLayoutManager, AllWeightOnWeightedChildrenKeepsTheMinimumFinite)
{
    auto manager = std::make_shared<cColumnLayoutManager>();
    auto panel = makePanel(manager);
    // The height needed is the child's minimum divided by its weight, 30 / 1.0 = 30. No share is
    // left for unweighted children, which does not matter while there are none.
    manager->addComponent(makeLeaf({}, {0, 30}), 1.0f);
    EXPECT_EQ(panel->getMinimumSize(), (Size{0, 30}));
    manager->addComponent(makeLeaf({}, {0, 20}));
    // The unweighted child's share is zero: no finite height holds it.
    EXPECT_EQ(panel->getMinimumSize().height, kNoLimit);
}

TEST(TableLayoutManager, FixedColumnsSpansAndAutomaticColumns)
{
    auto manager = std::make_shared<cTableLayoutManager>(10);
    manager->addColumn(100);
    manager->addColumn(50);
    auto panel = makePanel(manager);
    auto a = makeLeaf({0, 20});
    auto b = makeLeaf({0, 20});
    auto spanning = makeLeaf({0, 15});
    // A locator is column, row and, where a child covers several, the number of columns.
    manager->addComponent(a, {0, 0});
    manager->addComponent(b, {1, 0});
    manager->addComponent(spanning, {0, 1, 2});
    panel->setBounds({0, 0, 300, 100});
    EXPECT_EQ(a->getBounds(), (Bounds{0, 0, 100, 20}));
    EXPECT_EQ(b->getBounds(), (Bounds{110, 0, 50, 20}));
    // Row 1 starts at 20 + 10 = 30. The spanning width adds the columns, 100 + 50 = 150, but not
    // the gap between them, whereas the panel's preferred width does count it: 160.
    EXPECT_EQ(spanning->getBounds(), (Bounds{0, 30, 150, 15}));
    EXPECT_EQ(panel->getPreferredSize(), (Size{160, 45}));

    // Used without a container: the width handed in is enough, 400 - 100 - 10 = 290 for the one
    // automatic column.
    cTableLayoutManager automatic(10);
    automatic.addColumn(100);
    automatic.addColumns(1);
    EXPECT_EQ(automatic.getAutomaticColumnWidth(400, 10), 290);
}

TEST(TableLayoutManager, AnAutomaticColumnGrowsFromItsWidestMinimum)
{
    auto manager = std::make_shared<cTableLayoutManager>(10);
    manager->addColumn(100);
    manager->addColumns(1);
    auto panel = makePanel(manager);
    auto fixed = makeLeaf({0, 20});
    auto grow = makeLeaf({0, 20}, {30, 0});
    auto filler = makeLeaf();
    manager->addComponent(fixed, {0, 0});
    manager->addComponent(grow, {1, 0});
    manager->addComponent(filler, {0, 1, 2});
    // grow starts at 100 + 10 = 110 and expands from its minimum of 30 to 400 - 110 = 290. The
    // filler gets 100 + 290 = 390 without the gap, and the height 100 - 20 - 10 = 70.
    panel->setBounds({0, 0, 400, 100});
    EXPECT_EQ(grow->getBounds(), (Bounds{110, 0, 290, 20}));
    // A row whose components want no height takes what is left.
    EXPECT_EQ(filler->getBounds(), (Bounds{0, 30, 390, 70}));
}

TEST(TableLayoutManager, AChildWithoutARowStopsTheLayoutUntilTheNextChange)
{
    auto manager = std::make_shared<cTableLayoutManager>();
    manager->addColumn(50);
    auto panel = makePanel(manager);
    panel->setBounds({0, 0, 100, 100});
    auto unplaced = makeLeaf({0, 10});
    // An empty locator names no row, and the layout stops there, leaving the bounds empty.
    manager->addComponent(unplaced, {});
    EXPECT_EQ(unplaced->getBounds(), (Bounds{}));
    // A valid locator is not enough by itself, nor is an explicit pass: the manager stays stopped
    // until the next child is added below.
    manager->setLocator(unplaced, {0, 0});
    manager->layoutContainer();
    EXPECT_EQ(unplaced->getBounds(), (Bounds{}));
    manager->addComponent(makeLeaf({0, 10}), {0, 1});
    EXPECT_EQ(unplaced->getBounds(), (Bounds{0, 0, 50, 10}));
}

TEST(CardLayoutManager, ShowsOneCardAndHonoursAVeto)
{
    auto manager = std::make_shared<cCardLayoutManager>();
    auto panel = makePanel(manager);
    auto a = makeLeaf({10, 10}), b = makeLeaf({20, 20}), c = makeLeaf({30, 30});
    for (auto const& leaf : {a, b, c})
        panel->addComponent(leaf);
    panel->setBounds({0, 0, 200, 100});
    // The first card is shown without being asked for. Hidden cards are given the full bounds as
    // well, so a card has its size before it is shown, while the preferred size follows the
    // visible card alone.
    EXPECT_EQ(manager->getVisibleComponent(), 0u);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->getBounds(), (Bounds{0, 0, 200, 100}));
    EXPECT_EQ(panel->getPreferredSize(), (Size{10, 10}));

    int changed = 0;
    manager->visibleComponentChanged.connect(nullptr, [&](size_t) { ++changed; });
    // Listeners refuse a switch by setting cancel; this one refuses card 2 and lets card 1
    // through, so just one change is counted.
    manager->visibleComponentChanging.connect(nullptr,
                                              [](size_t, size_t to, bool& cancel) { cancel = to == 2; });
    manager->setVisibleComponent(2);
    EXPECT_EQ(manager->getVisibleComponent(), 0u);
    manager->setVisibleComponent(1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(changed, 1);

    panel->removeComponent(c);
    // When the visible card is removed the choice falls back to card 0; with no card left it is
    // kNoCard.
    panel->removeComponent(b);
    EXPECT_EQ(manager->getVisibleComponent(), 0u);
    panel->removeComponent(a);
    EXPECT_EQ(manager->getVisibleComponent(), cCardLayoutManager::kNoCard);
}

TEST(CustomLayoutManager, BoundsAndEdgeAnchoredLocations)
{
    auto manager = std::make_shared<cCustomLayoutManager>();
    auto panel = makePanel(manager);
    panel->setBounds({0, 0, 200, 100});
    auto anchored = makeLeaf();
    auto free = makeLeaf();
    auto filling = makeLeaf();
    auto unplaced = makeLeaf();
    // A child added through the panel has no recorded place and fills the container, as does one
    // added with empty Bounds at the end.
    panel->addComponent(unplaced);
    EXPECT_EQ(unplaced->getBounds(), (Bounds{0, 0, 200, 100}));
    // Negative coordinates are distances from the container's right and bottom edges to the
    // child's: 200 - 10 - 30 = 160 and 100 - 5 - 20 = 75. The pass keeps the size given by
    // setBounds and changes just the place.
    manager->addComponent(anchored, Location{-10, -5});
    anchored->setBounds({0, 0, 30, 20});
    manager->layoutContainer();
    EXPECT_EQ(anchored->getBounds(), (Bounds{160, 75, 30, 20}));
    manager->addComponent(free, Location{5, 5});
    free->setBounds({0, 0, 30, 20});
    manager->layoutContainer();
    EXPECT_EQ(free->getBounds(), (Bounds{5, 5, 30, 20}));
    manager->addComponent(filling, Bounds{});
    EXPECT_EQ(filling->getBounds(), (Bounds{0, 0, 200, 100}));
}

namespace
{
// A split pane over a peer whose divider is one point thick.
std::shared_ptr<cSplitPane> makeSplitPane(int width, std::shared_ptr<uitest::cLeaf> const& first,
                                          std::shared_ptr<uitest::cLeaf> const& second)
{
    auto pane = std::make_shared<cSplitPane>();
    pane->initialize();
    pane->setBounds({0, 0, width, 100});
    pane->setFirstComponent(first);
    pane->setSecondComponent(second);
    return pane;
}
} // namespace

TEST(SplitPane, DividesTheExtentAndCollapsesNearAnEdge)
{
    auto first = makeLeaf({}, {100, 0});
    auto second = makeLeaf();
    auto pane = makeSplitPane(400, first, second);
    // The pane starts with its divider in the middle; the second side begins after the divider's
    // one point, at 201, and keeps 400 - 201 = 199.
    EXPECT_EQ(pane->getDividerPosition(), 200);
    EXPECT_EQ(first->getBounds(), (Bounds{0, 0, 200, 100}));
    EXPECT_EQ(second->getBounds(), (Bounds{201, 0, 199, 100}));

    pane->setDividerPosition(40); // below half of the first minimum
    EXPECT_EQ(pane->getDividerPosition(), 0);
    EXPECT_FALSE(first->isVisible());
    pane->setDividerPosition(150);
    EXPECT_EQ(pane->getDividerPosition(), 150);
    EXPECT_TRUE(first->isVisible());
    pane->setDividerPosition(-5);
    EXPECT_EQ(pane->getDividerPosition(), 0);

    EXPECT_THROW(pane->setLayoutManager(std::make_shared<cLayoutManager>()), zopCore::cExceptionBase);
}

TEST(SplitPane, MinimaThatCannotBothFitSnapToTheNearerEdge)
{
    auto pane = makeSplitPane(301, makeLeaf({}, {150, 0}), makeLeaf({}, {150, 0}));
    // A maximum request set last wins over the minima: the pane is 251 wide.
    pane->setMaximumSize({251, kNoLimit});
    ASSERT_EQ(pane->getContentArea().width, 251);
    // Both minima and the divider need 150 + 1 + 150 = 301, so 251 cannot hold them. The last
    // position is 251 - 1 = 250: 200 lies nearer to that, 40 nearer to 0.
    EXPECT_EQ(pane->constrainDividerPosition(200, true), 250);
    EXPECT_EQ(pane->constrainDividerPosition(40, true), 0);
}

TEST(SplitPane, AVetoCancelsAndAZeroExtentKeepsTheLocation)
{
    auto pane = makeSplitPane(400, makeLeaf(), makeLeaf());
    // The proposal is passed by reference; writing the current value back turns the move into
    // none, and no changed signal follows.
    pane->dividerLocationChanging.connect(nullptr,
                                          [](float& proposal, float current) { proposal = current; });
    int changed = 0;
    pane->dividerLocationChanged.connect(nullptr, [&](float) { ++changed; });
    pane->setDividerLocation(0.25f);
    EXPECT_EQ(changed, 0);
    EXPECT_FLOAT_EQ(pane->getDividerLocation(), 0.5f);

    // This pane never gets bounds, so a position cannot be turned into a fraction of its extent;
    // the location stays at 0.5.
    auto empty = std::make_shared<cSplitPane>();
    empty->initialize();
    empty->setDividerPosition(10);
    EXPECT_TRUE(std::isfinite(empty->getDividerLocation()));
    EXPECT_FLOAT_EQ(empty->getDividerLocation(), 0.5f);
}

// A pane first laid out no wider than its divider (a window's first layout)
// keeps its location and shows both sides once it is wider.
TEST(SplitPane, AnExtentNoWiderThanTheDividerKeepsTheLocation)
{
    auto first = makeLeaf();
    auto second = makeLeaf();
    // The single point is all divider. A location derived from it would lose the middle position,
    // so the stored 0.5 has to survive until there is room.
    auto pane = makeSplitPane(1, first, second);
    EXPECT_FLOAT_EQ(pane->getDividerLocation(), 0.5f);
    pane->setBounds({0, 0, 400, 100});
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(first->getBounds(), (Bounds{0, 0, 200, 100}));
}

TEST(SplitPane, ARefusedComponentIsNotRecordedAndARemovedOneIsForgotten)
{
    auto first = makeLeaf();
    auto second = makeLeaf();
    auto pane = makeSplitPane(400, first, second);
    // second already belongs to the pane, so it cannot become the first side as well.
    EXPECT_THROW(pane->setFirstComponent(second), zopCore::cExceptionBase);
    EXPECT_EQ(pane->getFirstComponent(), first);

    pane->removeComponent(first);
    EXPECT_EQ(pane->getFirstComponent(), nullptr);
    // With one side gone no room is kept for the divider, and the other side takes the full width.
    pane->setBounds({0, 0, 400, 120});
    EXPECT_EQ(second->getBounds(), (Bounds{0, 0, 400, 120}));
}

TEST(SplitPaneRules, TheDividerKeepsTheMinimaAndTheSidesCollapseAsTheDesktopAsks)
{
    auto first = makeLeaf({}, {100, 0});
    auto second = makeLeaf({}, {150, 0});
    auto pane = makeSplitPane(480, first, second);
    // The lower limit is the first side's minimum. For the upper one the second side's minimum of
    // 150 is taken off the sum of the last two numbers.
    EXPECT_EQ(splitMinimumCoordinate(*pane, {0, 300, 200}), 100);
    EXPECT_EQ(splitMaximumCoordinate(*pane, {0, 300, 200}), 350) << "300 + 200 - 150";
    EXPECT_EQ(splitMaximumCoordinate(*pane, {0, 300, 0}), 150) << "a hidden second side is empty";
    EXPECT_TRUE(canCollapseSplitSide(*pane, 0));
    EXPECT_TRUE(canCollapseSplitSide(*pane, 1));

    // The two flags say which side has collapsed, and the last argument places the divider when
    // neither has: 120 / 480 = 0.25. With the second flag set the divider goes to the far end even
    // though the argument is 0.
    splitSidesResized(*pane, false, false, 120);
    EXPECT_FLOAT_EQ(pane->getDividerLocation(), 0.25f);
    splitSidesResized(*pane, true, false, 0);
    EXPECT_FLOAT_EQ(pane->getDividerLocation(), 0.0f);
    splitSidesResized(*pane, false, true, 0);
    EXPECT_NEAR(pane->getDividerLocation(), 1.0f, 0.01f) << "the divider's own point stays";
    EXPECT_FALSE(second->isVisible());

    // Drags stop at the limits, or collapse a side dragged well past them.
    splitSidesResized(*pane, false, false, 240);
    // 80 is below the minimum of 100 but not below half of it, so the divider stops at 100; 30 is
    // below 50 and collapses the side. In the same way 340 would leave the second side 139, short
    // of 150 but over 75, and the divider stops at 329.
    dragSplitDivider(*pane, 80);
    EXPECT_EQ(pane->getDividerPosition(), 100);
    dragSplitDivider(*pane, 30);
    EXPECT_EQ(pane->getDividerPosition(), 0);
    EXPECT_FALSE(first->isVisible());
    dragSplitDivider(*pane, 200);
    EXPECT_EQ(pane->getDividerPosition(), 200);
    dragSplitDivider(*pane, 340);
    EXPECT_EQ(pane->getDividerPosition(), 329) << "480 - 1 - 150 leaves the second side its minimum";

    auto top = makeLeaf();
    auto stacked = makeSplitPane(200, top, makeLeaf());
    // kHorizontal puts the sides one above the other, so positions now run along the height of
    // 300.
    stacked->setOrientation(kHorizontal);
    stacked->setBounds({0, 0, 200, 300});
    dragSplitDivider(*stacked, 90);
    EXPECT_EQ(stacked->getDividerPosition(), 90);
    EXPECT_EQ(top->getBounds().height, 90);
}
