#include "platform/toolkit/Window.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/native/cNativeTableTreePane.h"

#include "AnatomyTree.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

using ui_test::cAnatomyTree;
using ui_test::findLabel;

class cTreeFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
    }
};

class TableTreePane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        mSource = std::make_shared<cAnatomyTree>(std::string(phantom) + "/resources");
        ASSERT_FALSE(mSource->isEmpty());
        cNativeComponentFactory::set(std::make_shared<cTreeFactory>());
        mPane = std::make_shared<cTableTreePane>();
        mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
        mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Shown", 40.0f));
        mPane->setShowColumnHeaders(true);
        mPane->setShowRoot(false);
        mPane->setSelectionType(SelectionType::Multiple);
        mPane->setTreeDataSource(mSource);
        mPane->initialize();
        cNativeComponentFactory::set(nullptr);
        mPeer = std::static_pointer_cast<cNativeTableTreePane>(mPane->getNativeComponent());
        mWindow = std::make_unique<platform::toolkit::Window>();
        mInput = std::make_unique<ui_test::XInput>();
        mWindow->setContentView(mPeer->createOutlineView());
        mWindow->setContentSize({480, 560});
        mWindow->setTitle("Anatomy");
        mWindow->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(mPeer->getOutlineView()->widget()));
    }

    GtkWidget* outline() const { return GTK_WIDGET(mPeer->getOutlineView()->columnView()); }
    GtkWidget* labelOf(IndexPath const& row)
    {
        GtkWidget* label = nullptr;
        ui_test::waitUntil([&] { return (label = findLabel(outline(), mSource->name(row))) != nullptr; },
                           std::chrono::seconds(10));
        return label;
    }

    GtkWidget* window() const { return GTK_WIDGET(mWindow->gtkWindow()); }
    // Saves the window once it drew what the test did.
    void shoot(std::string const& name)
    {
        ASSERT_TRUE(ui_test::waitUntilDrawn(window()));
        ui_test::saveScreenshot(window(), name);
    }
    // The check box shown in the same row as the label.
    GtkWidget* checkBesides(GtkWidget* label)
    {
        graphene_point_t const middle = GRAPHENE_POINT_INIT(0.0f, gtk_widget_get_height(label) / 2.0f);
        graphene_point_t labelInOutline;
        if (!gtk_widget_compute_point(label, outline(), &middle, &labelInOutline))
            return nullptr;
        std::vector<GtkWidget*> pending{outline()};
        while (!pending.empty())
        {
            GtkWidget* widget = pending.back();
            pending.pop_back();
            graphene_point_t checkInOutline;
            if (GTK_IS_CHECK_BUTTON(widget) && gtk_widget_get_mapped(widget) &&
                gtk_widget_compute_point(widget, outline(), &middle, &checkInOutline) &&
                std::abs(checkInOutline.y + gtk_widget_get_height(widget) / 2.0f - labelInOutline.y -
                         gtk_widget_get_height(label) / 2.0f) < 4.0f)
                return widget;
            for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
                 child = gtk_widget_get_next_sibling(child))
                pending.push_back(child);
        }
        return nullptr;
    }

    // Made once the toolkit is up.
    std::unique_ptr<platform::toolkit::Window> mWindow;
    std::unique_ptr<ui_test::XInput> mInput;
    std::shared_ptr<cAnatomyTree> mSource;
    std::shared_ptr<cTableTreePane> mPane;
    std::shared_ptr<cNativeTableTreePane> mPeer;
};
} // namespace

TEST_F(TableTreePane, AnatomyOutlineIsExpandedSelectedAndDragged)
{
    auto& view = *mPeer->getOutlineView();
    size_t const topRows = view.rowCount();
    ASSERT_GE(topRows, 1u);
    shoot("table-tree-1-shown");

    // Expand the first row by clicking its expander arrow, left of its label.
    IndexPath const body(size_t{0});
    GtkWidget* bodyLabel = labelOf(body);
    ASSERT_NE(bodyLabel, nullptr);
    mInput->click(bodyLabel, -8, gtk_widget_get_height(bodyLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.isExpanded(mPeer->toRowPath(body)); },
                                   std::chrono::seconds(10)));
    EXPECT_EQ(view.rowCount(), topRows + mSource->getNumberOfChildren(body));
    shoot("table-tree-2-expanded");

    // Select a part by clicking its name: the pane hears of it.
    std::vector<SelectionSource> heard;
    mPane->selectionChanged.connect(&heard, [&](SelectionSource source) { heard.push_back(source); });
    IndexPath const part(std::vector<size_t>{0, 1});
    GtkWidget* partLabel = labelOf(part);
    ASSERT_NE(partLabel, nullptr);
    mInput->click(partLabel, gtk_widget_get_width(partLabel) / 2.0, gtk_widget_get_height(partLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices() == IndexPathSet{part}; },
                                   std::chrono::seconds(10)))
        << view.selectedRows().size() << " rows selected, " << heard.size() << " reports";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), SelectionSource::Native);
    shoot("table-tree-3-selected");

    // Drag the selected part above the fourth part.
    IndexPath const target(std::vector<size_t>{0, 3});
    GtkWidget* targetLabel = labelOf(target);
    ASSERT_NE(targetLabel, nullptr);
    mInput->moveTo(partLabel, 10, gtk_widget_get_height(partLabel) / 2.0);
    mInput->button(1, true);
    for (int step = 1; step <= 10; ++step)
    {
        mInput->moveTo(partLabel, 10 + step, gtk_widget_get_height(partLabel) / 2.0 + step * 4);
        ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    mInput->moveTo(targetLabel, 12, gtk_widget_get_height(targetLabel) / 2.0);
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    mInput->moveTo(targetLabel, 14, gtk_widget_get_height(targetLabel) / 2.0);
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    shoot("table-tree-4-dragging");
    mInput->button(1, false);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mSource->mDrops.empty(); }, std::chrono::seconds(10)));
    long const targetRow = view.rowOf(mPeer->toRowPath(target));
    EXPECT_EQ(mSource->mDrops.front().first, static_cast<size_t>(targetRow));
    EXPECT_EQ(mSource->mDrops.front().second, IndexPathSet{part});
}

TEST_F(TableTreePane, CheckBoxesReachTheDataSourceAndPathsFindRows)
{
    auto& view = *mPeer->getOutlineView();
    // Tick the check box at the end of the first row.
    GtkWidget* label = labelOf(IndexPath(size_t{0}));
    ASSERT_NE(label, nullptr);
    GtkWidget* check = checkBesides(label);
    ASSERT_NE(check, nullptr);
    mInput->click(check, gtk_widget_get_width(check) / 2.0, gtk_widget_get_height(check) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mSource->mChecked.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(mSource->mChecked.front(), IndexPath(size_t{0}));
    EXPECT_TRUE(mSource->getCheckState(IndexPath(size_t{0}), 1));
    shoot("table-tree-5-checked");

    mPane->expandItem(IndexPath(size_t{0}), false);
    IndexPath const deep(std::vector<size_t>{0, 0});
    mPane->ensureVisible(deep, 0);
    EXPECT_GE(view.rowOf(mPeer->toRowPath(deep)), 0);

    // Selecting by path selects exactly that row.
    mPane->selectItem(deep);
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{deep});
    EXPECT_EQ(view.selectedRows(), std::vector<platform::toolkit::RowPath>{mPeer->toRowPath(deep)});

    // A change of the data source keeps expanded rows expanded and the selection.
    mSource->dataChanged.fire();
    EXPECT_TRUE(view.isExpanded(mPeer->toRowPath(IndexPath(size_t{0}))));
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{deep});
    mSource->dataReplaced.fire();
    EXPECT_FALSE(view.isExpanded(mPeer->toRowPath(IndexPath(size_t{0}))));
}
