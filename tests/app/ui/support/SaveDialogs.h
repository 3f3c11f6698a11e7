#pragma once

// The save dialog answered as a person would: the file's whole path typed over
// the proposed name (all of it, or only what the dialog selected of it: the
// name before its extension), then Return. Included after the running
// application's support.

#include <string>
#include <vector>

namespace ui_test
{

// What the dialog's title said, what it proposed and listed.
struct sSaveDialog
{
    std::string mTitle;
    std::string mProposedName;
    std::vector<std::string> mFilters;
};

inline void answerSaveDialog(std::string const& path, std::string const& screenshot, sSaveDialog& seen,
                             bool overWholeName = true)
{
    GtkWidget* const dialog = ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ui_test::waitUntilDrawn(dialog));
    GtkWidget* entry = nullptr;
    ASSERT_TRUE(ui_test::waitUntil([&] { return (entry = ui_test::findFocusedEntry(dialog)) != nullptr; }));
    seen.mTitle = ui_test::titleOnScreen(dialog);
    seen.mProposedName = gtk_editable_get_text(GTK_EDITABLE(entry));
    GListModel* const filters = gtk_file_chooser_get_filters(GTK_FILE_CHOOSER(dialog));
    for (guint i = 0; i < g_list_model_get_n_items(filters); ++i)
    {
        auto* const filter = static_cast<GtkFileFilter*>(g_list_model_get_item(filters, i));
        char const* const name = gtk_file_filter_get_name(filter);
        seen.mFilters.emplace_back(name ? name : "");
        g_object_unref(filter);
    }
    g_object_unref(filters);
    ui_test::saveScreenshot(dialog, screenshot);
    ui_test::XInput input;
    // The keyboard follows the pointer on a display without a window manager.
    input.moveTo(entry, 4, 4);
    if (overWholeName)
        input.key(XK_a, {XK_Control_L});
    input.type(path);
    input.key(XK_Return);
}

} // namespace ui_test
