/*
 * Drives a tree outline drawn by GTK with simulated mouse and keyboard input and checks both the
 * widgets and the data source behind them. Two fixtures build a pane, its native peer and a shown
 * window; the tests then find widgets by their label text, click at offsets from them and poll
 * until the main loop has handled the input. The anatomy trees record drops, checks, written
 * states, button clicks and notes, so a test can tell what reached the data from what is merely
 * drawn. Set-up order matters: the component factory comes first, then the pane, its peer, the
 * outline view and the window.
 */
#include "platform/toolkit/Window.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTableTreePane.h"

#include "AnatomyTree.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

using ui_test::cAnatomyTree;
using ui_test::findLabel;

// The vertical middle of the widget in the outline's coordinates.
std::optional<float> middleIn(GtkWidget* widget, GtkWidget* outline)
{
    // Callers compare heights, so x may stay 0; a widget 20 high gives y = 10 before the
    // conversion.
    graphene_point_t const middle = GRAPHENE_POINT_INIT(0.0f, gtk_widget_get_height(widget) / 2.0f);
    graphene_point_t inOutline;
    // GTK cannot convert a point between widgets that share no ancestor. The empty result keeps
    // such a widget from matching a row by accident.
    if (!gtk_widget_compute_point(widget, outline, &middle, &inOutline))
        return std::nullopt;
    return inOutline.y;
}

// The mapped widget of the type shown in the same row as the label.
GtkWidget* cellBesides(GtkWidget* outline, GtkWidget* label, GType type)
{
    std::optional<float> const labelMiddle = middleIn(label, outline);
    if (!labelMiddle)
        return nullptr;
    // A depth-first walk with its own stack. Children are pushed first to last and taken from the
    // back, so of two matching widgets in one row the later sibling is found first.
    std::vector<GtkWidget*> pending{outline};
    while (!pending.empty())
    {
        GtkWidget* widget = pending.back();
        pending.pop_back();
        // The column view keeps spare row widgets, which the mapped and width tests leave out.
        // Label and cell have no parent in common that marks the row, so the row is recognised by
        // height: middles at 30 and 33 belong together, 30 and 34 do not.
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_mapped(widget) &&
            gtk_widget_get_width(widget) > 0)
            if (std::optional<float> const cellMiddle = middleIn(widget, outline);
                cellMiddle && std::abs(*cellMiddle - *labelMiddle) < 4.0f)
                return widget;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
             child = gtk_widget_get_next_sibling(child))
            pending.push_back(child);
    }
    return nullptr;
}

// Makes the peer directly as a cNativeTableTreePane, which is what allows the fixture to cast the
// pane's native component to that type without a check.
class cTreeFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        // The cast is unchecked and holds as long as the component passed in is a cTableTreePane,
        // as it is for the fixture's pane.
        return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
    }
};

// An outline with a text and a check box column, several rows selectable at once. The root is
// hidden, so index path {0} names the first row on screen and {0, 1} its second child.
class TableTreePane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        // A fatal failure inside initToolkit leaves just that function, so SetUp has to look for
        // it and stop by itself.
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        // Checked before the path is put together, because a std::string cannot be built from a
        // null pointer.
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        mSource = std::make_shared<cAnatomyTree>(std::string(phantom) + "/resources");
        ASSERT_FALSE(mSource->isEmpty());
        // The factory has to be in place before the pane makes its peer. It is taken away again
        // after initialize(), so it does not linger for later tests.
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
        // The outline view does not exist before this call; outline() and the tests reach it
        // through getOutlineView() afterwards.
        mWindow->setContentView(mPeer->createOutlineView());
        mWindow->setContentSize({480, 560});
        mWindow->setTitle("Anatomy");
        mWindow->show();
        // Clicks and row matching work with widget sizes and positions, and those are known once
        // the window has been laid out. Until then widths are 0 and cellBesides would skip the
        // cells.
        ASSERT_TRUE(ui_test::waitUntilDrawn(mPeer->getOutlineView()->widget()));
    }

    GtkWidget* outline() const { return GTK_WIDGET(mPeer->getOutlineView()->columnView()); }
    GtkWidget* labelOf(IndexPath const& row)
    {
        // The result of the wait is not needed: a label still null after ten seconds says the
        // same, and the callers assert on it.
        GtkWidget* label = nullptr;
        ui_test::waitUntil([&] { return (label = findLabel(outline(), mSource->name(row))) != nullptr; },
                           std::chrono::seconds(10));
        return label;
    }

    GtkWidget* window() const { return GTK_WIDGET(mWindow->gtkWindow()); }
    // Saves the window once it drew what the test did.
    void shoot(std::string const& name)
    {
        // A failed assertion here leaves shoot and not the test, so the picture is skipped, the
        // failure is recorded and the test goes on.
        ASSERT_TRUE(ui_test::waitUntilDrawn(window()));
        ui_test::saveScreenshot(window(), name);
    }
    GtkWidget* checkBesides(GtkWidget* label) { return cellBesides(outline(), label, GTK_TYPE_CHECK_BUTTON); }

    // Made once the toolkit is up.
    std::unique_ptr<platform::toolkit::Window> mWindow;
    std::unique_ptr<ui_test::XInput> mInput;
    // Shared with the pane. The tests read mDrops and mChecked from it to see what the outline
    // reported.
    std::shared_ptr<cAnatomyTree> mSource;
    std::shared_ptr<cTableTreePane> mPane;
    // The same object as the pane's native component. Its toRowPath translates the data source's
    // index paths into the view's row paths.
    std::shared_ptr<cNativeTableTreePane> mPeer;
};
} // namespace

// One continuous scenario in which a step builds on the one before: the parts have rows once the
// body is expanded, and the drag carries the part selected before it.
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
    // Offsets count from the top left corner of the given widget, so x = -8 lies eight pixels
    // before the label's left edge, where the arrow is.
    mInput->click(bodyLabel, -8, gtk_widget_get_height(bodyLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.isExpanded(mPeer->toRowPath(body)); },
                                   std::chrono::seconds(10)));
    // One level opens: 5 top rows and a body with 4 children would make 9 rows. A count beyond
    // that would mean that deeper levels opened too.
    EXPECT_EQ(view.rowCount(), topRows + mSource->getNumberOfChildren(body));
    shoot("table-tree-2-expanded");

    // Select a part by clicking its name: the pane hears of it.
    std::vector<SelectionSource> heard;
    mPane->selectionChanged.connect(&heard, [&](SelectionSource source) { heard.push_back(source); });
    IndexPath const part(std::vector<size_t>{0, 1});
    GtkWidget* partLabel = labelOf(part);
    ASSERT_NE(partLabel, nullptr);
    mInput->click(partLabel, gtk_widget_get_width(partLabel) / 2.0, gtk_widget_get_height(partLabel) / 2.0);
    // Comparing the whole set also proves that no other row is selected, which matters because
    // this outline allows several.
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices() == IndexPathSet{part}; },
                                   std::chrono::seconds(10)))
        << view.selectedRows().size() << " rows selected, " << heard.size() << " reports";
    ASSERT_FALSE(heard.empty());
    // One click may raise more than one report, so the last is checked. Native marks a selection
    // that came from the widget and not from a call on the pane.
    EXPECT_EQ(heard.back(), SelectionSource::Native);
    shoot("table-tree-3-selected");

    // Drag the selected part above the fourth part.
    IndexPath const target(std::vector<size_t>{0, 3});
    GtkWidget* targetLabel = labelOf(target);
    ASSERT_NE(targetLabel, nullptr);
    // The pointer is put on the label before the button goes down, so that the press falls on the
    // selected row.
    mInput->moveTo(partLabel, 10, gtk_widget_get_height(partLabel) / 2.0);
    mInput->button(1, true);
    // GTK begins a drag once the pointer has moved far enough with the button held. The ten steps
    // end 10 pixels to the right of the press and 40 below it.
    for (int step = 1; step <= 10; ++step)
    {
        mInput->moveTo(partLabel, 10 + step, gtk_widget_get_height(partLabel) / 2.0 + step * 4);
        // A condition that is never true turns waitUntil into a fixed pause, here 20 ms for the
        // toolkit to handle the move.
        ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    mInput->moveTo(targetLabel, 12, gtk_widget_get_height(targetLabel) / 2.0);
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    // A second, slightly different position gives the target row another motion event while the
    // drag is already over it, before the drop.
    mInput->moveTo(targetLabel, 14, gtk_widget_get_height(targetLabel) / 2.0);
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    shoot("table-tree-4-dragging");
    mInput->button(1, false);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mSource->mDrops.empty(); }, std::chrono::seconds(10)));
    // The drop is recorded with a visible row number while the target is an index path, so the
    // path is translated before the two are compared.
    long const targetRow = view.rowOf(mPeer->toRowPath(target));
    EXPECT_EQ(mSource->mDrops.front().first, static_cast<size_t>(targetRow));
    EXPECT_EQ(mSource->mDrops.front().second, IndexPathSet{part});
}

// Covers both directions: a real click that has to reach the data source, and calls on the pane
// that have to show in the view.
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
    // Column 1 is "Shown", since "Structure" was added first as column 0.
    EXPECT_TRUE(mSource->getCheckState(IndexPath(size_t{0}), 1));
    shoot("table-tree-5-checked");

    // A child has a row while its parent is expanded, so {0} is opened before the row of {0, 0} is
    // looked up.
    mPane->expandItem(IndexPath(size_t{0}), false);
    IndexPath const deep(std::vector<size_t>{0, 0});
    mPane->ensureVisible(deep, 0);
    // A path with a row gives its number from 0 upwards.
    EXPECT_GE(view.rowOf(mPeer->toRowPath(deep)), 0);

    // Selecting by path selects exactly that row.
    mPane->selectItem(deep);
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{deep});
    // The selection is checked twice, as index paths in the pane and as row paths in the view,
    // because the two are kept separately and have to agree.
    EXPECT_EQ(view.selectedRows(), std::vector<platform::toolkit::RowPath>{mPeer->toRowPath(deep)});

    // A change of the data source keeps expanded rows expanded and the selection.
    mSource->dataChanged.fire();
    EXPECT_TRUE(view.isExpanded(mPeer->toRowPath(IndexPath(size_t{0}))));
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{deep});
    // Unlike dataChanged, replaced data leaves the first row collapsed.
    mSource->dataReplaced.fire();
    EXPECT_FALSE(view.isExpanded(mPeer->toRowPath(IndexPath(size_t{0}))));
}

namespace
{

// The anatomy with a shown state per structure: a structure with parts is
// shown when all its parts are, hidden when none are and mixed otherwise. It
// records the values the outline writes, the button clicks and the notes.
class cShownAnatomy : public cAnatomyTree
{
public:
    using cAnatomyTree::cAnatomyTree;

    // The state of a structure with parts is worked out anew at each call from the leaves below
    // it, so it cannot drift away from them. The column is ignored.
    int getTriState(IndexPath const& row, size_t) override
    {
        size_t const parts = getNumberOfChildren(row);
        // Looking up an unknown row adds it as false, so structures start out hidden. Leaves have
        // to be dealt with here: further down, 0 shown of 0 parts would count as checked.
        if (parts == 0)
            return mShown[row] ? kChecked : kUnchecked;
        size_t shown = 0;
        bool mixed = false;
        for (size_t part = 0; part < parts; ++part)
        {
            int const state = getTriState(IndexPath(row, part), 0);
            shown += state == kChecked;
            mixed = mixed || state == kMixed;
        }
        // With three parts, 3 shown give checked, 1 shown gives mixed and 0 give unchecked. A
        // single mixed part makes the whole mixed, even when no part counts as fully shown.
        return mixed || (shown > 0 && shown < parts) ? kMixed : shown == parts ? kChecked : kUnchecked;
    }
    void setTriState(int state, IndexPath const& row, size_t) override
    {
        // The raw value is kept before it is interpreted, so a test can see exactly what the click
        // wrote. For the tree itself, mixed counts as shown just like checked.
        mWritten.push_back(state);
        show(row, state != kUnchecked);
        // Makes the outline read the states again. A change to one leaf can alter the check of the
        // structures above it as well.
        displayChanged.fire();
    }
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        // Column 3 is "Note". A row without a note yields an empty text.
        return column == 3 ? zopCore::cString(mNotes[row].c_str()) : cAnatomyTree::getText(row, column);
    }
    void setText(zopCore::cString const& text, IndexPath const& row, size_t) override
    {
        // Fires no signal, so the edited text has to appear in the cell without a notice from
        // here.
        mNotes[row] = text.toStdString();
    }
    int buttonClickedInTable(IndexPath const& row, size_t, int) override
    {
        mClicked.push_back(row);
        return 2;
    }
    // The same menu for all rows and columns, so a test can recognise it by its one item. Null
    // until the fixture sets mMenu.
    std::shared_ptr<cMenu> getContextMenu(IndexPath const&, size_t) override { return mMenu; }

    // Grows by one with each write. Tests wait for a certain size, which tells a new write from an
    // earlier one of the same value.
    std::vector<int> mWritten;
    std::vector<IndexPath> mClicked;
    std::map<IndexPath, std::string> mNotes;
    std::shared_ptr<cMenu> mMenu;

private:
    void show(IndexPath const& row, bool shown)
    {
        // Structures with parts get an entry too, but getTriState reads the entries of leaves
        // alone; the recursion down to them is what takes effect.
        mShown[row] = shown;
        for (size_t part = 0; part < getNumberOfChildren(row); ++part)
            show(IndexPath(row, part), shown);
    }
    std::map<IndexPath, bool> mShown;
};

// An outline of structures with a three-state "Shown" column that offers the
// structure's menu on an Option-click, an "Info" button that asks for the
// menu, and an editable "Note".
class ShownOutline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(phantom, nullptr) << "QRX_PHANTOM_DIR is not set";
        // Unlike in the first fixture, the factory stays set while the test runs. GoogleTest calls
        // TearDown even after a failed SetUp, so it is removed in that case too.
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        mSource = std::make_shared<cShownAnatomy>(std::string(phantom) + "/resources");
        mSource->mMenu = std::make_shared<cMenu>();
        mSource->mMenu->addMenuComponent(std::make_shared<cMenuItem>("Show Only This", kMenuItemNormal));
        mPane = std::make_shared<cTableTreePane>();
        // The order of the calls fixes the column numbers: 0 "Structure", 1 "Shown", 2 "Info", 3
        // "Note". getText of the data source, itemBounds and editItem rely on them.
        mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
        auto shown = std::make_shared<cTableColumn>(TableColumnType::TriStateCheckBox, "Shown", 20.0f);
        shown->setCheckAlternateContextMenu(true);
        mPane->addColumn(shown);
        mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Button, "Info", 82.0f));
        mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::EditableText, "Note", 140.0f));
        mPane->setShowColumnHeaders(true);
        mPane->setShowRoot(false);
        mPane->setSelectionType(SelectionType::Single);
        mPane->setTreeDataSource(mSource);
        mPane->initialize();
        mPeer = std::static_pointer_cast<cNativeTableTreePane>(mPane->getNativeComponent());
        // The peer exists here but its outline view does not. Asking for a rectangle this early
        // has to give an empty one.
        EXPECT_EQ(mPane->rowBounds(IndexPath(size_t{0})), Bounds{}) << "no rectangles before the view";
        mWindow = std::make_unique<platform::toolkit::Window>();
        mInput = std::make_unique<ui_test::XInput>();
        mWindow->setContentView(mPeer->createOutlineView());
        mWindow->setContentSize({640, 560});
        mWindow->setTitle("Shown structures");
        mWindow->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(mPeer->getOutlineView()->widget()));
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    GtkWidget* outline() const { return GTK_WIDGET(mPeer->getOutlineView()->columnView()); }
    // The row's name where it shows: a row widget GTK keeps aside is mapped
    // but has no room.
    GtkWidget* labelOf(IndexPath const& row)
    {
        GtkWidget* label = nullptr;
        std::string const name = mSource->name(row);
        ui_test::waitUntil(
            [&]
            {
                // The search starts afresh on each poll, because an expansion or a data change may
                // give the row another widget. For the same reason the tests ask for labels and
                // checks again after such changes.
                label = ui_test::findWidget(outline(),
                                            [&](GtkWidget* candidate)
                                            {
                                                return GTK_IS_LABEL(candidate) &&
                                                       gtk_widget_get_mapped(candidate) &&
                                                       gtk_widget_get_width(candidate) > 0 &&
                                                       name == gtk_label_get_text(GTK_LABEL(candidate));
                                            });
                return label != nullptr;
            },
            std::chrono::seconds(10));
        return label;
    }
    GtkCheckButton* checkOf(IndexPath const& row)
    {
        GtkWidget* label = labelOf(row);
        // A row without a label gives null. The GTK cast lets null through, so a row without a
        // check does as well.
        return label ? GTK_CHECK_BUTTON(cellBesides(outline(), label, GTK_TYPE_CHECK_BUTTON)) : nullptr;
    }
    void shoot(GtkWidget* widget, std::string const& name)
    {
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        ui_test::saveScreenshot(widget, name);
    }
    void clickWithAlt(GtkWidget* widget, double x, double y)
    {
        // The modifier is released after the click; otherwise the input that follows would still
        // count as made with Alt.
        mInput->hold(XK_Alt_L, true);
        mInput->click(widget, x, y);
        mInput->hold(XK_Alt_L, false);
    }
    // The popover of the structure menu once it shows; null when none does.
    GtkWidget* shownMenu()
    {
        // The menu is found through its item's text, and from there the way leads up to the
        // popover, which closeMenu watches.
        GtkWidget* item = nullptr;
        ui_test::waitUntil([&] { return (item = findLabel(outline(), "Show Only This")) != nullptr; },
                           std::chrono::seconds(5));
        return item ? gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER) : nullptr;
    }
    void closeMenu(GtkWidget* popover)
    {
        mInput->key(XK_Escape);
        // Waits until the popover is gone, since an open one can catch the next click. The
        // assertion leaves just this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
    }

    std::unique_ptr<platform::toolkit::Window> mWindow;
    std::unique_ptr<ui_test::XInput> mInput;
    std::shared_ptr<cShownAnatomy> mSource;
    std::shared_ptr<cTableTreePane> mPane;
    std::shared_ptr<cNativeTableTreePane> mPeer;
};
} // namespace

// Clicks through the three states. The data source's list grows to 1, 2 and 3 entries, and a click
// is made after the effect of the one before has shown.
TEST_F(ShownOutline, ThreeStateChecksShowMixedRegionsAndWriteTheClickedValue)
{
    auto& view = *mPeer->getOutlineView();
    IndexPath const body(size_t{0});
    IndexPath const part(std::vector<size_t>{0, 0});
    GtkWidget* bodyLabel = labelOf(body);
    ASSERT_NE(bodyLabel, nullptr);
    mInput->click(bodyLabel, -8, gtk_widget_get_height(bodyLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.isExpanded(mPeer->toRowPath(body)); }));
    // A region of one part would copy that part's state and could not look mixed because of it.
    ASSERT_GT(mSource->getNumberOfChildren(body), 1u) << "a region of several parts";

    // An unshown part goes mixed on the first click (written as 2), which the
    // data source takes as shown: the part is ticked and its region looks mixed.
    GtkCheckButton* check = checkOf(part);
    ASSERT_NE(check, nullptr);
    mInput->click(GTK_WIDGET(check));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mSource->mWritten.size() == 1; }));
    EXPECT_EQ(mSource->mWritten.back(), kMixed);
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            // The check is looked up on each poll, as the one found earlier may no longer belong
            // to this row.
            GtkCheckButton* region = checkOf(body);
            return region && gtk_check_button_get_inconsistent(region);
        }));
    check = checkOf(part);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(gtk_check_button_get_active(check));
    EXPECT_FALSE(gtk_check_button_get_inconsistent(check));
    shoot(GTK_WIDGET(mWindow->gtkWindow()), "outline-tristate-1-mixed-region");

    // The mixed region goes on (1); a shown part goes off (0).
    mInput->click(GTK_WIDGET(checkOf(body)));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mSource->mWritten.size() == 2; }));
    EXPECT_EQ(mSource->mWritten.back(), kChecked);
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            // Writing checked to the region marks all structures below it as shown, so its state
            // becomes fully checked and not just active.
            GtkCheckButton* region = checkOf(body);
            return region && gtk_check_button_get_active(region) &&
                   !gtk_check_button_get_inconsistent(region);
        }));
    mInput->click(GTK_WIDGET(checkOf(part)));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mSource->mWritten.size() == 3; }));
    EXPECT_EQ(mSource->mWritten.back(), kUnchecked);
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            // One part hidden among several shown ones makes the region mixed once more.
            GtkCheckButton* region = checkOf(body);
            return region && gtk_check_button_get_inconsistent(region);
        }));
    shoot(GTK_WIDGET(mWindow->gtkWindow()), "outline-tristate-2-part-hidden");

    // With Option held the click shows the structure's menu and changes nothing.
    check = checkOf(part);
    ASSERT_NE(check, nullptr);
    clickWithAlt(GTK_WIDGET(check), gtk_widget_get_width(GTK_WIDGET(check)) / 2.0,
                 gtk_widget_get_height(GTK_WIDGET(check)) / 2.0);
    GtkWidget* menu = shownMenu();
    ASSERT_NE(menu, nullptr) << "an Option-click on a check shows the menu";
    shoot(menu, "outline-tristate-3-option-menu");
    // Still three writes: the Option-click added none, and the part stays off as the last click
    // left it.
    EXPECT_EQ(mSource->mWritten.size(), 3u);
    EXPECT_FALSE(gtk_check_button_get_active(checkOf(part)));
    ASSERT_NO_FATAL_FAILURE(closeMenu(menu));
}

TEST_F(ShownOutline, ButtonsAskForTheMenuOptionClicksOpenSubtreesAndNotesAreEdited)
{
    auto& view = *mPeer->getOutlineView();
    IndexPath const body(size_t{0});
    GtkWidget* bodyLabel = labelOf(body);
    ASSERT_NE(bodyLabel, nullptr);

    // A button whose data source answers 2 shows the structure's menu.
    GtkWidget* info = cellBesides(outline(), bodyLabel, GTK_TYPE_BUTTON);
    ASSERT_NE(info, nullptr);
    // The column is as wide as its buttons: 82 points cannot hold one.
    Bounds const infoCell = mPane->itemBounds(body, 2);
    graphene_rect_t infoBounds;
    // Measured against the outline view's widget, the origin that the pane's rectangles use too. A
    // cell from 500 to 590 would hold a button from 503 to 587.
    ASSERT_TRUE(gtk_widget_compute_bounds(info, mPeer->getOutlineView()->widget(), &infoBounds));
    EXPECT_LE(infoCell.x, infoBounds.origin.x);
    EXPECT_GE(infoCell.x + infoCell.width, infoBounds.origin.x + infoBounds.size.width)
        << "the button is whole";
    mInput->click(info);
    ASSERT_TRUE(ui_test::waitUntil([&] { return mSource->mClicked.size() == 1; }));
    EXPECT_EQ(mSource->mClicked.front(), body);
    GtkWidget* menu = shownMenu();
    ASSERT_NE(menu, nullptr) << "the answer 2 shows the menu";
    shoot(menu, "outline-button-menu");
    ASSERT_NO_FATAL_FAILURE(closeMenu(menu));

    // An Option-click on the disclosure triangle opens the whole subtree, a
    // second one closes it again.
    size_t const topRows = view.rowCount();
    clickWithAlt(bodyLabel, -8, gtk_widget_get_height(bodyLabel) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.isExpanded(mPeer->toRowPath(body)); }));
    // Walks the data source and not the widgets, so regions scrolled out of sight are checked as
    // well. Leaves are passed over because they have nothing to open.
    std::vector<IndexPath> pending{body};
    size_t withParts = 0;
    while (!pending.empty())
    {
        IndexPath const row = pending.back();
        pending.pop_back();
        if (mSource->getNumberOfChildren(row) == 0)
            continue;
        ++withParts;
        EXPECT_TRUE(view.isExpanded(mPeer->toRowPath(row))) << mSource->name(row) << " is open";
        for (size_t part = 0; part < mSource->getNumberOfChildren(row); ++part)
            pending.push_back(IndexPath(row, part));
    }
    // With a single region, a plain click would have passed the loop above just as well.
    EXPECT_GT(withParts, 1u) << "the subtree has regions below the first";
    shoot(GTK_WIDGET(mWindow->gtkWindow()), "outline-option-click-subtree");
    clickWithAlt(labelOf(body), -8, gtk_widget_get_height(labelOf(body)) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.rowCount() == topRows; }));
    // A plain click opens one level. If the Option-click had closed the top row alone, the regions
    // below would come back open here.
    mInput->click(labelOf(body), -8, gtk_widget_get_height(labelOf(body)) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return view.isExpanded(mPeer->toRowPath(body)); }));
    EXPECT_FALSE(view.isExpanded(mPeer->toRowPath(IndexPath(std::vector<size_t>{0, 0}))))
        << "the closed subtree opens one level again";

    // The rectangles of a cell and of its row are where the cell shows.
    bodyLabel = labelOf(body);
    GtkWidget* check = cellBesides(outline(), bodyLabel, GTK_TYPE_CHECK_BUTTON);
    ASSERT_NE(check, nullptr);
    graphene_point_t const centre =
        GRAPHENE_POINT_INIT(gtk_widget_get_width(check) / 2.0f, gtk_widget_get_height(check) / 2.0f);
    graphene_point_t inView;
    ASSERT_TRUE(gtk_widget_compute_point(check, view.widget(), &centre, &inView));
    Bounds const cell = mPane->itemBounds(body, 1);
    Bounds const row = mPane->rowBounds(body);
    // The right and lower edges do not belong to the cell, so a point on a border counts for one
    // cell only.
    EXPECT_TRUE(cell.x <= inView.x && inView.x < cell.x + cell.width && cell.y <= inView.y &&
                inView.y < cell.y + cell.height)
        << cell.x << "," << cell.y << " " << cell.width << "x" << cell.height;
    EXPECT_EQ(row.y, cell.y);
    EXPECT_EQ(row.x, 0);
    EXPECT_GE(row.width, cell.x + cell.width);

    // editItem opens the note for typing; Return keeps it.
    long const shownRow = view.rowOf(mPeer->toRowPath(body));
    // Checked before the cast, because a negative row would turn into a huge size_t.
    ASSERT_GE(shownRow, 0);
    mPane->editItem(static_cast<size_t>(shownRow), 3);
    // The keys go to whatever has the focus, so editItem must have put it into the note's entry.
    mInput->type("Left side");
    mInput->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return mSource->mNotes[body] == "Left side"; }))
        << "note: " << mSource->mNotes[body];
    // The note reaches the data source first; this second wait makes sure that the cell shows it
    // before the picture is taken.
    ASSERT_TRUE(ui_test::waitUntil([&] { return findLabel(outline(), "Left side") != nullptr; }));
    shoot(GTK_WIDGET(mWindow->gtkWindow()), "outline-note-edited");
}
