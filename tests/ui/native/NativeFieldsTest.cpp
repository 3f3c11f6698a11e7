/*
 * Drives combo boxes, text and search fields, radio buttons and the file and colour choosers
 * through their GTK peers, mostly with synthesised X key and mouse input. Each test builds its
 * models, adds the field controls to the fixture's custom layout, and calls show() to put the
 * root's widget into a real window and wait until it is drawn. Input then reaches the widgets
 * asynchronously, so results are polled for with waitUntil before the models or the signals they
 * sent are checked. Widget handles are taken only after show(), because making the root
 * displayable comes first there.
 */
#include "platform/toolkit/Window.h"
#include "ui/cColorChooser.h"
#include "ui/cComboBox.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cFileChooser.h"
#include "ui/cGroupPanel.h"
#include "ui/cNativeColorChooser.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTextField.h"
#include "utilities/cExtensionFileFilter.h"

#include "TempFolder.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
// A root panel in a desktop window with the field controls placed on it, all
// through the desktop peers; the models record what the user did.
class NativeFieldsTest : public ::testing::Test
{
protected:
    // The toolkit is started before the X input and the window that depend on it, and the
    // component factory is in place before the root is initialised.
    void SetUp() override
    {
        ui_test::initToolkit();
        input = std::make_unique<ui_test::XInput>();
        window = std::make_unique<platform::toolkit::Window>();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        root->initialize();
        root->setBounds({0, 0, 420, 300});
        root->setLayoutManager(layout);
        // A backdrop over the whole root keeps the root's size free of the
        // controls' fixed heights.
        layout->addComponent(std::make_shared<cPanel>(), Bounds{0, 0, 420, 300});
    }
    // Runs before the fixture's members are destroyed, so the root, the layout, the window and the
    // input go, in that order, with no factory installed.
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // The cast is unchecked: the component must have a GTK peer, and the tests ask for its handle
    // only once the root is displayable.
    static GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
    {
        return static_cast<GtkWidget*>(component->getNativeHandle());
    }
    // The root has to be displayable before its widget can be requested and handed to the window.
    // A failed wait is a fatal failure that leaves show() itself.
    void show()
    {
        root->setDisplayable(true);
        // Holds the widget to at least the model's 420 by 300, so coordinates measured in the root
        // agree with the bounds given to the layout.
        gtk_widget_set_size_request(widgetOf(root), 420, 300);
        gtk_window_set_child(window->gtkWindow(), widgetOf(root));
        window->setContentSize({420, 300});
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(root)));
    }
    std::unique_ptr<ui_test::XInput> input;
    std::unique_ptr<platform::toolkit::Window> window;
    std::shared_ptr<cCustomLayoutManager> layout = std::make_shared<cCustomLayoutManager>();
    std::shared_ptr<cPanel> root = std::make_shared<cPanel>();
};
} // namespace

TEST_F(NativeFieldsTest, ComboBoxAndCompletionFieldFollowTheUser)
{
    auto combo = std::make_shared<cComboBox>();
    combo->setItems({"Skeleton", "Muscles", "Nerves"});
    auto field = std::make_shared<cTextField>();
    field->setPopupItemsDataSource(
        [](zopCore::cString const& text)
        {
            // Keeps the names that begin with the typed text, in their listed order: "he" gives
            // "heart" as row 0 and "hepatic vein" as row 1, and drops "humerus".
            std::vector<zopCore::cString> out;
            for (char const* name : {"heart", "hepatic vein", "humerus"})
                if (zopCore::cString(name).startsWith(text))
                    out.emplace_back(name);
            return out;
        });
    auto search = std::make_shared<cSearchField>();
    search->setPlaceholderText("Find a structure");
    layout->addComponent(combo, Bounds{10, 10, 200, 34});
    layout->addComponent(field, Bounds{10, 60, 250, 34});
    layout->addComponent(search, Bounds{10, 110, 250, 34});
    auto group = std::make_shared<cGroupPanel>("Region");
    group->setLayoutManager(std::make_shared<cCustomLayoutManager>());
    layout->addComponent(group, Bounds{10, 160, 250, 100});
    // One line for each signal in order of arrival, so back() is the latest thing the user did.
    std::vector<std::string> log;
    combo->selectionChanged.connect(this,
                                    [&](unsigned long i) { log.push_back("combo " + std::to_string(i)); });
    field->completionSelected.connect(
        this, [&](uint64_t row, zopCore::cString const& entry)
        { log.push_back("picked " + std::to_string(row) + " " + entry.toStdString()); });
    int began = 0;
    field->editingBegan.connect(this, [&] { ++began; });
    show();

    // Adding and removing in the model reaches the drop-down; a vetoed choice snaps back.
    combo->addItem("Vessels");
    // The list is now Muscles, Nerves, Vessels. Index 0 stays selected but names the item that
    // moved up into it.
    combo->removeItemAtIndex(0);
    EXPECT_EQ(combo->selectedIndex(), 0u);
    EXPECT_EQ(combo->items()[0], "Muscles");
    gtk_widget_grab_focus(widgetOf(combo));
    // Space opens the focused drop-down, Down goes from row 0 to row 1 and Return takes that row.
    input->key(XK_space);
    input->key(XK_Down);
    input->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return combo->selectedIndex() == 1; }));
    EXPECT_EQ(log.back(), "combo 1");

    // Type into the completion field, move down the list and pick with Return.
    input->click(widgetOf(field), 20, 15);
    // Typing waits until editing has begun; keys sent earlier could go to the combo box, which had
    // the focus until the click.
    ASSERT_TRUE(ui_test::waitUntil([&] { return began == 1; }));
    input->type("he");
    ASSERT_TRUE(ui_test::waitUntil([&] { return field->text() == "he"; }));
    // The first Down reaches row 0, "heart", and the second row 1, "hepatic vein", which Return
    // then puts in the field.
    input->key(XK_Down);
    input->key(XK_Down);
    input->key(XK_Return);
    ASSERT_TRUE(ui_test::waitUntil([&] { return field->text() == "hepatic vein"; }));
    EXPECT_EQ(log.back(), "picked 1 hepatic vein");

    // The search field takes its text into the model.
    input->click(widgetOf(search), 120, 15);
    input->type("liver");
    ASSERT_TRUE(ui_test::waitUntil([&] { return search->text() == "liver"; }));
    graphene_rect_t placed{};
    // The bounds are computed in the root's coordinates. Only the top is compared, as the combo
    // keeps its own height of 22 although it was given 34.
    ASSERT_TRUE(gtk_widget_compute_bounds(widgetOf(combo), widgetOf(root), &placed));
    EXPECT_FLOAT_EQ(placed.origin.y, 10) << "placed at the model's bounds";
    ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(root)));
    ui_test::saveScreenshot(widgetOf(root), "native-fields");
    EXPECT_GT(group->getEffectiveInsets().top, group->getEffectiveInsets().bottom) << "the title takes room";
}

TEST_F(NativeFieldsTest, ChoosersPickAFileAndAColour)
{
    TempFolder folder;
    // The file must exist for the open dialog to accept it; the test compares only its path, so
    // the content is arbitrary.
    folder.write("femur.obj", "x");
    show();

    auto chooser = cFileChooser::make();
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>("obj", "Meshes"));
    // Types the path into the panel once it is up, as a person would.
    ui_test::WhenShown const typist(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                    [&]
                                    {
                                        input->type(folder.path("femur.obj"));
                                        input->key(XK_Return);
                                    });
    // The call returns only when the dialog has been answered, so the typist above must be in
    // place before it.
    EXPECT_EQ(chooser->showOpenDialog(root), zopCore::kExitStatusConfirmed);
    ASSERT_EQ(chooser->selectedFiles().size(), 1u);
    EXPECT_EQ(chooser->selectedFiles()[0].getPath().toString(), folder.path("femur.obj"));
    EXPECT_EQ(chooser->selectedFilter(), chooser->filters()[0]);

    auto colors = std::make_shared<cColorChooser>();
    colors->setCurrentColor({0, 0, 1, 1});
    colors->addAvailableColor("bone", {0.9f, 0.9f, 0.8f, 1});
    std::vector<cColorChooser::Color> seen;
    // Connected after the starting colour is set, so setting it cannot add an entry to the list.
    colors->colorChanged.connect(this, [&](cColorChooser::Color const& c) { seen.push_back(c); });
    // Unlike the file dialog this call returns while the panel is open, so the test has to look
    // for the panel itself.
    colors->showColorChooser();
    GtkWidget* panel = nullptr;
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (panel = ui_test::shownToplevel(GTK_TYPE_COLOR_CHOOSER_DIALOG)); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(panel));
    ui_test::saveScreenshot(panel, "native-colour-chooser");
    // The palette's first swatch is the named colour.
    input->click(gtk_dialog_get_widget_for_response(GTK_DIALOG(panel), GTK_RESPONSE_OK), 5, 5);
    // Waiting for the close comes first: the list would be empty in any case while the answer is
    // still on its way.
    ASSERT_TRUE(ui_test::waitUntil([&] { return colors->nativeColorChooser()->isClosed(); }));
    EXPECT_TRUE(seen.empty()) << "choosing the shown colour changes nothing";

    colors->setCurrentColor({0.5f, 0.25f, 0, 1});
    // Drops whatever the change in code reported, so that a later entry can only come from the
    // dialog.
    seen.clear();
    colors->showColorChooser();
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (panel = ui_test::shownToplevel(GTK_TYPE_COLOR_CHOOSER_DIALOG)); }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(panel));
    GdkRGBA const red{1, 0, 0, 1};
    // Sets the choice on the GTK dialog directly; the click on OK then has to carry it to the
    // model. The parts are 1 and 0, which floats hold exactly, so the colours can be compared with
    // ==.
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(panel), &red);
    input->click(gtk_dialog_get_widget_for_response(GTK_DIALOG(panel), GTK_RESPONSE_OK), 5, 5);
    ASSERT_TRUE(ui_test::waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(colors->currentColor(), (cColorChooser::Color{1, 0, 0, 1}));
}

// A field that selects its text on focus takes the keyboard with the click that
// reaches it: what is typed replaces the text, and its clear icon empties it.
// Taking the keyboard does not open the completion list.
TEST_F(NativeFieldsTest, AFieldThatSelectsOnFocusTakesTheKeyboardWithAClick)
{
    auto field = std::make_shared<cTextField>();
    field->setAutoSelectOnFocus(true);
    field->setText("Lung");
    field->setPopupItemsDataSource(
        [](zopCore::cString const&) {
            // Offers both entries whatever the text is, so a list that stays closed after the
            // click is not closed for want of matches.
            return std::vector<zopCore::cString>{"Right lung", "Left lung"};
        });
    auto other = std::make_shared<cTextField>();
    layout->addComponent(other, Bounds{10, 10, 250, 34});
    layout->addComponent(field, Bounds{10, 60, 250, 34});
    show();
    GtkWidget* const entry = widgetOf(field);
    // Puts the keyboard in the other field first, so that the focus seen later must come from the
    // click on the tested one.
    input->click(widgetOf(other), 40, 15);
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return ui_test::findFocusedEntry(widgetOf(root)) == widgetOf(other); }));
    auto const listShown = [&]
    {
        return ui_test::findWidget(entry,
                                   [](GtkWidget* candidate) {
                                       // A popover can exist in the widget tree while it is
                                       // closed; only a mapped one counts as shown.
                                       return GTK_IS_POPOVER(candidate) && gtk_widget_get_mapped(candidate);
                                   }) != nullptr;
    };

    input->click(entry, 40, 15);
    ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(widgetOf(root)) == entry; }))
        << "the click gives the field the keyboard";
    // Declared outside the wait so that a failure can print the last range seen. "Lung" has four
    // characters, so a full selection runs from 0 to 4.
    int start = 0, end = 0;
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        { return gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end) && end - start == 4; },
        std::chrono::seconds(10)))
        << "with its text selected: " << start << " to " << end;
    EXPECT_FALSE(listShown());

    input->type("Apex");
    ASSERT_TRUE(ui_test::waitUntil([&] { return field->text() == "Apex"; }, std::chrono::seconds(10)))
        << field->text().toStdString();
    ASSERT_TRUE(ui_test::waitUntil(listShown)) << "typing opens the list";
    // Escape goes to the open list and BackSpace then to the text, which loses its last letter:
    // "Apex" becomes "Ape".
    input->key(XK_Escape);
    input->key(XK_BackSpace);
    ASSERT_TRUE(ui_test::waitUntil([&] { return field->text() == "Ape"; })) << field->text().toStdString();

    GtkWidget* const clear =
        ui_test::findWidget(entry,
                            [](GtkWidget* candidate)
                            {
                                // The type is checked before the icon name is read, and an image
                                // may have no name, so null is ruled out before the string is
                                // built.
                                char const* const icon = GTK_IS_IMAGE(candidate)
                                                             ? gtk_image_get_icon_name(GTK_IMAGE(candidate))
                                                             : nullptr;
                                return icon && std::string(icon) == "edit-clear-symbolic";
                            });
    ASSERT_TRUE(clear) << "the field shows a clear icon";
    input->click(clear, gtk_widget_get_width(clear) / 2.0, gtk_widget_get_height(clear) / 2.0);
    ASSERT_TRUE(ui_test::waitUntil([&] { return field->text().isEmpty(); })) << field->text().toStdString();
}

// A radio button and a combo box are 22 high, a text or search field 25,
// whatever room they are given, and GTK draws each in that height.
TEST_F(NativeFieldsTest, RadioButtonsCombosAndFieldsHaveTheirFixedHeights)
{
    auto combo = std::make_shared<cComboBox>();
    combo->setItems({"Skeleton", "Muscles"});
    auto field = std::make_shared<cTextField>();
    field->setText("Femur");
    auto search = std::make_shared<cSearchField>();
    search->setText("Tibia");
    auto radio = std::make_shared<cRadioButton>("Front", true);
    struct sRow
    {
        std::shared_ptr<cComponent> mControl;
        int mHeight;
    };
    // One table serves both the placing and the checking, so each control is measured against the
    // height it was placed with.
    std::vector<sRow> const rows{{radio, 22}, {combo, 22}, {field, 25}, {search, 25}};
    int y = 10;
    for (sRow const& row : rows)
    {
        row.mControl->initialize();
        layout->addComponent(row.mControl, Bounds{10, y, 200, row.mHeight});
        // A step of 40 is more than the tallest control, 25, so the rows at 10, 50, 90 and 130 do
        // not overlap.
        y += 40;
    }
    show();
    for (sRow const& row : rows)
    {
        GtkWidget* const widget = widgetOf(row.mControl);
        SCOPED_TRACE(G_OBJECT_TYPE_NAME(widget));
        // Preferred, minimum and maximum agree, which leaves a layout no height to choose but this
        // one.
        EXPECT_EQ(row.mControl->getPreferredSize().height, row.mHeight);
        EXPECT_EQ(row.mControl->getMinimumSize().height, row.mHeight);
        EXPECT_EQ(row.mControl->getMaximumSize().height, row.mHeight);
        graphene_rect_t drawn{};
        // Measured against the widget itself, the bounds give its own drawn size whatever its
        // place in the root.
        ASSERT_TRUE(gtk_widget_compute_bounds(widget, widget, &drawn));
        EXPECT_EQ(int(drawn.size.height), row.mHeight) << "GTK draws it in that height";
    }
    EXPECT_GT(radio->getPreferredSize().width, 30) << "the width follows the title";
    ui_test::saveScreenshot(widgetOf(root), "native-fields-fixed-heights");
}
