#include "core/cExceptionBase.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeTablePane.h"
#include "ui/cTablePane.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
class cList : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t column) override { return "row"; }
    size_t getNumberOfRows() override { return 4; }
};

// Records the row operations the panes hand to their peer.
class cRecordingTablePeer : public cNativeTablePane
{
public:
    using cNativeTablePane::cNativeTablePane;
    void editItem(size_t row, size_t column) override { mEdits.emplace_back(row, column); }
    void expandRow(IndexPath const& row, bool withChildren) override { mCalls.push_back("expand"); }
    void collapseRow(IndexPath const& row, bool withChildren) override { mCalls.push_back("collapse"); }
    void toggleRow(IndexPath const& row) override { mCalls.push_back("toggle"); }
    std::vector<std::pair<size_t, size_t>> mEdits;
    std::vector<std::string> mCalls;
};

class cRecordingFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createTableListPane(cComponent& pane) override
    {
        return std::make_shared<cRecordingTablePeer>(pane);
    }
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        return std::make_shared<cRecordingTablePeer>(pane);
    }
};

std::vector<std::shared_ptr<cTableColumn>> allColumnTypes()
{
    std::vector<std::shared_ptr<cTableColumn>> columns;
    for (int type = 0; type <= 5; ++type)
        columns.push_back(std::make_shared<cTableColumn>(static_cast<TableColumnType>(type), "", 40.0f));
    return columns;
}
} // namespace

TEST(TablePane, SettersFireOnlyOnChange)
{
    cTableListPane pane;
    int fired = 0;
    pane.rowHeightChanged.connect(&fired, [&](int) { ++fired; });
    pane.headerVisibleChanged.connect(&fired, [&](bool) { ++fired; });
    pane.alternatingRowColorsChanged.connect(&fired, [&](bool) { ++fired; });
    pane.selectionTypeChanged.connect(&fired, [&](SelectionType) { ++fired; });
    pane.rowReorderingChanged.connect(&fired, [&](bool) { ++fired; });
    pane.setRowHeight(0);
    pane.setShowColumnHeaders(false);
    pane.setShowItemSeparators(false);
    pane.setSelectionType(SelectionType::None);
    pane.setDragDropEnabled(false);
    EXPECT_EQ(fired, 0);
    pane.setRowHeight(20);
    pane.setShowColumnHeaders(true);
    pane.setShowItemSeparators(true);
    pane.setSelectionType(SelectionType::Multiple);
    pane.setDragDropEnabled(true);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(pane.rowHeight(), 20);
    EXPECT_TRUE(pane.dragDropEnabled());
}

TEST(TablePane, ColumnsIgnoreNullAndOnlyTextColumnsFill)
{
    cTableTreePane pane;
    pane.addColumn(nullptr);
    pane.addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1.0f));
    pane.addColumn(std::make_shared<cTableColumn>(TableColumnType::Button, "", -1.0f));
    pane.addColumn(std::make_shared<cTableColumn>(TableColumnType::EditableText, "", 30.0f));
    ASSERT_EQ(pane.columns().size(), 3u);
    EXPECT_TRUE(pane.columns()[0]->isFillColumn());
    EXPECT_FALSE(pane.columns()[1]->isFillColumn());
    EXPECT_FALSE(pane.columns()[2]->isFillColumn());
    EXPECT_EQ(pane.column(3), nullptr);
}

TEST(TablePane, ColumnsTakeOnlyTheImageSetsOfTheirKind)
{
    auto const button = std::make_shared<cImageButtonImageSet>();
    auto const toggle = std::make_shared<cImageToggleButtonImageSet>();
    cTableColumn buttons(TableColumnType::Button, "", 20.0f);
    cTableColumn checks(TableColumnType::CheckBox, "", 20.0f);
    cTableColumn tri(TableColumnType::TriStateCheckBox, "", 20.0f);
    cTableColumn text(TableColumnType::Text, "", -1.0f);
    struct sRow
    {
        cTableColumn& column;
        std::shared_ptr<cImageSet> images;
        bool fits;
    };
    for (sRow const& row :
         {sRow{buttons, button, true}, sRow{buttons, toggle, false}, sRow{checks, toggle, true},
          sRow{checks, button, false}, sRow{tri, toggle, true}, sRow{text, button, true},
          sRow{text, nullptr, false}, sRow{buttons, nullptr, false}})
    {
        size_t const before = row.column.imageSets().size();
        if (row.fits)
            EXPECT_NO_THROW(row.column.addImageSet(row.images));
        else
            EXPECT_THROW(
                try { row.column.addImageSet(row.images); } catch (zopCore::cExceptionBase const& failure) {
                    EXPECT_EQ(failure.getMessage(),
                              zopCore::cString("ImageSet type does not match table column type"));
                    throw;
                },
                zopCore::cExceptionBase);
        EXPECT_EQ(row.column.imageSets().size(), before + (row.fits ? 1 : 0));
    }
    EXPECT_EQ(buttons.buttonImageSet(0), button);
    EXPECT_EQ(buttons.buttonImageSet(1), nullptr);
    EXPECT_EQ(checks.toggleButtonImageSet(0), toggle);
    EXPECT_EQ(checks.buttonImageSet(0), nullptr) << "a set of the other kind";
    checks.clearImageSets();
    EXPECT_TRUE(checks.imageSets().empty());
}

TEST(TablePane, DataSourceReplacementAnnouncesNewAndOld)
{
    auto pane = std::make_shared<cTableListPane>();
    auto first = std::make_shared<cList>();
    auto second = std::make_shared<cList>();
    std::vector<std::pair<void*, void*>> seen;
    pane->dataSourceChanged.connect(&seen, [&](auto const& now, auto const& old)
                                    { seen.emplace_back(now.get(), old.get()); });
    pane->setListDataSource(first);
    pane->setListDataSource(first);
    pane->setListDataSource(second);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::make_pair<void*, void*>(first.get(), nullptr)));
    EXPECT_EQ(seen[1], (std::make_pair<void*, void*>(second.get(), first.get())));
    EXPECT_EQ(pane->dataSource(), second);
}

TEST(TablePane, SelectionLivesInThePeer)
{
    auto pane = std::make_shared<cTableListPane>();
    pane->selectItem(IndexPath(size_t{1}));
    EXPECT_TRUE(pane->selectedIndices().empty()) << "no peer yet: nothing is kept";
    EXPECT_EQ(pane->rowBounds(IndexPath(size_t{1})), Bounds{});

    pane->initialize();
    std::vector<SelectionSource> sources;
    pane->selectionChanged.connect(&sources, [&](SelectionSource source) { sources.push_back(source); });
    pane->selectItem(IndexPath(size_t{3}));
    EXPECT_EQ(pane->selectedIndices(), IndexPathSet{IndexPath(size_t{3})});
    pane->clearSelection();
    EXPECT_TRUE(pane->selectedIndices().empty());
    EXPECT_EQ(sources, (std::vector<SelectionSource>{SelectionSource::Native, SelectionSource::Native}));
}

TEST(TablePane, EditingIsHandedOnOnlyForTextColumns)
{
    cNativeComponentFactory::set(std::make_shared<cRecordingFactory>());
    auto list = std::make_shared<cTableListPane>();
    auto tree = std::make_shared<cTableTreePane>();
    list->addAllColumns(allColumnTypes());
    tree->addAllColumns(allColumnTypes());
    list->initialize();
    tree->initialize();
    cNativeComponentFactory::set(nullptr);
    for (size_t column = 0; column <= 6; ++column)
    {
        list->editItem(2, column);
        tree->editItem(2, column);
    }
    auto const& listPeer = static_cast<cRecordingTablePeer&>(*list->getNativeComponent());
    auto const& treePeer = static_cast<cRecordingTablePeer&>(*tree->getNativeComponent());
    using Edits = std::vector<std::pair<size_t, size_t>>;
    EXPECT_EQ(listPeer.mEdits, (Edits{{2, 3}, {2, 4}}));
    EXPECT_EQ(treePeer.mEdits, (Edits{{2, 4}}));

    tree->expandItem(IndexPath(size_t{0}), false);
    tree->contractItem(IndexPath(size_t{0}), true);
    tree->toggleItem(IndexPath(size_t{0}));
    EXPECT_EQ(treePeer.mCalls, (std::vector<std::string>{"expand", "collapse", "toggle"}));
}

TEST(TableDataSource, DefaultsShowEnabledSelectableUncolouredRows)
{
    cList list;
    IndexPath const row(size_t{0});
    EXPECT_TRUE(list.isRowEnabled(row));
    EXPECT_TRUE(list.isRowSelectable(row));
    EXPECT_TRUE(list.isCellEnabled(row, 0));
    EXPECT_EQ(list.getTextColor(row, 0), zopMath::Color4<float>::kClear);
    EXPECT_EQ(list.buttonClickedInTable(row, 0, kTableModifierShift), 1);
    EXPECT_EQ(list.buttonTapped(row, 0, 0, {}), 1);
    EXPECT_EQ(list.getContextMenu(row, 0), nullptr);
    EXPECT_FALSE(list.canDropAbove(0, {row}));
    EXPECT_FALSE(list.dropOn(0, {row}));
    EXPECT_EQ(list.getDataObject(row).mKey, 0u);
    EXPECT_TRUE(list.getDataObject(row).mValue.empty());
}
