#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "core/cExceptionBase.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/cOverlayControlTableListPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;
using Rect = zopMath::Rectangle<int>;
using ItemPtr = cOverlayControlTablePane::ItemPtr;

namespace
{

// Rows whose objects carry keys (their names' numbers plus 1000) and their
// item heights; the order and the heights can change.
class cKeyedRows : public cTableListDataSource
{
public:
    explicit cKeyedRows(std::vector<int> rowIds) : ids(std::move(rowIds)) {}

    zopCore::cString getText(IndexPath const&, size_t) override { return {}; }
    size_t getNumberOfRows() override { return ids.size(); }
    sDataObject getDataObject(IndexPath const& row) override
    {
        int const id = ids.at(row.getIndex(0));
        return {id, keyed ? static_cast<uint64_t>(id + 1000) : 0};
    }
    void remove(size_t row)
    {
        rowsRemoving.fire(IndexPath(row), 1);
        ids.erase(ids.begin() + static_cast<long>(row));
        rowsRemoved.fire(IndexPath(row), 1);
    }

    std::vector<int> ids;
    bool keyed = true;
};

// An item of the payload's height (id × 10 + 20), holding one probe child
// at (5, 5, 20, 10).
class cProbeItem : public cOverlayControlTableItem
{
public:
    cProbeItem() : probe(std::make_shared<cProbeControl>(Rect{5, 5, 20, 10})) {}

    float getItemHeight() const override
    {
        return static_cast<float>(boost::any_cast<int>(getPayload()) * 10 + 20);
    }
    // The child goes in with the first payload: the item is owned by then.
    void payloadChanged() override
    {
        if (payloadChanges++ == 0)
            addOverlayControl(probe);
    }
    void hitTest(HitTestEventArg const& arg) override
    {
        hits.push_back(arg.location);
        cOverlayControlTableItem::hitTest(arg);
    }
    void touch(TouchEventArg const& arg) override { touches.push_back(arg.location); }
    int32_t keyEvent(cKeyEvent const&) override { return 7; }

    std::shared_ptr<cProbeControl> probe;
    int payloadChanges = 0;
    std::vector<zopMath::Point2<int>> hits;
    std::vector<zopMath::Point2<int>> touches;
};

// A list pane of 200 x 200 at (10, 20) in a root over the recording surface,
// with custom rows of heights 30, 50, 20, 40, 30 (ids 1, 3, 0, 2, 1), row
// spacing 1 and no snapping.
struct TableItemFixture : cManualClockTest
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer{surface};
    std::shared_ptr<cOverlayControlContainer> root =
        std::make_shared<cOverlayControlContainer>(Rect{0, 0, 400, 300});
    std::shared_ptr<cOverlayControlTableListPane> pane =
        std::make_shared<cOverlayControlTableListPane>(Rect{10, 20, 200, 200});
    std::shared_ptr<cKeyedRows> source = std::make_shared<cKeyedRows>(std::vector<int>{1, 3, 0, 2, 1});
    int made = 0;

    TableItemFixture()
    {
        root->addOverlayControl(pane);
        pane->setScrollSnapToItem(false);
        pane->setListDataSource(source);
        pane->setCustomItemFactory(
            [this](zopCore::cString const& identifier) -> ItemPtr
            {
                ++made;
                return identifier == "none" ? nullptr : std::make_shared<cProbeItem>();
            });
        pane->setItemIdentifierFunction([](IndexPath const&) { return zopCore::cString("probe"); });
        pane->layout(renderer);
    }

    std::shared_ptr<cProbeItem> itemAt(size_t row)
    {
        return std::dynamic_pointer_cast<cProbeItem>(pane->customTableItemForRow(IndexPath(row)));
    }
    static HitTestEventArg hit(int x, int y) { return {{x, y}, 0, kSourceMouse, true}; }
    static TouchEventArg touchAt(int x, int y, int32_t action)
    {
        TouchEventArg arg;
        arg.location = {x, y};
        arg.action = action;
        arg.mouseButtonType = kButtonLeft;
        arg.fingerCount = 1;
        return arg;
    }
};

using OverlayTableItemTest = TableItemFixture;

} // namespace

TEST_F(OverlayTableItemTest, RowsTakeTheirItemsHeightsAndItemsFollowTheRowsIdentity)
{
    // Measured in order: (y, height) per row, spacing not included.
    std::vector<std::pair<float, float>> const expected{{0, 30}, {30, 50}, {80, 20}, {100, 40}, {140, 30}};
    EXPECT_EQ(pane->getRowGeometry(), expected);
    EXPECT_FLOAT_EQ(pane->getItemRowHeight(), 170.0f / 5);
    EXPECT_FLOAT_EQ(pane->getContentHeight(false), 170 + 4);
    EXPECT_EQ(pane->getRowRect(5, 15, true), (zopMath::Rectangle<float>{0, 0, 0, 0}));
    EXPECT_EQ(pane->getRowRect(2, 15, true).y, 80 + 2);
    // Row 0 and row 4 show the same object (id 1): one item for both.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(itemAt(0), itemAt(4));
    for (auto [y, row] : std::vector<std::pair<float, int64_t>>{{0, 0},
                                                                {29.5f, 0},
                                                                {30, -1},
                                                                {31, 1},
                                                                {81, -1},
                                                                {82, 2},
                                                                {102, -1},
                                                                {103, 3},
                                                                {173.5f, 4},
                                                                {174, -1}})
        EXPECT_EQ(pane->getRowAtPoint({50, y}), row) << y;
    // Moving the objects moves their items with them.
    ItemPtr const third = itemAt(1);
    std::swap(source->ids[0], source->ids[1]);
    EXPECT_EQ(itemAt(0), third);
    EXPECT_EQ(made, 4);
    // An item knows its payload and its pane; setting a payload always tells it.
    auto probe = std::dynamic_pointer_cast<cProbeItem>(third);
    EXPECT_EQ(boost::any_cast<int>(probe->getPayload()), 3);
    EXPECT_EQ(probe->getTablePane(), pane);
    int const before = probe->payloadChanges;
    probe->setPayload(3);
    EXPECT_EQ(probe->payloadChanges, before + 1);
    EXPECT_TRUE(probe->needsLayout());
}

TEST_F(OverlayTableItemTest, RowsWithoutKeysAreCachedByRowAndFaultyFactoriesStopTheMeasuring)
{
    source->keyed = false;
    pane->reloadData();
    // Without keys every row has its own item, kept by its row number.
    EXPECT_NE(itemAt(0), itemAt(4));
    for (size_t row = 0; row < 5; ++row)
        itemAt(row);
    EXPECT_EQ(pane->getCustomItemCount(), 5u);
    ItemPtr const first = itemAt(0);
    std::swap(source->ids[0], source->ids[1]);
    EXPECT_EQ(itemAt(0), first);

    // A factory that makes nothing for a row ends the geometry there.
    pane->setItemIdentifierFunction([](IndexPath const& path)
                                    { return zopCore::cString(path.getIndex(0) == 2 ? "none" : "probe"); });
    pane->reloadData();
    EXPECT_EQ(pane->getRowGeometry().size(), 2u);
    EXPECT_EQ(pane->getItemRowHeight(), 0);
    // Without an identifier function nothing new is made.
    pane->setItemIdentifierFunction({});
    pane->reloadData();
    EXPECT_EQ(pane->customTableItemForRow(IndexPath(size_t{1})), nullptr);
    // Snapping and capacity need a uniform row pitch.
    EXPECT_THROW(pane->getTableItemCapacity(), zopCore::cExceptionBase);
    pane->setScrollSnapToItem(true);
    EXPECT_THROW(pane->setOffsetY(true, -10), zopCore::cExceptionBase);
}

TEST_F(OverlayTableItemTest, RemovedRowsLoseTheirItemsBeforeTheRemovalAndTheCacheStaysBounded)
{
    ItemPtr const removed = itemAt(1);
    source->remove(1);
    EXPECT_EQ(removed->getTablePane(), nullptr);
    EXPECT_EQ(pane->getRowGeometry().size(), 4u);
    EXPECT_NE(itemAt(1), removed);

    // Thousands of rows: the least recently used items are forgotten, the
    // focused one stays.
    std::vector<int> many(3000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int>(i);
    source->ids = many;
    pane->reloadData();
    EXPECT_EQ(pane->getRowGeometry().size(), 3000u);
    EXPECT_LE(pane->getCustomItemCount(), cOverlayControlTablePane::kCustomItemCacheLimit);
    ItemPtr const focused = itemAt(0);
    pane->setFocusedTableItem(focused);
    for (size_t row = 1; row < 3000; ++row)
        itemAt(row);
    EXPECT_LE(pane->getCustomItemCount(), cOverlayControlTablePane::kCustomItemCacheLimit);
    EXPECT_EQ(itemAt(0), focused);
    EXPECT_EQ(focused->getTablePane(), pane);
    pane->reloadData();
    EXPECT_EQ(pane->getFocusedTableItem(), nullptr);
    EXPECT_EQ(focused->getTablePane(), nullptr);
}

TEST_F(OverlayTableItemTest, ItemsAreDrawnIntoTheirVisibleRowsOnly)
{
    std::vector<int> many(40, 0); // 40 rows of 20, each its own item
    source->ids = many;
    source->keyed = false;
    pane->reloadData();
    pane->setOffsetY(true, -42); // rows 2 ... 11 show
    surface->calls.clear();
    renderer.setTranslation({10, 20});
    renderer.setUpdateRegion(sOverlayRegion::of({0, 0, 400, 300}));
    pane->draw(renderer);
    EXPECT_EQ(pane->getRowsDrawn(), 10);
    // Each drawn item's probe fills its 20 x 10 at (5, 5) of the row.
    std::vector<std::string> fills;
    for (auto const& call : surface->named("fillRect"))
        if (call.find(" 20 10 ") != std::string::npos)
            fills.push_back(call);
    ASSERT_EQ(fills.size(), 10u);
    EXPECT_EQ(fills.front(), "fillRect 15 25 20 10 1");
    EXPECT_EQ(fills.back(), "fillRect 15 214 20 10 1");
    // A captured control holds the offset.
    pane->setCapturedControl(itemAt(3));
    pane->lineDown(1);
    EXPECT_EQ(pane->getOffsetY(), -42);
}

TEST_F(OverlayTableItemTest, InputOverARowReachesItsItemInRowCoordinates)
{
    auto first = itemAt(0);
    auto second = itemAt(1);
    pane->hitTest(hit(30, 12));
    EXPECT_EQ(pane->getHoveredTableItem(), first);
    ASSERT_EQ(first->hits.size(), 2u); // once on becoming hovered, once as the pointer
    EXPECT_EQ(first->hits.back(), (zopMath::Point2<int>{30, 12}));
    pane->hitTest(hit(30, 40));
    EXPECT_EQ(first->hits.back(), (zopMath::Point2<int>{-1, -1}));
    EXPECT_EQ(second->hits.back(), (zopMath::Point2<int>{30, 9}));
    pane->touch(touchAt(30, 40, kTouchContact));
    EXPECT_EQ(second->touches.back(), (zopMath::Point2<int>{30, 9}));
    EXPECT_EQ(pane->getFocusedTableItem(), second);
    EXPECT_EQ(pane->keyEvent({kKeyPressed, 0, 0, 0, false, nullptr}), 7);
    // A captured control keeps input from every other item and the offset still.
    pane->setCapturedControl(first);
    pane->touch(touchAt(30, 41, kTouchReleased));
    EXPECT_EQ(second->touches.size(), 1u);
    pane->clearCapturedControl();
    // Away from every row the hovered item is told that the pointer left.
    pane->hitTest(hit(30, 190));
    EXPECT_EQ(pane->getHoveredTableItem(), nullptr);
    EXPECT_EQ(second->hits.back(), (zopMath::Point2<int>{-1, -1}));
    // Hit search finds the item's own controls.
    EXPECT_EQ(pane->getOverlayControlAt({10, 8}, true, true), first->probe);
    EXPECT_EQ(pane->getOverlayControlAt({100, 20}, true, true), first);
    EXPECT_TRUE(pane->contains(first->probe));
}

TEST_F(OverlayTableItemTest, AnItemReachesThePaneForRequestsAndTheController)
{
    auto item = itemAt(1);
    std::vector<zopMath::Point2<int>> requests;
    pane->setRequestHandler([&requests](std::shared_ptr<void>, zopMath::Point2<int> const& at)
                            { requests.push_back(at); });
    pane->setOffsetY(true, 0);
    // The item's cell is row 1 (y 31) moved by the pane's place (10, 20).
    EXPECT_EQ(pane->getBoundsOf(item), (Rect{10, 51, 200, 50}));
    EXPECT_TRUE(item->handleRequest(nullptr, {1, 2}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (zopMath::Point2<int>{11, 53}));
    int own = 0;
    item->setRequestHandler([&own](std::shared_ptr<void>, zopMath::Point2<int> const&) { ++own; });
    EXPECT_TRUE(item->handleRequest(nullptr, {1, 2}));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(item->getRootContainer(), root);
    // Once the pane forgets it, the item answers for itself.
    pane->reloadData();
    EXPECT_EQ(item->getRootContainer(), item);
    EXPECT_EQ(item->getOverlayController(), nullptr);
    // Layout reaches every descendant.
    item->probe->setNeedsLayout();
    item->layout(renderer);
    EXPECT_FALSE(item->probe->needsLayout());
}

// With check marks the rows are the pane's: a tap toggles the row, and no
// item is hovered, touched or found by the hit search.
TEST_F(OverlayTableItemTest, CheckMarkRowsKeepTheirInputFromTheItems)
{
    auto first = itemAt(0);
    pane->hitTest(hit(30, 12));
    pane->setSelectionMode(2);
    pane->setSelectionStyle(1);
    size_t const touched = first->touches.size();
    pane->touch(touchAt(30, 12, kTouchContact));
    pane->touch(touchAt(30, 12, kTouchTapped));
    pane->touch(touchAt(30, 12, kTouchReleased));
    EXPECT_EQ(first->touches.size(), touched);
    EXPECT_EQ(pane->getSelectedIndexPaths(), (IndexPathSet{IndexPath(0)}));
    EXPECT_EQ(pane->getOverlayControlAt({10, 8}, true, true), pane);
}
