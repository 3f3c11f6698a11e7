/*
 * Gives two panels the same four children, one panel plainly and one inside nested cBulkAddition
 * scopes, and requires equal bounds and preferred sizes at the end. The template takes the
 * function that adds a child, so rows and tables go through the same checks. Callers pass two
 * equal managers, one for each panel.
 */
#include "UITestSupport.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTableLayoutManager.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
// The bounds the children get when added one by one, and when added inside a
// bulk addition: the same, but only once the scope ends.
template <typename Add>
void expectSameLayoutOnceTheScopeEnds(std::shared_ptr<cLayoutManager> const& plainManager,
                                      std::shared_ptr<cLayoutManager> const& bulkManager, Add add)
{
    auto const plain = uitest::makePanel(plainManager);
    auto const bulk = uitest::makePanel(bulkManager);
    for (auto const& panel : {plain, bulk})
        panel->setBounds({0, 0, 300, 200});
    // The widths run from 30 to 33, so children placed in the wrong order would show in the
    // bounds.
    for (int i = 0; i < 4; ++i)
        add(*plainManager, uitest::makeLeaf({30 + i, 20}), i);
    {
        // Nested on purpose: the children are checked after the inner scope has ended, and only
        // the end of the outer one may lay them out.
        cBulkAddition const outer(*bulk);
        {
            cBulkAddition const inner(*bulk);
            for (int i = 0; i < 4; ++i)
                add(*bulkManager, uitest::makeLeaf({30 + i, 20}), i);
        }
        for (auto const& child : bulk->getComponents())
            EXPECT_EQ(child->getBounds(), Bounds{}) << "laid out inside the scope";
    }
    ASSERT_EQ(bulk->getComponents().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bulk->getComponents()[i]->getBounds(), plain->getComponents()[i]->getBounds()) << i;
    EXPECT_EQ(bulk->getPreferredSize(), plain->getPreferredSize());
    EXPECT_FALSE(bulkManager->isBulkAddition());
}
} // namespace

TEST(BulkAddition, ARowLaysOutOnceWithTheSameResult)
{
    expectSameLayoutOnceTheScopeEnds(
        std::make_shared<cRowLayoutManager>(2), std::make_shared<cRowLayoutManager>(2),
        [](cLayoutManager& manager, auto const& child, int) { manager.getContainer()->addComponent(child); });
}

TEST(BulkAddition, ATableLaysOutOnceWithTheSameResult)
{
    auto const makeTable = []
    {
        auto table = std::make_shared<cTableLayoutManager>(1);
        table->addColumn(100);
        table->addColumns(1);
        return table;
    };
    expectSameLayoutOnceTheScopeEnds(
        makeTable(), makeTable(),
        [](cLayoutManager& manager, auto const& child, int i) {
            // The cast holds because makeTable() built both managers. Children 0 to 3 fill two
            // columns row by row: child 3 goes to {1, 1}.
            static_cast<cTableLayoutManager&>(manager).addComponent(child, {i % 2, i / 2});
        });
}
