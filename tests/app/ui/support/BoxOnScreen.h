#pragma once

// A message box as a person sees it on the X screen: its heading, its text and
// its buttons in the order they stand, each counted only where the screen shows
// what the widget draws.

#include "platform/toolkit/Snapshot.h"

// Last: the X11 headers they bring define names that other headers use.
#include "MenuClicks.h"
#include "MessageBoxes.h"
#include "ScreenCapture.h"
#include "UiTest.h"
#include "WidgetOnScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace app_test
{

// The share of the widget's ink (its text and lines) that the screen shows at
// the widget's place: near 1 where the widget is on screen as drawn, low where
// another window covers it or it is not drawn at all. On a widget that paints
// its own ground (a button) the ink is what stands out from the ground, greyed
// text too; on one that does not (a label) it is its dark pixels.
inline double inkShownOnScreen(ui_test::sScreen const& screen, GtkWidget* widget)
{
    auto const place = screen.empty() ? std::nullopt : widgetOnScreen(widget);
    if (!place)
        return 0;
    int const left = place->mLeft;
    int const top = place->mTop;
    int const width = place->mWidth;
    int const height = place->mHeight;
    auto const picture = platform::toolkit::snapshotWidget(widget, width, height);
    if (!picture || width <= 0 || height <= 0)
        return 0;
    std::vector<uint8_t> drawn(size_t(width) * size_t(height) * 4);
    gdk_texture_download(picture.get(), drawn.data(), size_t(width) * 4);
    auto const brightness = [](uint8_t const* p) { return (int(p[0]) + p[1] + p[2]) / 3; };
    // The ground: the most common brightness of the opaque pixels, when they cover
    // most of the widget.
    std::vector<int> counts(256, 0);
    int opaque = 0;
    for (size_t i = 0; i < drawn.size(); i += 4)
        if (drawn[i + 3] == 255)
        {
            ++counts[brightness(&drawn[i])];
            ++opaque;
        }
    bool const grounded = opaque * 10 > width * height * 6;
    int const ground = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    int ink = 0;
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t const* const p = drawn.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            bool const isInk = p[3] == 255 && (grounded ? std::abs(brightness(p) - ground) > 40
                                                        : std::max({p[0], p[1], p[2]}) < 100);
            if (!isInk)
                continue;
            ++ink;
            int const sx = left + x;
            int const sy = top + y;
            if (sx < 0 || sy < 0 || sx >= screen.mWidth || sy >= screen.mHeight)
                continue;
            auto const shown = screen.at(sx, sy);
            if (std::abs(shown[0] - p[2]) <= 24 && std::abs(shown[1] - p[1]) <= 24 &&
                std::abs(shown[2] - p[0]) <= 24)
                ++same;
        }
    return ink ? double(same) / ink : 0;
}

// What a message box shows: the texts of its labels that the screen shows (the
// bold heading first, then the text below it, an empty label left out) and the
// titles of its buttons that can be pressed, left to right.
struct sBoxSeen
{
    std::vector<std::string> mTexts;
    std::vector<std::string> mButtons;
};

namespace box_detail
{
inline void collect(GtkWidget* widget, std::vector<GtkWidget*>& labels, std::vector<GtkWidget*>& buttons)
{
    if (!gtk_widget_get_mapped(widget))
        return;
    if (GTK_IS_BUTTON(widget) && !GTK_IS_CHECK_BUTTON(widget))
    {
        buttons.push_back(widget);
        return;
    }
    if (GTK_IS_LABEL(widget) && *gtk_label_get_text(GTK_LABEL(widget)) != '\0')
        labels.push_back(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        collect(child, labels, buttons);
}

inline double leftOf(GtkWidget* widget)
{
    graphene_rect_t bounds;
    GtkWidget* const root = GTK_WIDGET(gtk_widget_get_native(widget));
    return gtk_widget_compute_bounds(widget, root, &bounds) ? bounds.origin.x : 0;
}

inline std::string buttonTitle(GtkWidget* button)
{
    std::vector<GtkWidget*> labels;
    std::vector<GtkWidget*> inner;
    for (GtkWidget* child = gtk_widget_get_first_child(button); child;
         child = gtk_widget_get_next_sibling(child))
        collect(child, labels, inner);
    return labels.empty() ? std::string() : gtk_label_get_text(GTK_LABEL(labels.front()));
}
} // namespace box_detail

// Captures the screen as <name>.png and reads the box off it.
inline sBoxSeen seeBox(GtkWidget* box, std::string const& name)
{
    ui_test::sScreen const screen = ui_test::captureScreen(name);
    std::vector<GtkWidget*> labels;
    std::vector<GtkWidget*> buttons;
    box_detail::collect(box, labels, buttons);
    std::sort(buttons.begin(), buttons.end(),
              [](GtkWidget* a, GtkWidget* b) { return box_detail::leftOf(a) < box_detail::leftOf(b); });
    constexpr double kShown = 0.9;
    sBoxSeen seen;
    for (GtkWidget* const label : labels)
        if (inkShownOnScreen(screen, label) >= kShown)
            seen.mTexts.push_back(gtk_label_get_text(GTK_LABEL(label)));
    for (GtkWidget* const button : buttons)
        if (gtk_widget_is_sensitive(button) && inkShownOnScreen(screen, button) >= kShown)
            seen.mButtons.push_back(box_detail::buttonTitle(button));
    return seen;
}

// A message box's heading and text, one under the other.
inline std::string boxText(GtkWidget* box)
{
    gchar* heading = nullptr;
    gchar* secondary = nullptr;
    g_object_get(box, "text", &heading, "secondary-text", &secondary, nullptr);
    std::string const shown = std::string(heading ? heading : "") + "\n" + (secondary ? secondary : "");
    g_free(heading);
    g_free(secondary);
    return shown;
}

// The message box whose heading or text holds the part, once it is on screen,
// drawn and holds the keyboard; null when none came in time.
inline GtkWidget* waitForBox(std::string const& part,
                             std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    GtkWidget* box = nullptr;
    if (!ui_test::waitUntil([&] { return (box = messageBoxSaying(part)) != nullptr; }, timeout) ||
        !ui_test::waitUntilDrawn(box))
        return nullptr;
    ui_test::waitUntilFocused(box);
    return box;
}

// Clicks the box's button of that title; false at once when the box has no such
// button. The box goes once the caller returns to the loop the box runs (a box
// called from inside its own loop cannot close under its caller).
inline bool pressBoxButton(GtkWidget* box, std::string const& title)
{
    if (!ui_test::waitUntil([&] { return ui_test::findLabel(box, title) != nullptr; },
                            std::chrono::seconds(2)))
        return false;
    ui_test::XInput input;
    ui_test::clickLabel(input, box, title);
    return true;
}

// One box a user expects: a part of its text, the title of the button they press
// and the name of the screenshot taken before.
struct sExpectedBox
{
    std::string mSaying;
    std::string mPress;
    std::string mPicture;
};

// What came of the expected boxes: each as seen on screen, in order, and the
// texts of the boxes that came instead (each answered with its first button, so
// that the program goes on). The test sets mOver once the program has ended.
struct sBoxesAnswered
{
    std::vector<sBoxSeen> mSeen;
    std::vector<std::string> mUnexpected;
    bool mOver = false;
};

// Answers the boxes as they come, from the main loop (also inside a box's own
// loop, so also while the program waits for the box); a box is looked at once
// it is drawn and holds the keyboard. A box still up after its answer is taken
// for the next one, and counts as unexpected when it is not.
inline std::shared_ptr<sBoxesAnswered> answerBoxes(std::vector<sExpectedBox> expected)
{
    auto const answered = std::make_shared<sBoxesAnswered>();
    ui_test::repeatUntilDone(
        [expected = std::move(expected), answered]
        {
            size_t const next = answered->mSeen.size();
            if (answered->mOver || next == expected.size())
                return true;
            GtkWidget* const shown = ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG);
            if (!shown)
                return false;
            GtkWidget* const box = waitForBox(expected[next].mSaying, std::chrono::seconds(2));
            if (!box)
            {
                answered->mUnexpected.push_back(boxText(shown));
                gtk_dialog_response(GTK_DIALOG(shown), 1000);
                return false;
            }
            answered->mSeen.push_back(seeBox(box, expected[next].mPicture));
            // A box without the button is answered with its first one, so that the program goes on.
            if (!pressBoxButton(box, expected[next].mPress))
            {
                ADD_FAILURE() << "the box has no button " << expected[next].mPress << ": "
                              << expected[next].mPicture;
                gtk_dialog_response(GTK_DIALOG(box), 1000);
            }
            return answered->mSeen.size() == expected.size();
        });
    return answered;
}

} // namespace app_test
