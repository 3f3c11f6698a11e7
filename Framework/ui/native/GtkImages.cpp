/*
 * Turns image sets into GTK image widgets and converts between the framework's images and GDK
 * textures by way of PNG. A symbol is first looked up in the desktop's icon theme; other pictures
 * become textures. For sets whose states look different, the widget holds a small GObject
 * paintable that forwards to the current texture, and showImageState later swaps that texture in
 * place. The table of desktop icon names serves both the widgets and the renderer that
 * useDesktopSymbols hands to the image sets.
 */
#include "ui/native/GtkImages.h"

#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "uibase/cImageSet.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <utility>

// A paintable that shows one of several pictures of the same size and is told
// which: switching redraws the image that holds it without measuring it again,
// so a press that changes the picture leaves the widgets under the pointer as
// they were.
struct QrxSwitchablePaintable
{
    // Has to stay the first member: GObject treats a pointer to the instance as a pointer to its
    // parent, and the casts below rely on it.
    GObject parent;
    // An owned reference, null until newStateImageWidget sets it. switchTo replaces it and dispose
    // drops it.
    GdkPaintable* shown;
};

struct QrxSwitchablePaintableClass
{
    GObjectClass parent;
};

namespace
{
void switchableSnapshot(GdkPaintable* paintable, GdkSnapshot* snapshot, double width, double height)
{
    // Without a picture nothing is drawn, and the two size functions below answer 0, which GDK
    // reads as no size of its own.
    if (GdkPaintable* const shown = reinterpret_cast<QrxSwitchablePaintable*>(paintable)->shown)
        gdk_paintable_snapshot(shown, snapshot, width, height);
}

int switchableWidth(GdkPaintable* paintable)
{
    GdkPaintable* const shown = reinterpret_cast<QrxSwitchablePaintable*>(paintable)->shown;
    return shown ? gdk_paintable_get_intrinsic_width(shown) : 0;
}

int switchableHeight(GdkPaintable* paintable)
{
    GdkPaintable* const shown = reinterpret_cast<QrxSwitchablePaintable*>(paintable)->shown;
    return shown ? gdk_paintable_get_intrinsic_height(shown) : 0;
}

GdkPaintableFlags switchableFlags(GdkPaintable*)
{
    // Promises GDK that the size stays the same, which is why a switch needs to report changed
    // contents only. Pictures of different sizes in one paintable would break that promise.
    return GDK_PAINTABLE_STATIC_SIZE;
}

void switchablePaintableInit(GdkPaintableInterface* iface)
{
    iface->snapshot = switchableSnapshot;
    iface->get_intrinsic_width = switchableWidth;
    iface->get_intrinsic_height = switchableHeight;
    iface->get_flags = switchableFlags;
}

void switchTo(QrxSwitchablePaintable* paintable, GdkPaintable* picture)
{
    // The new reference is taken before the old one is dropped, so switching to the picture
    // already shown cannot destroy it in between.
    g_object_ref(picture);
    if (paintable->shown)
        g_object_unref(paintable->shown);
    paintable->shown = picture;
    gdk_paintable_invalidate_contents(GDK_PAINTABLE(paintable));
}
} // namespace

G_DEFINE_TYPE_WITH_CODE(QrxSwitchablePaintable, qrx_switchable_paintable, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GDK_TYPE_PAINTABLE, switchablePaintableInit))

static void qrx_switchable_paintable_dispose(GObject* object)
{
    auto* const self = reinterpret_cast<QrxSwitchablePaintable*>(object);
    // GObject may run dispose more than once. Clearing the field along with the reference makes a
    // second run do nothing.
    g_clear_object(&self->shown);
    G_OBJECT_CLASS(qrx_switchable_paintable_parent_class)->dispose(object);
}

static void qrx_switchable_paintable_class_init(QrxSwitchablePaintableClass* type)
{
    G_OBJECT_CLASS(type)->dispose = qrx_switchable_paintable_dispose;
}

static void qrx_switchable_paintable_init(QrxSwitchablePaintable* self)
{
    self->shown = nullptr;
}

namespace zopUI
{

platform::toolkit::ObjectRef<GdkTexture> newTexture(zopImaging::cImage const& image)
{
    zopIO::cBufferOutputStream stream;
    zopImaging::writeImage(image, stream, "image.png", 0);
    auto const buffer = stream.getBuffer();
    // g_bytes_new copies the data, so the bytes do not depend on the stream's buffer. The texture
    // arrives with one reference, which the returned ObjectRef takes over.
    GBytes* const bytes = g_bytes_new(buffer->getData(), size_t(stream.getSize()));
    GdkTexture* const texture = gdk_texture_new_from_bytes(bytes, nullptr);
    g_bytes_unref(bytes);
    return platform::toolkit::ObjectRef<GdkTexture>::adopt(texture);
}

std::shared_ptr<zopImaging::cImage> imageOfTexture(GdkTexture* texture)
{
    if (!texture)
        return nullptr;
    GBytes* const bytes = gdk_texture_save_to_png_bytes(texture);
    gsize size = 0;
    auto const* data = static_cast<unsigned char const*>(g_bytes_get_data(bytes, &size));
    std::shared_ptr<zopImaging::cImage> image;
    // A picture that cannot be read ends as a null image. Catching here also lets the bytes be
    // released on either path.
    try
    {
        zopIO::cBufferInputStream stream(std::make_shared<zopIO::ByteBuffer>(data, int(size)));
        image = zopImaging::readImage(stream, "capture.png");
    }
    catch (...)
    {
        image.reset();
    }
    g_bytes_unref(bytes);
    return image;
}

namespace
{
// The symbols the application uses that the freedesktop theme names draw.
constexpr std::pair<char const*, char const*> kDesktopIcons[] = {
    {"magnifyingglass", "system-search-symbolic"},
    {"mappin", "mark-location-symbolic"},
    {"mappin.circle", "find-location-symbolic"},
    {"bookmark", "user-bookmarks-symbolic"},
    {"custom.bookmark.badge.plus", "bookmark-new-symbolic"},
    {"folder.badge.plus", "folder-new-symbolic"},
    {"ellipsis", "view-more-horizontal-symbolic"},
    {"eye", "view-reveal-symbolic"},
    {"eye.slash", "view-conceal-symbolic"},
    {"gear", "emblem-system-symbolic"},
    {"globe", "web-browser-symbolic"},
    {"camera.circle", "camera-photo-symbolic"},
    {"arrow.uturn.left.circle", "edit-undo-symbolic"},
    {"chevron.left", "go-previous-symbolic"},
    {"chevron.right", "go-next-symbolic"},
    {"arrow.clockwise", "view-refresh-symbolic"},
    {"house", "go-home-symbolic"},
    {"square.and.arrow.up", "document-send-symbolic"},
};

GtkIconTheme* iconTheme()
{
    GdkDisplay* const display = gdk_display_get_default();
    return display ? gtk_icon_theme_get_for_display(display) : nullptr;
}

// The icon theme's name for the symbol when the theme has that icon.
std::string themedIcon(std::string const& symbol)
{
    std::string const name = desktopIconName(symbol);
    GtkIconTheme* const theme = iconTheme();
    // The name counts only if the table knows the symbol, there is a display and its theme has the
    // icon. An empty result is how callers learn that they need another picture.
    return !name.empty() && theme && gtk_icon_theme_has_icon(theme, name.c_str()) ? name : std::string();
}

// The theme's icon at the size as 8-bit RGBA, its shape in black (as template
// images are drawn).
std::shared_ptr<zopImaging::cImage> renderIcon(std::string const& name, int size)
{
    // The theme is passed on without a check, so the name should come from themedIcon, which gives
    // one only when a theme exists.
    GtkIconPaintable* const icon = gtk_icon_theme_lookup_icon(iconTheme(), name.c_str(), nullptr, size, 1,
                                                              GTK_TEXT_DIR_NONE, GtkIconLookupFlags(0));
    if (!icon)
        return nullptr;
    GFile* const file = gtk_icon_paintable_get_file(icon);
    // An icon with no local file, such as one built into a resource, has no path here and ends as
    // a null image.
    char* const path = file ? g_file_get_path(file) : nullptr;
    GdkPixbuf* const pixbuf = path ? gdk_pixbuf_new_from_file_at_size(path, size, size, nullptr) : nullptr;
    g_free(path);
    if (file)
        g_object_unref(file);
    g_object_unref(icon);
    if (!pixbuf)
        return nullptr;
    int const width = gdk_pixbuf_get_width(pixbuf);
    int const height = gdk_pixbuf_get_height(pixbuf);
    int const channels = gdk_pixbuf_get_n_channels(pixbuf);
    bool const alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    auto image =
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{uint32_t(width), uint32_t(height)},
                                             zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    for (int y = 0; y < height; ++y)
    {
        // Source and target rows are each found by their own stride, since a pixbuf may pad its
        // rows.
        guchar const* const source =
            gdk_pixbuf_read_pixels(pixbuf) + size_t(y) * gdk_pixbuf_get_rowstride(pixbuf);
        uint8_t* const row = image->getWritableData() + size_t(y) * image->getRowBytes();
        for (int x = 0; x < width; ++x)
        {
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = 0;
            // Only the alpha carries the shape. For x = 3 in a four-channel source, byte 3 * 4 + 3
            // = 15 is copied to byte 15 of the row; a source without alpha gives a fully opaque
            // black pixel.
            row[4 * x + 3] = alpha ? source[x * channels + 3] : 255;
        }
    }
    g_object_unref(pixbuf);
    image->setModified(true);
    return image;
}

GtkWidget* newPictureWidget(zopImaging::cImage const& image, int pixelSize)
{
    auto const texture = newTexture(image);
    if (!texture)
        return nullptr;
    GtkWidget* const picture = gtk_image_new_from_paintable(GDK_PAINTABLE(texture.get()));
    // With no size given, a picture of 40 by 24 is shown at pixel size 40. The widget keeps its
    // own reference to the texture, so the local one may go at return.
    int const size = pixelSize > 0 ? pixelSize : int(std::max(image.getWidth(), image.getHeight()));
    gtk_image_set_pixel_size(GTK_IMAGE(picture), size);
    return picture;
}
} // namespace

std::string desktopIconName(std::string const& symbol)
{
    for (auto const& [name, icon] : kDesktopIcons)
        if (symbol == name)
            return icon;
    return {};
}

GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize)
{
    if (images.hasSymbolName())
    {
        // A negative point size is the default size, not a one-pixel icon.
        int const size = pixelSize > 0 ? pixelSize : std::max(images.symbolDrawingSize(), 1);
        // The theme's icon comes first, then the set's own drawing of the symbol. If neither
        // exists, control falls through to the picture for the state, as for a set without a
        // symbol.
        if (std::string const icon = themedIcon(images.getSymbolName().toStdString()); !icon.empty())
        {
            GtkWidget* const picture = gtk_image_new_from_icon_name(icon.c_str());
            gtk_image_set_pixel_size(GTK_IMAGE(picture), size);
            return picture;
        }
        if (auto const native = images.createSymbolNativeImage(); native && native->mImage)
            return newPictureWidget(*native->mImage, size);
    }
    auto const image = images.getImage(state);
    return image ? newPictureWidget(*image, pixelSize) : nullptr;
}

GtkWidget* newStateImageWidget(cImageSet const& images, int state)
{
    GtkWidget* const image = newImageWidget(images, state);
    // These widgets keep their plain paintable, and that is how showImageState later knows to
    // leave them alone.
    if (!image || images.isTemplate() || images.hasSymbolName())
        return image;
    GdkPaintable* const texture = gtk_image_get_paintable(GTK_IMAGE(image));
    if (!texture)
        return image;
    auto* const switchable =
        static_cast<QrxSwitchablePaintable*>(g_object_new(qrx_switchable_paintable_get_type(), nullptr));
    // The texture gets a reference of its own here, because the next call makes the widget let go
    // of the one it held. After that the widget also holds the switchable, so the creation
    // reference can be dropped.
    switchable->shown = GDK_PAINTABLE(g_object_ref(texture));
    gtk_image_set_from_paintable(GTK_IMAGE(image), GDK_PAINTABLE(switchable));
    g_object_unref(switchable);
    return image;
}

void showImageState(GtkWidget* image, cImageSet const& images, int state)
{
    GdkPaintable* const paintable = gtk_image_get_paintable(GTK_IMAGE(image));
    // The type check makes the cast further down valid. It also turns the call into a no-op for
    // plain pictures and for images showing a named icon, which have no paintable.
    if (!paintable || !G_TYPE_CHECK_INSTANCE_TYPE(paintable, qrx_switchable_paintable_get_type()))
        return;
    auto const picture = images.getImage(state);
    if (!picture)
        return;
    // The new picture is encoded and loaded before anything is switched, so if no texture results
    // the old picture stays.
    if (auto const texture = newTexture(*picture))
        switchTo(reinterpret_cast<QrxSwitchablePaintable*>(paintable), GDK_PAINTABLE(texture.get()));
}

void useDesktopSymbols()
{
    cImageSet::setSymbolRenderer(
        [](zopCore::cString const& symbol, int pointSize) -> cImageSet::ImagePtr
        {
            std::string const icon = themedIcon(symbol.toStdString());
            // A size of 0 or less is raised to 1, so the theme lookup gets a positive size. Both a
            // missing icon and one that cannot be rendered come back as null.
            return icon.empty() ? nullptr : renderIcon(icon, std::max(pointSize, 1));
        });
}

} // namespace zopUI
