/*
 * Compares two ways of filling a table layout that must end in the same geometry: a layout after
 * every added cell, and a single one after a bulk addition. The helpers build two equal tables,
 * feed both the same list of cells and compare child bounds and sizes, so the cases need no
 * expected coordinates. Each case shapes its cells so that a late one disturbs rows or columns
 * already placed. The last test uses fixed numbers instead and alters the gap, the bounds and a
 * cell between additions.
 */
#include "UITestSupport.h"
#include "ui/cTableLayoutManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
struct sCell
{
    Size preferred;
    Size minimum;
    cTableLayoutComponentLocator locator;
    bool visible = true;
};

// Keeps the manager under its own type next to the panel that uses it, because cells are added
// through the manager and bounds are read through the panel.
struct sTable
{
    std::shared_ptr<cTableLayoutManager> manager;
    std::shared_ptr<cPanel> panel;
};

sTable makeTable(int gap, bool layoutInvisible)
{
    sTable table{std::make_shared<cTableLayoutManager>(gap), nullptr};
    table.manager->addColumn(100);
    table.manager->addColumns(2);
    table.manager->setLayoutInvisibleComponents(layoutInvisible);
    table.panel = uitest::makePanel(table.manager);
    // The bounds are set before any cell arrives, so every single addition is laid out in the
    // final area and can be compared with the bulk result.
    table.panel->setBounds({0, 0, 400, 3000});
    return table;
}

void add(sTable const& table, sCell const& cell)
{
    auto leaf = uitest::makeLeaf(cell.preferred, cell.minimum);
    // Visibility is settled before the cell is added, since the addition itself may cause the
    // layout that has to leave it out.
    leaf->setVisible(cell.visible);
    table.manager->addComponent(leaf, cell.locator);
}

// The cells added one at a time give what the same cells give when laid out
// once at the end of a bulk addition: every child's bounds and the sizes.
void expectSameAsOneLayout(char const* name, std::vector<sCell> const& cells, int gap = 2,
                           bool layoutInvisible = true)
{
    sTable const single = makeTable(gap, layoutInvisible);
    for (sCell const& cell : cells)
        add(single, cell);
    sTable const bulk = makeTable(gap, layoutInvisible);
    {
        // The inner block ends the bulk addition before anything is compared; the one layout of
        // this table happens when the scope closes.
        cBulkAddition const scope(*bulk.panel);
        for (sCell const& cell : cells)
            add(bulk, cell);
    }
    auto const& children = single.panel->getComponents();
    // Must stop the check on a mismatch, as the loop below indexes both child lists with one
    // counter.
    ASSERT_EQ(children.size(), bulk.panel->getComponents().size()) << name;
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->getBounds(), bulk.panel->getComponents()[i]->getBounds())
            << name << ", cell " << i;
    EXPECT_EQ(single.panel->getPreferredSize(), bulk.panel->getPreferredSize()) << name;
    EXPECT_EQ(single.manager->getMinimumSize(), bulk.manager->getMinimumSize()) << name;
    EXPECT_EQ(single.manager->getMaximumSize(), bulk.manager->getMaximumSize()) << name;
}

// Rows of three cells of the heights given.
std::vector<sCell> rows(int count, std::function<sCell(int)> const& cell)
{
    std::vector<sCell> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(cell(i));
    return cells;
}
} // namespace

TEST(TableLayoutAppend, CellsAddedOneAtATimeAreLaidOutAsByOneLayout)
{
    using Locator = cTableLayoutComponentLocator;
    expectSameAsOneLayout("rows of cells",
                          rows(60,
                               [](int i) {
                                   // Row 0 gets heights 10, 11 and 12, so each new cell makes the
                                   // row taller; row 1 starts with its tallest, 13.
                                   return sCell{{30, 10 + i % 4}, {20, 5}, Locator(i % 3, i / 3)};
                               }));
    expectSameAsOneLayout("cells spanning columns, rows ending early",
                          rows(40,
                               [](int i) {
                                   return sCell{{30, 12}, {}, Locator(i % 2, i / 2, i % 2 == 0 ? 2 : 1)};
                               }));
    expectSameAsOneLayout("a wider cell widens its automatic column",
                          rows(30,
                               [](int i) {
                                   // The minimum width grows by 3 with each cell, up to 87, so
                                   // later rows keep widening columns that earlier rows already
                                   // use.
                                   return sCell{{30, 12}, {i * 3, 4}, Locator(i % 3, i / 3)};
                               }));
    expectSameAsOneLayout("a row that wants no height shares what is left",
                          rows(20,
                               [](int i) {
                                   // Row 12 stretches into the free height of the panel and has to
                                   // give some back for each row added below it.
                                   return sCell{{30, i == 12 ? 0 : 12}, {}, Locator(0, i)};
                               }));
    expectSameAsOneLayout("a row left empty",
                          rows(20,
                               [](int i) {
                                   // Cell 9 goes to row 9 and cell 10 to row 11, which leaves row
                                   // 10 without cells.
                                   return sCell{{30, 12}, {}, Locator(0, i < 10 ? i : i + 1)};
                               }));
    expectSameAsOneLayout("a cell put before the cells of its row",
                          rows(20,
                               [](int i) {
                                   // Cell 0 takes column 1 and cell 1 column 0 of the same row, so
                                   // the order of addition runs against the columns.
                                   return sCell{{30 + i, 12}, {}, Locator(i % 2 == 0 ? 1 : 0, i / 2)};
                               }));
    expectSameAsOneLayout("a cell added to an earlier row",
                          rows(20,
                               [](int i) {
                                   // Cells 15 to 19 return to row 0 with heights 25 to 29, above
                                   // its former 12, and push down the rows below.
                                   return sCell{{30, 10 + i}, {}, Locator(i % 3, i < 15 ? i / 3 : 0)};
                               }));
    expectSameAsOneLayout("no gaps",
                          rows(30,
                               [](int i) {
                                   return sCell{{30, 9}, {}, Locator(i % 3, i / 3)};
                               }),
                          0);
    expectSameAsOneLayout("hidden cells left out",
                          rows(30,
                               [](int i) {
                                   return sCell{{30, 9 + i % 2}, {}, Locator(i % 3, i / 3), i % 7 != 3};
                               }),
                          2, false);
}

TEST(TableLayoutAppend, ChangesBetweenAdditionsAreLaidOutWhole)
{
    using Locator = cTableLayoutComponentLocator;
    sTable const table = makeTable(2, true);
    for (int i = 0; i < 6; ++i)
        add(table, {{30, 10}, {}, Locator(0, i)});
    // Both changes fall between additions, so positions worked out with the old gap of 2 must not
    // be reused. With rows of 10 and gaps of 7 the rows lie 17 apart, which puts row 6 at 102.
    table.manager->setGap(7);
    table.panel->setBounds({0, 0, 300, 2000});
    add(table, {{30, 10}, {}, Locator(0, 6)});
    auto const& children = table.panel->getComponents();
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i]->getBounds().y, int(i) * 17) << "cell " << i;
    EXPECT_EQ(table.panel->getPreferredSize().height, 7 * 10 + 6 * 7);

    // A cell that grows moves the rows below it, also for rows added after.
    children[2]->setPreferredSize({30, 30});
    // Row 2 is now 20 taller, so row 3 moves from 51 to 71 and the new row 7 lands at 139 instead
    // of 119.
    add(table, {{30, 10}, {}, Locator(0, 7)});
    EXPECT_EQ(children[3]->getBounds().y, 3 * 17 + 20);
    EXPECT_EQ(children[7]->getBounds().y, 7 * 17 + 20);
}
