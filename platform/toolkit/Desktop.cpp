#include "platform/toolkit/Desktop.h"

#include <gtk/gtk.h>

#include <memory>

namespace platform::toolkit
{

std::vector<sMonitor> monitors()
{
    std::vector<sMonitor> result;
    GListModel* list = gdk_display_get_monitors(gdk_display_get_default());
    for (guint index = 0; index < g_list_model_get_n_items(list); ++index)
    {
        auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(list, index));
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        char const* connector = gdk_monitor_get_connector(monitor);
        result.push_back({{double(area.x), double(area.y), double(area.width), double(area.height)},
                          gdk_monitor_get_scale_factor(monitor),
                          connector ? connector : ""});
        g_object_unref(monitor);
    }
    return result;
}

bool prefersDarkTheme()
{
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark;
}

void setPrefersDarkTheme(bool dark)
{
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", gboolean(dark), nullptr);
}

bool usesDarkTheme()
{
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings)
        return false;
    gboolean dark = FALSE;
    char* theme = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme, nullptr);
    std::string const name = theme ? theme : "";
    g_free(theme);
    std::string const suffix = "-dark";
    bool const darkVariant =
        name.size() >= suffix.size() &&
        g_ascii_strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0;
    return dark || darkVariant;
}

std::optional<sThemeColor> themeColor(std::string const& name)
{
    if (!gdk_display_get_default())
        return std::nullopt;
    // The theme's named colours are looked up through a widget's style.
    GtkWidget* probe = gtk_label_new(nullptr);
    g_object_ref_sink(probe);
    GdkRGBA rgba;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gboolean const found =
        gtk_style_context_lookup_color(gtk_widget_get_style_context(probe), name.c_str(), &rgba);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(probe);
    if (!found)
        return std::nullopt;
    return sThemeColor{rgba.red, rgba.green, rgba.blue, rgba.alpha};
}

void setClipboardText(std::string const& text)
{
    if (GdkDisplay* const display = gdk_display_get_default())
        gdk_clipboard_set_text(gdk_display_get_clipboard(display), text.c_str());
}

void readClipboardText(std::function<void(std::optional<std::string> const&)> reader)
{
    using Reader = std::function<void(std::optional<std::string> const&)>;
    gdk_clipboard_read_text_async(
        gdk_display_get_clipboard(gdk_display_get_default()), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            std::unique_ptr<Reader> read(static_cast<Reader*>(data));
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), result, nullptr);
            std::optional<std::string> value;
            if (text)
                value = text;
            g_free(text);
            (*read)(value);
        },
        new Reader(std::move(reader)));
}

std::optional<std::string> clipboardText(int timeoutMilliseconds)
{
    GdkDisplay* const display = gdk_display_get_default();
    if (!display)
        return std::nullopt;
    GdkClipboard* const clipboard = gdk_display_get_clipboard(display);
    if (gdk_clipboard_is_local(clipboard))
    {
        GdkContentProvider* const content = gdk_clipboard_get_content(clipboard);
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_STRING);
        std::optional<std::string> text;
        if (content && gdk_content_provider_get_value(content, &value, nullptr) && g_value_get_string(&value))
            text = g_value_get_string(&value);
        g_value_unset(&value);
        return text;
    }
    struct sRead
    {
        bool done = false;
        std::optional<std::string> text;
    };
    auto read = std::make_shared<sRead>();
    readClipboardText(
        [read](std::optional<std::string> const& text)
        {
            read->text = text;
            read->done = true;
        });
    gint64 const deadline = g_get_monotonic_time() + gint64(timeoutMilliseconds) * 1000;
    while (!read->done && g_get_monotonic_time() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    return read->text;
}

bool openLink(std::string const& uri)
{
    return g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
}

} // namespace platform::toolkit
