#pragma once

// The application's message boxes as a person sees and answers them.

#include "MenuClicks.h"
#include "UiTest.h"

#include <chrono>
#include <string>

namespace app_test
{

// A shown message box whose texts contain the part; null when there is none.
inline GtkWidget* messageBoxSaying(std::string const& part)
{
    GListModel* const toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        if (!GTK_IS_MESSAGE_DIALOG(window) || !gtk_widget_get_mapped(window))
            continue;
        gchar* text = nullptr;
        gchar* secondary = nullptr;
        g_object_get(window, "text", &text, "secondary-text", &secondary, nullptr);
        std::string const shown = std::string(text ? text : "") + "\n" + (secondary ? secondary : "");
        g_free(text);
        g_free(secondary);
        if (shown.find(part) != std::string::npos)
            return window;
    }
    return nullptr;
}

// Waits for the message box saying the part, saves its picture and answers it
// with a click on OK; answers whether it showed and went.
inline bool answerMessageBox(std::string const& part, std::string const& picture)
{
    GtkWidget* box = nullptr;
    if (!ui_test::waitUntil([&] { return (box = messageBoxSaying(part)) != nullptr; },
                            std::chrono::seconds(20)) ||
        !ui_test::waitUntilDrawn(box))
        return false;
    ui_test::saveScreenshot(box, picture);
    ui_test::XInput input;
    ui_test::clickLabel(input, box, "OK");
    return ui_test::waitUntil([&] { return messageBoxSaying(part) == nullptr; }, std::chrono::seconds(10));
}

} // namespace app_test
