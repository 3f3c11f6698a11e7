/*
 * Turns the desktop services of GTK, GDK and GIO into plain C++ values: monitors, icons as RGBA
 * pixels, dark theme settings, theme colours, clipboard text and links. Theme icons travel from a
 * paintable through a snapshot and a cairo surface into sPixels, while the application's icon goes
 * the other way, from sPixels into a texture. That texture is kept between calls, and a signal
 * hook reads it again when a window is mapped. Lookups of monitors, icons and colours answer empty
 * without a default display.
 */
#include "platform/toolkit/Desktop.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::toolkit
{

namespace
{
sRect toRect(GdkRectangle const& area)
{
    return {double(area.x), double(area.y), double(area.width), double(area.height)};
}

// The work area of an X11 monitor (without panels and docks); other desktops
// do not tell it, and the whole monitor stands for it.
GdkRectangle workArea(GdkMonitor* monitor, GdkRectangle const& geometry)
{
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_MONITOR(monitor))
    {
        GdkRectangle area;
        gdk_x11_monitor_get_workarea(monitor, &area);
        // An empty work area counts as not reported, so a caller never gets a visible frame
        // without room.
        if (area.width > 0 && area.height > 0)
            return area;
    }
#endif
    return geometry;
}
} // namespace

std::vector<sMonitor> monitors()
{
    std::vector<sMonitor> result;
    GdkDisplay* const display = gdk_display_get_default();
    if (!display)
        return result;
    // The list belongs to the display and is not released here, unlike the items taken from it
    // below.
    GListModel* list = gdk_display_get_monitors(display);
    for (guint index = 0; index < g_list_model_get_n_items(list); ++index)
    {
        auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(list, index));
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        char const* connector = gdk_monitor_get_connector(monitor);
        // g_list_model_get_item returned a reference of our own; adopt takes it over without
        // adding another, so the monitor object lives as long as its entry. The connector may be
        // null, which std::string cannot be built from.
        result.push_back({toRect(area), toRect(workArea(monitor, area)),
                          gdk_monitor_get_scale_factor(monitor), connector ? connector : "",
                          ObjectRef<GdkMonitor>::adopt(monitor)});
    }
    return result;
}

namespace
{
// The application's icon, kept for the windows shown later.
ObjectRef<GdkTexture>& applicationIcon()
{
    // Empty until setApplicationIcon stores a texture, and emptied again when it is called without
    // a usable icon.
    static ObjectRef<GdkTexture> icon;
    return icon;
}

void applyIcon(GtkWidget* window)
{
    GtkNative* const native = gtk_widget_get_native(window);
    GdkSurface* const surface = native ? gtk_native_get_surface(native) : nullptr;
    // Without a stored icon the window is left alone, so the hook can stay installed after the
    // icon was taken back. A window has no surface before it is realized.
    if (!surface || !GDK_IS_TOPLEVEL(surface) || !applicationIcon())
        return;
    // A list of one node on the stack, with no next or previous, leaves nothing to free.
    GList icons{applicationIcon().get(), nullptr, nullptr};
    gdk_toplevel_set_icon_list(GDK_TOPLEVEL(surface), &icons);
}

// A window takes the icon when it is mapped, after its own (themed) icon.
void applyIconToMappedWindows()
{
    // The static initializer runs once, so repeated calls of setApplicationIcon do not stack up
    // hooks.
    static bool const hooked = []
    {
        g_signal_add_emission_hook(
            g_signal_lookup("map", GTK_TYPE_WIDGET), 0,
            [](GSignalInvocationHint*, guint, GValue const* values, gpointer) -> gboolean
            {
                // The hook sees the map signal of widgets of every kind, with the emitting widget
                // as the first value; the test below lets just windows through.
                auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
                if (GTK_IS_WINDOW(widget))
                    applyIcon(widget);
                // TRUE keeps the hook installed; FALSE would remove it after the first mapped
                // widget.
                return TRUE;
            },
            nullptr, nullptr);
        return true;
    }();
    (void)hooked;
}

// The format has straight alpha like sPixels, and rows follow each other without padding, hence
// the stride of width * 4. The caller checks beforehand that the buffer holds all rows.
ObjectRef<GdkTexture> toTexture(sPixels const& pixels)
{
    GBytes* const bytes = g_bytes_new(pixels.mRgba.data(), pixels.mRgba.size());
    auto texture = ObjectRef<GdkTexture>::adopt(gdk_memory_texture_new(
        pixels.mWidth, pixels.mHeight, GDK_MEMORY_R8G8B8A8, bytes, size_t(pixels.mWidth) * 4));
    // The texture holds its own reference to the bytes, so ours is dropped here. g_bytes_new
    // copied the pixels, and the caller's vector may go away.
    g_bytes_unref(bytes);
    return texture;
}

// The pixels of a cairo image surface (premultiplied native-endian ARGB words).
sPixels toPixels(cairo_surface_t* surface)
{
    // Cairo may still hold pending drawing; the flush must come before the data is read directly.
    cairo_surface_flush(surface);
    sPixels pixels{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
    pixels.mRgba.resize(size_t(pixels.mWidth) * size_t(pixels.mHeight) * 4);
    unsigned char const* const data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < pixels.mHeight; ++y)
        for (int x = 0; x < pixels.mWidth; ++x)
        {
            uint32_t word;
            // The source row starts at y * stride, which may be longer than width * 4, while the
            // output rows are packed. Copying the word avoids reading a byte buffer through a
            // uint32_t pointer.
            std::memcpy(&word, data + size_t(y) * size_t(stride) + size_t(x) * 4, 4);
            uint32_t const alpha = word >> 24;
            uint8_t* const out = pixels.mRgba.data() + (size_t(y) * size_t(pixels.mWidth) + size_t(x)) * 4;
            for (int channel = 0; channel < 3; ++channel)
            {
                uint32_t const value = word >> (16 - 8 * channel) & 0xff;
                // Undoes the premultiplication, with alpha / 2 added to round to nearest. The word
                // 0x80402000 has alpha 128 and red 64: (64 * 255 + 64) / 128 = 128; green 32
                // becomes 64, so the output is 128, 64, 0, 128. Zero alpha would divide by zero
                // and gives black; the cap keeps a colour larger than its alpha from wrapping in
                // uint8_t.
                out[channel] =
                    uint8_t(alpha == 0 ? 0 : std::min<uint32_t>(255, (value * 255 + alpha / 2) / alpha));
            }
            out[3] = uint8_t(alpha);
        }
    return pixels;
}
} // namespace

void setApplicationIcon(std::optional<sPixels> const& icon)
{
    // A size of zero or less, or a buffer too short for it, is treated like no icon. A 16 x 16
    // icon needs at least 1024 bytes.
    bool const valid = icon && icon->mWidth > 0 && icon->mHeight > 0 &&
                       icon->mRgba.size() >= size_t(icon->mWidth) * size_t(icon->mHeight) * 4;
    // Stored before the windows are visited, because applyIcon reads the icon from here and not
    // from an argument.
    applicationIcon() = valid ? toTexture(*icon) : ObjectRef<GdkTexture>();
    applyIconToMappedWindows();
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint index = 0; index < g_list_model_get_n_items(windows); ++index)
    {
        auto* window = static_cast<GtkWidget*>(g_list_model_get_item(windows, index));
        // Windows not mapped yet are passed over; the hook gives them the icon when they are
        // mapped.
        if (gtk_widget_get_mapped(window))
        {
            if (valid)
                applyIcon(window);
            else if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
                     GDK_IS_TOPLEVEL(surface))
                gdk_toplevel_set_icon_list(GDK_TOPLEVEL(surface), nullptr);
        }
        // Releases the reference that g_list_model_get_item handed out.
        g_object_unref(window);
    }
}

namespace
{
// Drawn by cairo: no window (and so no renderer) is needed. Symbolic icons
// are drawn in black, as template images.
std::optional<sPixels> drawIcon(GtkIconPaintable* icon, int size)
{
    GtkSnapshot* const snapshot = gtk_snapshot_new();
    if (GTK_IS_SYMBOLIC_PAINTABLE(icon))
    {
        // The symbolic colours stand for foreground, error, warning and success; all four are
        // black so that no part of the icon comes out tinted.
        GdkRGBA const black[] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
        gtk_symbolic_paintable_snapshot_symbolic(GTK_SYMBOLIC_PAINTABLE(icon), snapshot, size, size, black,
                                                 4);
    }
    else
        gdk_paintable_snapshot(GDK_PAINTABLE(icon), snapshot, size, size);
    // This consumes the snapshot, so it needs no unref. The node is null when nothing was drawn.
    GskRenderNode* const node = gtk_snapshot_free_to_node(snapshot);
    if (!node)
        return std::nullopt;
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* const context = cairo_create(surface);
    gsk_render_node_draw(node, context);
    cairo_destroy(context);
    gsk_render_node_unref(node);
    // The pixels are copied out before the surface that owns them is destroyed.
    sPixels pixels = toPixels(surface);
    cairo_surface_destroy(surface);
    return pixels;
}

// The theme belongs to the display, so callers must not unref it.
GtkIconTheme* iconTheme()
{
    GdkDisplay* const display = gdk_display_get_default();
    return display ? gtk_icon_theme_get_for_display(display) : nullptr;
}
} // namespace

std::optional<sPixels> fileTypeIcon(std::string const& fileName, int size)
{
    GtkIconTheme* const theme = iconTheme();
    // Guessed from the name alone, with no file data passed, so the file need not exist.
    char* const type = theme ? g_content_type_guess(fileName.c_str(), nullptr, 0, nullptr) : nullptr;
    GIcon* const icon = type ? g_content_type_get_icon(type) : nullptr;
    g_free(type);
    if (!icon)
        return std::nullopt;
    auto paintable = ObjectRef<GtkIconPaintable>::adopt(
        gtk_icon_theme_lookup_by_gicon(theme, icon, size, 1, GTK_TEXT_DIR_NONE, GtkIconLookupFlags(0)));
    g_object_unref(icon);
    return paintable ? drawIcon(paintable.get(), size) : std::nullopt;
}

std::optional<sPixels> themeIcon(std::string const& name, int size)
{
    GtkIconTheme* const theme = iconTheme();
    // The lookup below answers a missing name with a placeholder picture instead of null, so the
    // name has to be tested first.
    if (!theme || !gtk_icon_theme_has_icon(theme, name.c_str()))
        return std::nullopt;
    auto paintable = ObjectRef<GtkIconPaintable>::adopt(gtk_icon_theme_lookup_icon(
        theme, name.c_str(), nullptr, size, 1, GTK_TEXT_DIR_NONE, GtkIconLookupFlags(0)));
    return paintable ? drawIcon(paintable.get(), size) : std::nullopt;
}

// The result is borrowed: a caller that keeps it must take its own reference. A widget outside a
// window, or in one not realized yet, has no surface and gives null.
GdkMonitor* monitorOfWidget(GtkWidget* widget)
{
    GtkNative* const native = widget ? gtk_widget_get_native(widget) : nullptr;
    GdkSurface* const surface = native ? gtk_native_get_surface(native) : nullptr;
    return surface ? gdk_display_get_monitor_at_surface(gdk_surface_get_display(surface), surface) : nullptr;
}

bool prefersDarkTheme()
{
    // g_object_get writes a gboolean, which is an int, so a C++ bool could not receive it.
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
    // The length test keeps the offset from wrapping below zero. "Adwaita-dark" has 12 characters
    // and the suffix 5, so the comparison starts at offset 7; case is ignored, and "-Dark" matches
    // too.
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
    // A new widget has a floating reference; sinking it makes it ours, so the unref below destroys
    // the probe.
    g_object_ref_sink(probe);
    GdkRGBA rgba;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gboolean const found =
        gtk_style_context_lookup_color(gtk_widget_get_style_context(probe), name.c_str(), &rgba);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(probe);
    // The colour is not filled in when the lookup fails, so it must not be read before this test.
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
    // The callback is a plain function pointer and cannot capture, so the reader travels as a heap
    // copy through the data pointer; the unique_ptr in the callback frees it after the call.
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
    // Content set by this process is read straight from its provider, without running the main
    // loop.
    if (gdk_clipboard_is_local(clipboard))
    {
        GdkContentProvider* const content = gdk_clipboard_get_content(clipboard);
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_STRING);
        std::optional<std::string> text;
        if (content && gdk_content_provider_get_value(content, &value, nullptr) && g_value_get_string(&value))
            text = g_value_get_string(&value);
        // The string belongs to the value, so it was copied into text before this.
        g_value_unset(&value);
        return text;
    }
    struct sRead
    {
        bool done = false;
        std::optional<std::string> text;
    };
    // Shared with the callback, because the answer may arrive after the timeout, when this
    // function has already returned.
    auto read = std::make_shared<sRead>();
    readClipboardText(
        [read](std::optional<std::string> const& text)
        {
            read->text = text;
            read->done = true;
        });
    // The monotonic clock counts microseconds: 200 ms become 200000. With a timeout of zero the
    // loop does not run and the result is empty.
    gint64 const deadline = g_get_monotonic_time() + gint64(timeoutMilliseconds) * 1000;
    // Other pending events are dispatched here as well, so callers must expect their own handlers
    // to run during the wait. The short sleep keeps an idle loop from using a full processor core.
    while (!read->done && g_get_monotonic_time() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    return read->text;
}

bool openLink(std::string const& uri)
{
    // No error is collected, so a failure shows just as false, without its reason.
    return g_app_info_launch_default_for_uri(uri.c_str(), nullptr, nullptr);
}

} // namespace platform::toolkit
