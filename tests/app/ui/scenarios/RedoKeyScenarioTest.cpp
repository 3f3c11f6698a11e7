// Undo and Redo on their keys in the running application, under a window
// manager: a pin placed with P and a click, taken back with Control+Z and
// brought back with Control+Shift+Z while the lesson pane has the keyboard.
// Shift pressed after Control is a key press of its own: it must not choose a
// menu item that has no key (an image export, which opened its save dialog).
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"

#include <memory>
#include <optional>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "ScenarioSupport.h"
// After the running application's helpers it builds on.
#include "../views/RunningViews.h"
#include "WindowManager.h"

namespace
{

using namespace std::chrono_literals;
using namespace scenario;

size_t userPinCount()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    return set ? set->getPins().size() : 0;
}

// A point of the 3D view where a structure shows, searched from the middle out.
std::optional<zopMath::Vector3<float>> structurePoint(GtkWidget* view)
{
    float const width = float(gtk_widget_get_width(view));
    float const height = float(gtk_widget_get_height(view));
    for (float dx : {0.0f, -0.05f, 0.05f, -0.1f, 0.1f})
    {
        zopMath::Vector3<float> const at{width * (0.5f + dx), height * 0.35f, 0};
        if (structureAt(at) != 0)
            return at;
    }
    return std::nullopt;
}

// A window of the program other than the main window, on screen.
GtkWidget* otherShownWindow(GtkWidget* main)
{
    GListModel* const toplevels = gtk_window_get_toplevels();
    GtkWidget* shown = nullptr;
    for (guint i = 0; i < g_list_model_get_n_items(toplevels) && !shown; ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (window != main && gtk_widget_get_mapped(window))
            shown = window;
    }
    return shown;
}

class RedoKeyScenarioTest : public cScenarioTest
{
};

TEST_F(RedoKeyScenarioTest, ControlShiftZRedoesThePinThatControlZTookBack)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    bool redone = false;
    bool dialogShown = false;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            GtkWidget* const widget = modelGLView()->widget();
            ASSERT_TRUE(waitForModelFrame());
            auto const pinAt = structurePoint(widget);
            ASSERT_TRUE(pinAt) << "a structure in the 3D view";
            ui_test::XInput input;
            input.moveTo(widget, pinAt->x, pinAt->y);
            input.key(XK_p);
            ASSERT_TRUE(ui_test::waitUntil([&] { return modelView()->getHoveredStructure() != 0; }, 10s));
            size_t const before = userPinCount();
            input.click(widget, pinAt->x + 1, pinAt->y);
            ASSERT_TRUE(ui_test::waitUntil([&] { return userPinCount() == before + 1; }, 10s)) << "a pin";
            // The pin's editor goes; the keys then reach the window.
            input.key(XK_Escape);
            app_test::settle(500ms);
            input.key(XK_Escape);
            app_test::settle(500ms);
            // A click on the lesson page's empty foot gives it the keyboard.
            input.click(window, 1100, 700);
            input.key(XK_z, {XK_Control_L});
            ASSERT_TRUE(ui_test::waitUntil([&] { return userPinCount() == before; }, 10s)) << "undone";
            // A window that the key opens instead (a modal one runs its own
            // loop) is pictured and closed from the main loop.
            auto const watching = std::make_shared<bool>(true);
            ui_test::repeatUntilDone(
                [watching, window, &dialogShown]
                {
                    if (!*watching)
                        return true;
                    GtkWidget* const other = otherShownWindow(window);
                    if (!other || !ui_test::waitUntilDrawn(other))
                        return false;
                    dialogShown = true;
                    ui_test::saveScreenshot(other, "redo-key-other-window");
                    gtk_window_close(GTK_WINDOW(other));
                    return true;
                });
            input.key(XK_z, {XK_Control_L, XK_Shift_L});
            redone = ui_test::waitUntil([&] { return userPinCount() == before + 1; }, 10s);
            ui_test::waitUntil([&] { return !otherShownWindow(window); }, 10s);
            *watching = false;
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "redo-key-redone");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(redone) << "Control+Shift+Z brings the pin back";
    EXPECT_FALSE(dialogShown) << "Control+Shift+Z opened a window";
}

} // namespace
