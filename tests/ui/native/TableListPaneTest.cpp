/*
 * Drives a table pane through its GTK peer with real pointer and key input, and checks the pane,
 * its data source and the widgets drawn. A test configures the fixture's pane first and then shows
 * it, which creates the peer and places its widget in a plain toolkit window. The data sources
 * change their own data first and then fire a signal, so the table reads the new state when it
 * hears of it. Input and drawing take effect in later turns of the main loop, so results are
 * mostly polled for, and a short fixed pause comes before checks that nothing happened. Helper
 * cells and lists derive from two simple ones and override just what their test needs.
 */
#include "core/cExceptionBase.h"
#include "imaging/cImage.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"
#include "ui/cClipboard.h"
#include "ui/cCustomTableCell.h"
#include "ui/cEditMenu.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTableListPane.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
// Structure names with a shown flag; a drop moves one row and reports it.
class cStructureList : public cTableListDataSource
{
public:
    size_t getNumberOfRows() override { return mNames.size(); }
    // Every lookup by row uses at(), so a row the table should not ask for throws instead of
    // reading past the end.
    zopCore::cString getText(IndexPath const& row, size_t) override { return mNames.at(row[0]); }
    bool getCheckState(IndexPath const& row, size_t) override { return mShown.at(row[0]); }
    // Keeps the row as well as the new state, so a test can tell one toggle from two that cancel
    // out.
    void setCheckState(bool checked, IndexPath const& row, size_t) override
    {
        mShown.at(row[0]) = checked;
        mToggled.push_back(row[0]);
    }
    // The first value is the name as a std::string, the type cStructureCell casts it back to. The
    // second is the row number, so here an object is known by its place and not by its name.
    sDataObject getDataObject(IndexPath const& row) override { return {mNames.at(row[0]), row[0]}; }
    // The row is counted before the dragged one is taken out, so a move down lands one lower: row
    // 1 dropped above 4 goes to 3, while row 4 dropped above 1 goes to 1. Just the first dragged
    // row is moved, and the set must not be empty.
    bool dropAbove(size_t row, IndexPathSet const& dragged) override
    {
        mDrops.emplace_back(row, dragged);
        size_t const from = dragged.begin()->getIndex(0);
        size_t const to = from < row ? row - 1 : row;
        // Copied before the erase, which would otherwise leave nothing to insert.
        std::string const name = mNames[from];
        mNames.erase(mNames.begin() + long(from));
        mNames.insert(mNames.begin() + long(to), name);
        // Fired after the names have moved, so a listener that reads rows back finds the new
        // order.
        rowsMoved.fire(IndexPath(from), IndexPath(to), 1);
        return true;
    }

    std::vector<std::string> mNames{"Skull", "Heart",   "Left lung",   "Right lung",
                                    "Liver", "Stomach", "Left kidney", "Right kidney"};
    // One flag for each of the eight names; a test that adds names has to lengthen this too, or
    // the lookup throws.
    std::vector<bool> mShown = std::vector<bool>(8, true);
    std::vector<size_t> mToggled;
    // Each drop as it was received, before the target row is corrected for the removal.
    std::vector<std::pair<size_t, IndexPathSet>> mDrops;
};

// A row that shows its name, a description and a small red picture.
class cStructureCell : public cCustomTableCell
{
public:
    void updateUI() override
    {
        // The cast throws if the row's object holds anything but a std::string, so a derived list
        // must keep that type for these cells.
        std::string const name = boost::any_cast<std::string>(dataObject());
        setText(name);
        setDescription("Part of the phantom body");
        auto picture = std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{32, 24}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        unsigned char const red[3] = {200, 30, 30};
        picture->fill(red);
        setImage(picture);
    }
};

class TableListPane : public ::testing::Test
{
protected:
    // A fatal failure inside initToolkit returns only from that function, so it is asked for here;
    // without this the set-up would go on without a working toolkit.
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        mWindow = std::make_unique<platform::toolkit::Window>();
        mInput = std::make_unique<ui_test::XInput>();
    }
    void TearDown() override
    {
        // The window is missing when SetUp stopped early. Otherwise the table's widget is taken
        // out of it first, so that the pane can drop its peer while no window holds the widget.
        if (mWindow)
            gtk_window_set_child(mWindow->gtkWindow(), nullptr);
        mPane->setDisplayable(false);
        mWindow.reset();
        // Cleared last, once the pane has been hidden and the window is gone.
        cNativeComponentFactory::set(nullptr);
    }

    // Columns, cell factories and any replacement of mList have to be set before this call, which
    // hands over the list and creates the peer.
    void show(std::string const& title)
    {
        mPane->setListDataSource(mList);
        mPane->initialize();
        mPane->setBounds({0, 0, 360, 320});
        mPane->setDisplayable(true);
        ASSERT_NE(table(), nullptr);
        // The pane sits in no frame of its own, so the size given to its bounds is also requested
        // from GTK for the bare widget.
        gtk_widget_set_size_request(table()->widget(), 360, 320);
        gtk_window_set_child(mWindow->gtkWindow(), table()->widget());
        mWindow->setTitle(title);
        mWindow->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(table()->widget()));
    }
    // Looked up afresh each time; null until the pane has a peer, or when the peer is of another
    // kind.
    platform::toolkit::TableView* table() const
    {
        auto peer = std::dynamic_pointer_cast<cNativeTableListPane>(mPane->getNativeComponent());
        return peer ? peer->getTableView() : nullptr;
    }
    // Waits because rows get their labels only once they are bound and laid out. After ten seconds
    // without a match it returns null, which callers have to check before using the label.
    GtkWidget* labelOf(std::string const& text)
    {
        GtkWidget* label = nullptr;
        ui_test::waitUntil([&] { return (label = ui_test::findLabel(table()->widget(), text)) != nullptr; },
                           std::chrono::seconds(10));
        return label;
    }
    void shoot(std::string const& name)
    {
        GtkWidget* window = GTK_WIDGET(mWindow->gtkWindow());
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, name);
    }
    // Presses on the label, moves in steps onto the target label and lets go.
    void drag(GtkWidget* from, GtkWidget* onto)
    {
        // Both coordinates are relative to the label pressed. The ten steps end 10 to the right
        // and 40 above the start, far enough to count as a drag; they go upwards, which suits a
        // target above the row.
        double const fromY = gtk_widget_get_height(from) / 2.0;
        mInput->moveTo(from, 10, fromY);
        mInput->button(1, true);
        for (int step = 1; step <= 10; ++step)
        {
            mInput->moveTo(from, 10 + step, fromY - step * 4);
            // A condition that is never true makes this a plain pause, during which the toolkit
            // can handle the move.
            ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20));
        }
        // Two different positions give the target movement of its own once the drag is under way,
        // with time to react before the button is let go.
        for (double x : {12.0, 14.0})
        {
            mInput->moveTo(onto, x, gtk_widget_get_height(onto) / 2.0);
            ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
        }
        mInput->button(1, false);
    }

    std::unique_ptr<platform::toolkit::Window> mWindow;
    std::unique_ptr<ui_test::XInput> mInput;
    // A test may put a derived list here, as long as it does so before show().
    std::shared_ptr<cStructureList> mList = std::make_shared<cStructureList>();
    // Made with the fixture and not in SetUp, so TearDown can use it even when SetUp stopped
    // early.
    std::shared_ptr<cTableListPane> mPane = std::make_shared<cTableListPane>();
};
} // namespace

// One table goes through selection, toggling, a drop, a refused move and two changes of data. The
// steps build on each other: the liver selected first is the row dragged later.
TEST_F(TableListPane, RowsAreShownSelectedToggledAndReordered)
{
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Shown", 20.0f));
    mPane->setShowColumnHeaders(true);
    mPane->setSelectionType(SelectionType::Multiple);
    mPane->setDragDropEnabled(true);
    show("Structures");
    EXPECT_EQ(table()->rowCount(), 8u);
    for (char const* name : {"Skull", "Liver", "Right kidney"})
        EXPECT_NE(labelOf(name), nullptr) << name;
    shoot("table-list-1-shown");

    // A click on a name selects its row, reported once as read from the table.
    std::vector<SelectionSource> heard;
    // The vector's address serves as the listener's identity. Each report is kept, so a selection
    // announced twice would fail the count below.
    mPane->selectionChanged.connect(&heard, [&](SelectionSource source) { heard.push_back(source); });
    GtkWidget* liver = labelOf("Liver");
    mInput->click(liver, gtk_widget_get_width(liver) / 2.0, gtk_widget_get_height(liver) / 2.0);
    // Liver is fifth in the list, hence index 4.
    ASSERT_TRUE(ui_test::waitUntil([&]
                                   { return mPane->selectedIndices() == IndexPathSet{IndexPath(size_t{4})}; },
                                   std::chrono::seconds(10)));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], SelectionSource::Native);
    shoot("table-list-2-selected");

    // A click on a check box reaches the data source and selects nothing.
    Bounds const check = mPane->itemBounds(IndexPath(size_t{1}), 1);
    // An empty rectangle would mean the cell is not laid out, and the click would land on its
    // corner instead of the box.
    ASSERT_GT(check.width, 0);
    // The bounds are measured from the column view, not from the outer table widget, so the click
    // is given relative to the same one.
    mInput->click(GTK_WIDGET(table()->columnView()), check.x + check.width / 2.0,
                  check.y + check.height / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mList->mToggled.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(mList->mToggled, std::vector<size_t>{1});
    EXPECT_FALSE(mList->mShown[1]);
    // Nothing signals that a selection did not change, so a wrong one gets time to appear before
    // the check.
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{IndexPath(size_t{4})});

    // Dragging the liver onto the heart drops it above; the liver stays selected at its new row.
    drag(labelOf("Liver"), labelOf("Heart"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mList->mDrops.empty(); }, std::chrono::seconds(10)));
    // The drop names row 1, the heart's, and carries row 4. As 4 is not below 1, the target needs
    // no correction and the liver ends at 1.
    EXPECT_EQ(mList->mDrops[0].first, 1u);
    EXPECT_EQ(mList->mDrops[0].second, IndexPathSet{IndexPath(size_t{4})});
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{IndexPath(size_t{1})});
    // The liver now shows between the skull and the heart.
    auto const top = [&](char const* name)
    {
        // Searches once without waiting, since the caller already polls. A label not found gives
        // -1, which cannot lie below a shown skull, so a missing liver or heart keeps the wait
        // going.
        GtkWidget* label = ui_test::findLabel(table()->widget(), name);
        graphene_point_t const origin{};
        graphene_point_t at{-1, -1};
        if (!label || !gtk_widget_compute_point(label, table()->widget(), &origin, &at))
            at.y = -1;
        return at.y;
    };
    ASSERT_TRUE(ui_test::waitUntil([&] { return top("Skull") < top("Liver") && top("Liver") < top("Heart"); },
                                   std::chrono::seconds(10)));
    shoot("table-list-3-reordered");

    // Lists move one row at a time.
    try
    {
        // The exception has to come out of fire() itself, through the signal to the caller. The
        // names are left as they were, since only the announcement is being tried.
        mList->rowsMoved.fire(IndexPath(size_t{0}), IndexPath(size_t{2}), 2);
        ADD_FAILURE() << "a move of two rows was taken";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_STREQ(error.what(), "Multiple move not supported...");
    }

    // Rows changed without saying which are all shown again.
    mList->mNames.pop_back();
    // The count falls from 8 to 7 within this call, so no wait is needed.
    mList->dataChanged.fire();
    EXPECT_EQ(table()->rowCount(), 7u);

    // A replaced data source no longer reaches the table.
    auto const old = mList;
    // The new list has eight rows of its own. The old one is kept alive to announce a row at index
    // 7; if the table still listened, the count would become 9.
    mPane->setListDataSource(std::make_shared<cStructureList>());
    old->mNames.push_back("Spleen");
    old->rowsInserted.fire(IndexPath(size_t{7}), 1);
    EXPECT_EQ(table()->rowCount(), 8u);
}

// A custom cell is made in two steps: the row gives a cell name, and the factory turns the name
// into a cell.
TEST_F(TableListPane, CustomCellsShowTheirRowAndReportClicks)
{
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
    mPane->setCustomRowXibName([](IndexPath const&) { return zopCore::cString("StructureCell"); });
    // A name it does not know gives null. Every row here asks for "StructureCell", so that branch
    // is not reached.
    mPane->setCustomCellFactory(
        [](zopCore::cString const& name) -> std::shared_ptr<cCustomTableCell>
        { return name == "StructureCell" ? std::make_shared<cStructureCell>() : nullptr; });
    mPane->setCustomRowHeight([](IndexPath const&) { return 44; });
    int created = 0;
    std::vector<std::string> clicked;
    // Connected before show(), because the first cells are created while the table is being shown.
    mPane->customCellCreated.connect(&created, [&](void*) { ++created; });
    // The signal passes an untyped pointer, and the cast is right only because a cCustomTableCell
    // pointer went in.
    mPane->customCellClicked.connect(
        &clicked,
        [&](void* cell) { clicked.push_back(static_cast<cCustomTableCell*>(cell)->text().toStdString()); });
    show("Prosections");
    GtkWidget* stomach = labelOf("Stomach");
    ASSERT_NE(stomach, nullptr);
    // At least one cell for each of the eight rows; the table is free to create more.
    EXPECT_GE(created, 8);
    auto const cell = std::dynamic_pointer_cast<cNativeTableListPane>(mPane->getNativeComponent())
                          ->customTableCellViewForRow(IndexPath(size_t{5}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), "Stomach");
    // The height asked for is a minimum here, since the row may add room around its cell.
    EXPECT_GE(mPane->rowBounds(IndexPath(size_t{5})).height, 44);
    shoot("table-list-4-custom-cells");

    GtkWidget* heart = labelOf("Heart");
    ASSERT_NE(heart, nullptr);
    mInput->click(heart, gtk_widget_get_width(heart) / 2.0, gtk_widget_get_height(heart) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !clicked.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(clicked, std::vector<std::string>{"Heart"});
}

namespace
{
// A row whose picture is narrower than its place, on a teal background.
class cNarrowPictureCell : public cStructureCell
{
public:
    static constexpr zopMath::Color3<float> kTeal{0.0f, 0.5f, 0.5f};

    void updateUI() override
    {
        // The base sets the texts and its own 32 by 24 picture, which the narrow one then
        // replaces, so this call has to come first.
        cStructureCell::updateUI();
        auto picture = std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{12, 36}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        unsigned char const red[3] = {200, 30, 30};
        picture->fill(red);
        setImage(picture);
        setImageBackgroundColor(kTeal);
    }
};
} // namespace

// The image background fills the picture's place beside the picture; a cell
// without one leaves the row's own colour there.
TEST_F(TableListPane, ACellsImageBackgroundShowsBesideItsPicture)
{
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
    // Row 1 is the heart; the other rows keep the plain cell and serve as the comparison.
    mPane->setCustomRowXibName([](IndexPath const& row)
                               { return zopCore::cString(row[0] == 1 ? "Narrow" : "StructureCell"); });
    mPane->setCustomCellFactory(
        [](zopCore::cString const& name) -> std::shared_ptr<cCustomTableCell>
        {
            if (name == "Narrow")
                return std::make_shared<cNarrowPictureCell>();
            return std::make_shared<cStructureCell>();
        });
    mPane->setCustomRowHeight([](IndexPath const&) { return 44; });
    show("Image backgrounds");
    auto const besidePicture = [&](std::string const& name) -> std::vector<int>
    {
        // Goes from the label to the box around it, then to the sibling before that box and to its
        // first child, the picture. It relies on this nesting, so a change to the cell's layout
        // has to be matched here. A missing widget or snapshot gives an empty list.
        GtkWidget* const label = labelOf(name);
        GtkWidget* const framed = label ? gtk_widget_get_prev_sibling(gtk_widget_get_parent(label)) : nullptr;
        GtkWidget* const picture = framed ? gtk_widget_get_first_child(framed) : nullptr;
        if (!picture)
            return {};
        auto const texture = platform::toolkit::snapshotWidget(picture);
        if (!texture)
            return {};
        int const width = gdk_texture_get_width(texture.get());
        int const height = gdk_texture_get_height(texture.get());
        std::vector<unsigned char> bytes(size_t(width) * height * 4);
        gdk_texture_download(texture.get(), bytes.data(), size_t(width) * 4);
        // Second pixel from the left in the middle row, where a 12 wide picture centred in its
        // place does not reach. With a snapshot 40 wide and 36 high that is (18 * 40 + 1) * 4 =
        // byte 2884.
        unsigned char const* at = &bytes[(size_t(height / 2) * width + 1) * 4];
        // The download stores blue, green, red, alpha, so the order is turned round to red, green,
        // blue.
        return {at[2], at[1], at[0]};
    };
    // Half intensity is 127.5 of 255, drawn as 128.
    EXPECT_EQ(besidePicture("Heart"), (std::vector<int>{0, 128, 128}));
    EXPECT_NE(besidePicture("Skull"), (std::vector<int>{0, 128, 128}));
    shoot("table-list-7-image-background");
}

namespace
{
// Names whose objects are known by their names, so their state follows them
// when rows move; the skull is not selectable.
class cNamedList : public cStructureList
{
public:
    sDataObject getDataObject(IndexPath const& row) override
    {
        // The key is made from the name alone, so it stays the same at whatever row the name
        // stands, and a name that is removed and added again gets its old key.
        return {mNames.at(row[0]), std::hash<std::string>()(mNames.at(row[0]))};
    }
    bool isRowSelectable(IndexPath const& row) override { return mNames.at(row[0]) != "Skull"; }
};

// A cell that is selectable where its table says it may be and draws its
// selection in its description.
class cSelectableCell : public cStructureCell
{
public:
    bool isCellSelectable() const override { return mSelectable; }
    // The cell makes no choice of its own: it repeats what it was last told, and counts as not
    // selectable until then.
    void setCellSelectable(bool selectable) override { mSelectable = selectable; }
    void updateUI() override
    {
        // The base call writes the ordinary description, so it must come before the one that shows
        // the selection.
        cStructureCell::updateUI();
        setDescription(isCellSelected() ? "Selected" : "Part of the phantom body");
    }

private:
    bool mSelectable = false;
};
} // namespace

// A list of selectable custom cells keeps its selection in the states of the
// rows' objects: a click toggles it, it follows its object when rows move, it
// goes with a removed row and with a change of the selection kind; a row that
// is not selectable reports its click instead.
TEST_F(TableListPane, CustomCellsKeepTheSelectionInTheirObjectsState)
{
    auto const named = std::make_shared<cNamedList>();
    // Both pointers share one list; this one has to be set before show() gives it to the pane.
    mList = named;
    mPane->setSelectionType(SelectionType::Multiple);
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
    mPane->setCustomRowXibName([](IndexPath const&) { return zopCore::cString("SelectableCell"); });
    mPane->setCustomCellFactory([](zopCore::cString const&) -> std::shared_ptr<cCustomTableCell>
                                { return std::make_shared<cSelectableCell>(); });
    mPane->setCustomRowHeight([](IndexPath const&) { return 36; });
    std::vector<std::string> clicked;
    mPane->customCellClicked.connect(
        &clicked,
        [&](void* cell) { clicked.push_back(static_cast<cCustomTableCell*>(cell)->text().toStdString()); });
    show("Selectable cells");
    // A failed assertion here leaves only the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    auto const clickOn = [&](char const* name)
    {
        GtkWidget* label = labelOf(name);
        ASSERT_NE(label, nullptr) << name;
        mInput->click(label, gtk_widget_get_width(label) / 2.0, gtk_widget_get_height(label) / 2.0);
    };

    ASSERT_NO_FATAL_FAILURE(clickOn("Liver"));
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return mPane->selectedIndices() == IndexPathSet{IndexPath(size_t{4})}; }));
    EXPECT_NE(labelOf("Selected"), nullptr) << "the cell draws its selection";
    EXPECT_TRUE(clicked.empty()) << "the cell took the click";
    // Two selections exist: the pane's, read from the states of the objects, and the one in the
    // toolkit's table, which must stay empty for these cells.
    EXPECT_TRUE(table()->selectedRows().empty()) << "the table itself selects nothing";

    // Liver moves to the top: its selection goes with it.
    std::rotate(named->mNames.begin(), named->mNames.begin() + 4, named->mNames.begin() + 5);
    // The name went from index 4 to 0 while the four before it moved down by one. The table hears
    // of it afterwards, and the liver's unchanged key leads to its state at the new row.
    named->rowsMoved.fire(IndexPath(size_t{4}), IndexPath(size_t{0}), 1);
    EXPECT_EQ(mPane->selectedIndices(), IndexPathSet{IndexPath(size_t{0})});

    ASSERT_NO_FATAL_FAILURE(clickOn("Skull"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<std::string>{"Skull"}) << "a row that is not selectable reports its click";
    EXPECT_TRUE(table()->selectedRows().empty());

    // Removing Liver's row forgets its state: back again, it is not selected.
    named->rowsRemoving.fire(IndexPath(size_t{0}), 1);
    // Removal is announced twice: before the erase, while the row's object can still be read, and
    // after it, when the list is already shorter.
    named->mNames.erase(named->mNames.begin());
    named->rowsRemoved.fire(IndexPath(size_t{0}), 1);
    named->mNames.push_back("Liver");
    // Seven names were left, so the added one stands at index 7. Its key equals the earlier one,
    // and the empty selection below therefore proves that the state was really dropped.
    named->rowsInserted.fire(IndexPath(named->mNames.size() - 1), 1);
    EXPECT_TRUE(mPane->selectedIndices().empty());

    ASSERT_NO_FATAL_FAILURE(clickOn("Heart"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices().size() == 1; }));
    // One row is selected at this point, which even a single selection could hold, so the empty
    // result comes from the change of kind itself.
    mPane->setSelectionType(SelectionType::Single);
    EXPECT_TRUE(mPane->selectedIndices().empty()) << "a new kind of selection starts empty";
    shoot("table-list-5-selectable-cells");
}

namespace
{
// A square picture of one colour.
std::shared_ptr<zopImaging::cImage> square(unsigned char red, unsigned char green, unsigned char blue)
{
    // Each call makes a new image. The colours differ so that the states can be told apart in the
    // screenshots.
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{16, 16}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    unsigned char const colour[3] = {red, green, blue};
    image->fill(colour);
    return image;
}

// The first mapped picture under the widget.
GtkWidget* firstPicture(GtkWidget* widget)
{
    // Depth first, the widget itself before its children. An unmapped picture is passed over but
    // its children are still searched; null means none was found.
    if (GTK_IS_PICTURE(widget) && gtk_widget_get_mapped(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = firstPicture(child))
            return found;
    return nullptr;
}
} // namespace

TEST_F(TableListPane, ToggleColumnsWithImageSetsShowAndToggleTheirPictures)
{
    // The test never looks at the colours: it compares the paintable before and after, so each
    // state needs a picture of its own.
    auto const shown = std::make_shared<cTableColumn>(TableColumnType::CheckBox, "", 24.0f);
    shown->addImageSet(std::make_shared<cImageToggleButtonImageSet>(
        square(40, 160, 40), square(200, 200, 200), square(120, 120, 40)));
    mPane->addColumn(shown);
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
    auto const view = std::make_shared<cTableColumn>(TableColumnType::Button, "", 24.0f);
    auto const normal = square(200, 40, 40);
    view->addImageSet(std::make_shared<cImageButtonImageSet>(normal, square(90, 20, 20),
                                                             square(150, 150, 150), square(40, 40, 220)));
    mPane->addColumn(view);
    show("Pictures");
    // The toggle column comes first, so the first picture found is the toggle of row 0. The
    // toggled row checked below confirms it.
    GtkWidget* const picture = firstPicture(table()->widget());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return gtk_picture_get_paintable(GTK_PICTURE(picture)) != nullptr; }));
    // The column is 24 wide, so 16 shows that the picture is not stretched to fill it.
    EXPECT_EQ(gtk_widget_get_width(picture), 16) << "at the picture's own size";
    EXPECT_FALSE(GTK_IS_CHECK_BUTTON(gtk_widget_get_parent(picture))) << "no desktop check box";
    shoot("table-list-5-pictures");
    // Kept to compare by identity: another paintable after the click means another picture is
    // shown. The click at 8, 8 is the middle of the 16 by 16 square.
    GdkPaintable* const checked = gtk_picture_get_paintable(GTK_PICTURE(picture));
    mInput->click(picture, 8, 8);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !mList->mToggled.empty(); }));
    EXPECT_EQ(mList->mToggled.front(), 0u);
    EXPECT_FALSE(mList->mShown[0]);
    EXPECT_NE(gtk_picture_get_paintable(GTK_PICTURE(picture)), checked) << "the unchecked picture";
    EXPECT_TRUE(mPane->selectedIndices().empty()) << "a toggle click selects no row";

    // The button's picture follows the pointer.
    Bounds const button = mPane->itemBounds(IndexPath(size_t{0}), 2);
    ASSERT_GT(button.width, 0);
    GtkWidget* const columns = GTK_WIDGET(table()->columnView());
    // The cell's middle in the column view's coordinates, used both to find the widget there and
    // to send the pointer to it.
    graphene_point_t const middle =
        GRAPHENE_POINT_INIT(float(button.x + button.width / 2.0f), float(button.y + button.height / 2.0f));
    GtkWidget* const buttonPicture = gtk_widget_pick(columns, middle.x, middle.y, GTK_PICK_DEFAULT);
    ASSERT_TRUE(buttonPicture && GTK_IS_PICTURE(buttonPicture));
    // Read before the pointer moves; after that it could already be the mouse-over picture.
    GdkPaintable* const before = gtk_picture_get_paintable(GTK_PICTURE(buttonPicture));
    mInput->moveTo(columns, middle.x, middle.y);
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return gtk_picture_get_paintable(GTK_PICTURE(buttonPicture)) != before; }))
        << "the mouse-over picture";
    shoot("table-list-6-button-under-the-pointer");
}

namespace
{
// Downloads of the structures' models: a row still loading shows its share
// done in the second column, a finished one its size.
class cDownloadList : public cStructureList
{
public:
    std::optional<float> getProgress(IndexPath const& row, size_t column) override
    {
        // No value means no bar, and the cell falls back to its text. Row 1 with 0.25 gives a bar
        // in column 1; row 0 with 1.0 gives none, nor does any row in column 0.
        if (column != 1 || mDone.at(row[0]) >= 1.0f)
            return std::nullopt;
        return mDone.at(row[0]);
    }
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        return column == 1 ? zopCore::cString("2.4 MB") : cStructureList::getText(row, column);
    }

    // One share for each of the eight names. Three are below 1, so three bars are expected at
    // first.
    std::vector<float> mDone{1.0f, 0.25f, 0.5f, 1.0f, 0.75f, 1.0f, 1.0f, 1.0f};
};

// The progress bars shown under the widget, by their fractions.
void collectBars(GtkWidget* widget, std::vector<double>& fractions)
{
    // Only mapped bars count, so a bar that a finished row keeps hidden is left out.
    if (GTK_IS_PROGRESS_BAR(widget) && gtk_widget_get_mapped(widget))
        fractions.push_back(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widget)));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        collectBars(child, fractions);
}

std::vector<double> shownBars(GtkWidget* widget)
{
    std::vector<double> fractions;
    collectBars(widget, fractions);
    // The order of widgets in the tree need not be that of the rows, so the fractions are sorted
    // before they are compared.
    std::sort(fractions.begin(), fractions.end());
    return fractions;
}
} // namespace

TEST_F(TableListPane, ATextCellShowsAProgressBarWhileItsRowIsUnderWay)
{
    auto const downloads = std::make_shared<cDownloadList>();
    mList = downloads;
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Model", 140.0f));
    mPane->setShowColumnHeaders(true);
    mPane->setRowHeight(30);
    show("Downloads");
    ASSERT_TRUE(ui_test::waitUntil([&] { return shownBars(table()->widget()).size() == 3; }));
    // Quarters and halves are exact in both float and double, so they can be compared for equality
    // after the conversion.
    EXPECT_EQ(shownBars(table()->widget()), (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_NE(labelOf("2.4 MB"), nullptr) << "finished rows show their text";
    shoot("table-list-7-progress");

    // The heart's model arrives: its bar goes and the text shows.
    downloads->mDone[1] = 1.0f;
    // The share is changed first, since the table asks for the row's progress again when it hears
    // this. The 0.25 bar is the one that goes.
    downloads->rowChanged.fire(IndexPath(size_t{1}));
    EXPECT_TRUE(ui_test::waitUntil([&] { return shownBars(table()->widget()).size() == 2; }));
    EXPECT_EQ(shownBars(table()->widget()), (std::vector<double>{0.5, 0.75}));
}

namespace
{
// Whether the custom cell showing the label is drawn disabled.
bool isDimmed(GtkWidget* label)
{
    // The cell's row is two levels above its label. The call reads the row's own flag and not one
    // inherited from further up, so a disabled table would not pass for a disabled cell.
    GtkWidget* row = gtk_widget_get_parent(gtk_widget_get_parent(label));
    return !gtk_widget_get_sensitive(row);
}
} // namespace

// A focused (edited) cell keeps its row in view and disables every other
// cell and the scrolling, until it gives the focus up.
TEST_F(TableListPane, AFocusedCellLocksTheRestOfTheList)
{
    // Makes 24 rows of 44, about 1056 in height against a view of 320, so there is something to
    // scroll. Without that the wheel check would prove nothing.
    for (int more = 0; more < 16; ++more)
        mList->mNames.push_back("Vertebra " + std::to_string(more + 1));
    mList->mShown.resize(mList->mNames.size(), true);
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
    mPane->setCustomRowXibName([](IndexPath const&) { return zopCore::cString("StructureCell"); });
    mPane->setCustomCellFactory([](zopCore::cString const&) -> std::shared_ptr<cCustomTableCell>
                                { return std::make_shared<cStructureCell>(); });
    mPane->setCustomRowHeight([](IndexPath const&) { return 44; });
    show("Focus");
    ASSERT_NE(labelOf("Skull"), nullptr);
    auto const peer = std::dynamic_pointer_cast<cNativeTableListPane>(mPane->getNativeComponent());
    auto const heart = peer->customTableCellViewForRow(IndexPath(size_t{1}));
    auto const skull = peer->customTableCellViewForRow(IndexPath(size_t{0}));
    ASSERT_TRUE(heart && skull);

    // The cells and the scrolling flag change within this call, so they are checked at once; the
    // look of the widgets follows later and is waited for.
    heart->setCellFocused(true);
    EXPECT_FALSE(table()->isScrollingEnabled());
    EXPECT_FALSE(skull->isCellEnabled()) << "the other cells are disabled";
    EXPECT_TRUE(heart->isCellEnabled());
    GtkAdjustment* scrolled = gtk_scrolled_window_get_vadjustment(table()->scrolledWindow());
    ASSERT_NE(labelOf("Skull"), nullptr);
    EXPECT_TRUE(ui_test::waitUntil([&] { return isDimmed(labelOf("Skull")); }, std::chrono::seconds(10)));
    // Read after the focus was given, because bringing the focused row into view may itself
    // scroll.
    double const kept = gtk_adjustment_get_value(scrolled);
    mInput->moveTo(table()->widget(), 100, 100);
    // In X11 button 5 is one notch of the wheel downwards.
    mInput->button(5, true);
    mInput->button(5, false);
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(gtk_adjustment_get_value(scrolled), kept) << "the wheel does not scroll the locked list";
    shoot("table-list-8-focused-cell");

    heart->setCellFocused(false);
    EXPECT_TRUE(table()->isScrollingEnabled());
    EXPECT_TRUE(skull->isCellEnabled());
    // The same notch at the same place now has to scroll, which shows that the lock, and not the
    // input, held the list still before.
    mInput->button(5, true);
    mInput->button(5, false);
    EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_adjustment_get_value(scrolled) > kept; },
                                   std::chrono::seconds(10)));
}

namespace
{
// A cell edited in place: its name field refuses "/", accepting keeps the
// name, cancelling drops it; where offered, the veil's button ends the edit.
class cRenamedCell : public cStructureCell
{
public:
    void updateUI() override
    {
        // The base writes the name from the list, and an accepted name then goes over it. Without
        // that order each refresh would bring the old name back.
        cStructureCell::updateUI();
        if (!mKept.empty())
            setText(mKept);
    }
    // The table reads the state of the edit from here. Outside an edit the entry fields keep their
    // defaults, while the notice is passed on in either case.
    sEditFields editFields() const override
    {
        sEditFields fields;
        if (mEditing)
        {
            fields.mName = mName;
            fields.mDescription = mNote;
            fields.mControlsShown = true;
            fields.mNameFocused = true;
            fields.mReplaceShown = mReplaceOffered;
        }
        fields.mAlert = mAlert;
        fields.mAlertDetail = mAlertDetail;
        return fields;
    }
    void editFieldTyped(EditField field, zopCore::cString const& text) override
    {
        std::string typed = text.toStdString();
        // Typing "Apex/" leaves "Apex". The entry is then expected to show the stored text, which
        // is how a refused character disappears from it.
        typed.erase(std::remove(typed.begin(), typed.end(), '/'), typed.end());
        (field == EditField::kName ? mName : mNote) = typed;
    }
    void acceptEdit() override
    {
        // Stored before updateUI(), which reads it to set the cell's text.
        mKept = mName;
        mEditing = false;
        updateUI();
    }
    // Leaves mKept alone, so the row keeps the name it had. The typed text remains in mName until
    // the next edit overwrites it.
    void cancelEdit() override
    {
        ++mCancelled;
        mEditing = false;
    }
    void replaceWithCurrentView() override
    {
        ++mReplaced;
        mEditing = false;
    }

    bool mEditing = false;
    bool mReplaceOffered = false;
    int mReplaced = 0;
    std::string mName;
    std::string mNote;
    // Empty until an edit is accepted; empty also means that the name from the list is shown.
    std::string mKept;
    std::string mAlert;
    std::string mAlertDetail;
    int mCancelled = 0;
};

} // namespace

// While a cell is edited its row shows the cell's entries, which take the
// keys: typing reaches the cell's fields (and shows what the cell kept of
// it), Escape cancels, Return accepts, a click in the entry is no row click;
// the veil on the picture shows only where the cell offers it and its button
// reaches the cell; the cell's notice shows below its texts.
TEST_F(TableListPane, AnEditedCellShowsItsEntriesAndTakesTheKeys)
{
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::CustomView, "", -1.0f));
    mPane->setCustomRowXibName([](IndexPath const&) { return zopCore::cString("StructureCell"); });
    mPane->setCustomCellFactory([](zopCore::cString const&) -> std::shared_ptr<cCustomTableCell>
                                { return std::make_shared<cRenamedCell>(); });
    mPane->setCustomRowHeight([](IndexPath const&) { return 72; });
    int clicks = 0;
    mPane->customCellClicked.connect(&clicks, [&](void*) { ++clicks; });
    show("Renaming");
    ASSERT_NE(labelOf("Heart"), nullptr);
    auto const peer = std::dynamic_pointer_cast<cNativeTableListPane>(mPane->getNativeComponent());
    // The pane returns the general cell type. The test needs the derived one to start edits and to
    // read what reached the cell.
    auto const heart =
        std::dynamic_pointer_cast<cRenamedCell>(peer->customTableCellViewForRow(IndexPath(size_t{1})));
    ASSERT_TRUE(heart);
    // Starts an edit from the cell's side: the state is set first, then the list asks for a
    // redraw, in which the table reads the fields and shows the entry. Returns the entry once it
    // has the focus, or null after ten seconds.
    auto const edit = [&]
    {
        heart->mEditing = true;
        heart->mName = "Heart";
        mList->displayChanged.fire();
        GtkWidget* entry = nullptr;
        EXPECT_TRUE(ui_test::waitUntil(
            [&] { return (entry = ui_test::findFocusedEntry(table()->widget())) != nullptr; },
            std::chrono::seconds(10)));
        return entry;
    };

    GtkWidget* entry = edit();
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entry)), "Heart");
    // A press inside the entry must not count as a click on the row, which the click count at the
    // end of the test checks.
    mInput->click(entry, 8, gtk_widget_get_height(entry) / 2.0);
    // Selects the whole text, so that what is typed replaces "Heart" instead of being added to it.
    mInput->key(XK_a, {XK_Control_L});
    mInput->type("Apex/");
    ASSERT_TRUE(ui_test::waitUntil([&] { return heart->mName == "Apex"; }, std::chrono::seconds(10)));
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(entry)), "Apex") << "the refused slash is gone";
    shoot("table-list-9-edited-cell");
    mInput->key(XK_Escape);
    ASSERT_TRUE(ui_test::waitUntil([&] { return heart->mCancelled == 1; }, std::chrono::seconds(10)));
    // The entry is only hidden when the edit ends, so the pointer can still be asked whether it is
    // mapped.
    EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(entry); }, std::chrono::seconds(10)));
    EXPECT_EQ(heart->mKept, "");

    // A second edit begins with "Heart" again, not with the text left by the cancelled one.
    entry = edit();
    ASSERT_NE(entry, nullptr);
    mInput->key(XK_a, {XK_Control_L});
    mInput->type("Apex");
    mInput->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return heart->mKept == "Apex"; }, std::chrono::seconds(10)));
    EXPECT_NE(labelOf("Apex"), nullptr);

    EXPECT_EQ(ui_test::findIconButton(table()->widget(), "view-refresh-symbolic"), nullptr)
        << "no veil unless offered";
    // Set before the edit starts, because the offer is read together with the other fields.
    heart->mReplaceOffered = true;
    ASSERT_NE(edit(), nullptr);
    GtkWidget* replace = nullptr;
    ASSERT_TRUE(ui_test::waitUntil(
        [&] {
            return (replace = ui_test::findIconButton(table()->widget(), "view-refresh-symbolic")) != nullptr;
        },
        std::chrono::seconds(10)));
    shoot("table-list-10-replace-veil");
    mInput->click(replace, gtk_widget_get_width(replace) / 2.0, gtk_widget_get_height(replace) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return heart->mReplaced == 1; }, std::chrono::seconds(10)));
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return !gtk_widget_get_mapped(replace); }, std::chrono::seconds(10)));
    EXPECT_EQ(clicks, 0) << "presses in the entry and on the veil are theirs";

    // No edit is under way now, so this also shows that a notice does not depend on one. The
    // longer text goes into the label's tooltip.
    heart->mAlert = "Something went wrong";
    heart->mAlertDetail = "The disk is full.";
    mList->displayChanged.fire();
    GtkWidget* const alert = labelOf("Something went wrong");
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(gtk_widget_get_tooltip_text(alert), "The disk is full.") << "the notice's detail";
}

namespace
{
// Records the Edit actions it is given, with the names of the rows selected then.
class cRowClipboard : public cClipboard
{
public:
    // Allows copy, delete and select all but leaves cut and paste alone, which gives the menu both
    // enabled and disabled items to show.
    explicit cRowClipboard(cTableListPane const& pane, cStructureList const& list) : mPane(pane), mList(list)
    {
        setCopyEnabled(true);
        setDeleteEnabled(true);
        setSelectAllEnabled(true);
    }
    void cut() override { mDone.push_back("cut"); }
    void copy() override { mDone.push_back("copy " + selectedNames()); }
    void paste() override { mDone.push_back("paste"); }
    void selectAll() override { mDone.push_back("select all"); }
    void doDelete() override { mDone.push_back("delete " + selectedNames()); }

    std::vector<std::string> mDone;

private:
    // Read at the moment of the action, so the record shows which rows were selected then. Rows 0
    // and 1 give "Skull, Heart"; without a selection the text is empty.
    std::string selectedNames() const
    {
        std::string names;
        for (IndexPath const& row : mPane.selectedIndices())
            names += (names.empty() ? "" : ", ") + mList.mNames.at(row[0]);
        return names;
    }
    // Both are references, so the pane and the list have to outlive this object.
    cTableListPane const& mPane;
    cStructureList const& mList;
};
} // namespace

// Lays out its own window instead of calling show(), because the menu bar has to stand in the same
// window as the table.
TEST_F(TableListPane, TheEditMenuActsOnTheSelectedRowsThroughTheTablesClipboard)
{
    auto bar = std::make_shared<cMenuBar>();
    bar->initialize();
    // Done before the bar's view is made below, since that view is given the main menu which
    // exists at that moment.
    bar->setDisplayable(true);
    auto const edit = cEditMenu::createEditMenu(false);
    bar->addMenuComponent(edit);
    mPane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Structure", -1.0f));
    mPane->setSelectionType(SelectionType::Multiple);
    auto const clipboard = std::make_shared<cRowClipboard>(*mPane, *mList);
    mPane->setClipboard(clipboard);
    mPane->setListDataSource(mList);
    mPane->initialize();
    mPane->setBounds({0, 0, 360, 320});
    mPane->setDisplayable(true);
    ASSERT_NE(table(), nullptr);
    platform::toolkit::Box box(true, 0);
    platform::toolkit::MenuBarView barView(platform::toolkit::Menu::mainMenu());
    box.append(barView);
    gtk_widget_set_size_request(table()->widget(), 360, 320);
    gtk_box_append(GTK_BOX(box.widget()), table()->widget());
    mWindow->setContentView(box);
    mWindow->setTitle("Structures");
    mWindow->show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(table()->widget()));

    // Opens the menu and picks an item as a user would. The popover has to be drawn before the
    // second click, or the click would find nothing in its place.
    auto chooseFromEdit = [&](std::string const& item)
    {
        ui_test::clickLabel(*mInput, barView.widget(), "Edit");
        GtkWidget* label = nullptr;
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return (label = ui_test::findLabel(barView.widget(), item)) != nullptr; }));
        GtkWidget* popover = gtk_widget_get_ancestor(label, GTK_TYPE_POPOVER);
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::clickLabel(*mInput, barView.widget(), item);
    };
    auto const enabled = [&](std::shared_ptr<cMenuItem> const& item)
    {
        auto* platformItem =
            static_cast<platform::toolkit::MenuItem*>(item->nativeMenuComponent()->getNativeMenuItem());
        // The flag is only as fresh as the last validation, so it is worked out again before being
        // read.
        platformItem->validate();
        return platformItem->isEnabled();
    };

    mInput->click(labelOf("Heart"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices() == IndexPathSet{IndexPath(1)}; }));
    ASSERT_NO_FATAL_FAILURE(chooseFromEdit("Copy"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return !clipboard->mDone.empty(); }));
    EXPECT_EQ(clipboard->mDone.back(), "copy Heart");

    // Select All selects every row; Delete then gets them all.
    ASSERT_NO_FATAL_FAILURE(chooseFromEdit("Select All"));
    // The pane selects the rows itself. The clipboard's own selectAll would have added a record,
    // and the count of two after Delete leaves no room for one.
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices().size() == mList->mNames.size(); }));
    ui_test::clickLabel(*mInput, barView.widget(), "Edit");
    GtkWidget* cut = nullptr;
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (cut = ui_test::findLabel(barView.widget(), "Cut")) != nullptr; }));
    GtkWidget* popover = gtk_widget_get_ancestor(cut, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "table-edit-menu");
    // Validated while the menu is open and every row is selected, so the disabled items follow
    // from the clipboard and not from an empty selection.
    EXPECT_FALSE(enabled(edit->cutMenuItem())) << "the clipboard cannot cut";
    EXPECT_FALSE(enabled(edit->pasteMenuItem()));
    EXPECT_TRUE(enabled(edit->deleteMenuItem()));
    ui_test::clickLabel(*mInput, barView.widget(), "Delete");
    ASSERT_TRUE(ui_test::waitUntil([&] { return clipboard->mDone.size() == 2; }));
    EXPECT_EQ(clipboard->mDone.back(),
              "delete Skull, Heart, Left lung, Right lung, Liver, Stomach, Left kidney, "
              "Right kidney");

    // Without a clipboard only Select All is left.
    mPane->setClipboard(nullptr);
    // Brings the selection from eight rows down to one, so Copy and Delete still have a row to act
    // on and are disabled only for want of a clipboard.
    mInput->click(labelOf("Liver"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return mPane->selectedIndices().size() == 1; }));
    ui_test::clickLabel(*mInput, barView.widget(), "Edit");
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (cut = ui_test::findLabel(barView.widget(), "Cut")) != nullptr; }));
    popover = gtk_widget_get_ancestor(cut, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "table-edit-menu-without-clipboard");
    // Closes the open menu before the test ends; the items can be validated without it.
    mInput->key(XK_Escape);
    EXPECT_FALSE(enabled(edit->copyMenuItem()));
    EXPECT_FALSE(enabled(edit->deleteMenuItem()));
    EXPECT_TRUE(enabled(edit->selectAllMenuItem()));
    // Still the two earlier records, so the clipboard that was taken away has not been called
    // again.
    EXPECT_EQ(clipboard->mDone.size(), 2u);
    // The main menu is shared by the whole process, so this bar's menu is not left for the next
    // test.
    platform::toolkit::Menu::setMainMenu(nullptr);
}
