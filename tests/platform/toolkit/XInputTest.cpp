// The X test input that the window tests drive the program with: what it sends
// must arrive as a person's keys, clicks, drags and wheel turns would.

#include "UiTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Uses a bare GTK window instead of the toolkit's, so a failure here points at the test input and
// not at the toolkit's event handling.
class XInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        mWindow = gtk_window_new();
        gtk_window_set_default_size(GTK_WINDOW(mWindow), 320, 240);
    }
    // GTK keeps its own reference to a toplevel window, so it lives on until it is destroyed
    // explicitly.
    void TearDown() override { gtk_window_destroy(GTK_WINDOW(mWindow)); }

    void show(GtkWidget* content)
    {
        gtk_window_set_child(GTK_WINDOW(mWindow), content);
        gtk_window_present(GTK_WINDOW(mWindow));
        ASSERT_TRUE(ui_test::waitUntilDrawn(mWindow));
    }

    GtkWidget* mWindow = nullptr;
};

std::string textOf(GtkWidget* entry)
{
    // GTK owns the returned characters and may replace them at the next edit; the std::string is a
    // copy.
    return gtk_editable_get_text(GTK_EDITABLE(entry));
}

TEST_F(XInputTest, TypesEveryPrintableCharacterAndTheEditingKeys)
{
    GtkWidget* const entry = gtk_entry_new();
    show(entry);
    ui_test::XInput input;
    ASSERT_EQ(ui_test::waitUntilShown(mWindow, [](GtkWidget* widget) { return GTK_IS_ENTRY(widget); }),
              entry);
    input.click(entry);
    // A GtkEntry passes the focus to the text widget inside it, its first child, so asking the
    // entry itself would not do.
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_has_focus(gtk_widget_get_first_child(entry)); }));

    std::string printable;
    // Space to tilde, codes 32 to 126: 95 characters.
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    input.type(printable);
    // The longer limit leaves room for all 95 to arrive one after another.
    EXPECT_TRUE(ui_test::waitUntil([&] { return textOf(entry) == printable; }, std::chrono::seconds(20)))
        << textOf(entry);

    // The steps leave "b": the old text is selected and erased, "ab" is typed, Left puts the caret
    // between the letters, X gives "aXb", Shift+Home selects "aX" and Delete removes it.
    input.keys("Ctrl+a");
    input.keys("BackSpace");
    input.type("ab");
    input.keys("Left");
    input.type("X");
    input.keys("Shift+Home");
    input.keys("Delete");
    EXPECT_TRUE(ui_test::waitUntil([&] { return textOf(entry) == "b"; })) << textOf(entry);
}

TEST_F(XInputTest, DoubleClickDragAndWheelArriveAtTheWidget)
{
    GtkWidget* const area = gtk_drawing_area_new();
    // Taller than the 240 high window, so there is something to scroll.
    gtk_widget_set_size_request(area, 300, 600);
    GtkWidget* const scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), area);
    int presses = 0;
    GtkGesture* const click = gtk_gesture_click_new();
    // The handler stores the press count, it does not add up: a double click reports 1 and then 2.
    g_signal_connect(
        click, "pressed",
        G_CALLBACK(+[](GtkGestureClick*, int count, double, double, int* seen) { *seen = count; }), &presses);
    // The widget takes over the controller, so it is not released here.
    gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(click));
    double dragged = 0;
    GtkGesture* const drag = gtk_gesture_drag_new();
    g_signal_connect(drag, "drag-end",
                     G_CALLBACK(+[](GtkGestureDrag*, double x, double, double* seen) { *seen = x; }),
                     &dragged);
    gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(drag));
    show(scroller);
    ui_test::XInput input;

    input.doubleClick(area, 40, 40);
    EXPECT_TRUE(ui_test::waitUntil([&] { return presses == 2; })) << presses;

    input.drag(area, 40, 60, 140, 60);
    // The horizontal offset is 140 - 40 = 100, give or take 10.
    EXPECT_TRUE(ui_test::waitUntil([&] { return dragged > 90 && dragged < 110; })) << dragged;

    GtkAdjustment* const vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    input.scroll(scroller, 3);
    EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_adjustment_get_value(vertical) > 0; }));
    // The same number of steps back must end exactly at the top.
    input.scroll(scroller, -3);
    EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_adjustment_get_value(vertical) == 0; }));
}

} // namespace
