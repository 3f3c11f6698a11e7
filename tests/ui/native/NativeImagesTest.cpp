/*
 * Checks that images given to the UI's models arrive on screen: in image viewers, in the icon of a
 * window and in widgets made for symbols. Results are read from the outside, either as pixels of a
 * widget snapshot or as the icon property stored on the X11 window, and compared with solid
 * colours whose values are known exactly. The component factory and the application icon are
 * shared by the whole process, so the tests that set them clear them again at their end.
 */
#include "core/cProgress.h"
#include "imaging/cMacCGImage.h"
#include "io/cUNCPath.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"
#include "ui/ApplicationIcon.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cNativeApplicationProgress.h"
#include "ui/cPlatformImageViewer.h"
#include "ui/native/GtkApplicationIcon.h"
#include "ui/native/GtkImages.h"
#include "ui/native/cGtkComponentFactory.h"
#include "uibase/cImageButtonImageSet.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace zopUI;

namespace
{

using Pixel = std::array<int, 4>;

// Fills the image with one colour given as red, green, blue, alpha, each from 0 to 255. Solid
// colours let the tests probe one point and expect an exact value.
std::shared_ptr<zopImaging::cMacCGImage> solidImage(unsigned width, unsigned height, Pixel colour)
{
    auto image = std::make_shared<zopImaging::cMacCGImage>(zopImaging::cImage::Size{width, height},
                                                           zopImaging::kColorSpaceRGBA);
    uint8_t* data = image->getData();
    for (size_t index = 0; index < size_t(width) * height; ++index)
        for (int channel = 0; channel < 4; ++channel)
            data[index * 4 + size_t(channel)] = uint8_t(colour[size_t(channel)]);
    return image;
}

// Answers red, green, blue, alpha, turned round from the blue-first order of the download. Four
// times -1 means that the widget had no snapshot, a value no real pixel can have. The point must
// lie inside the widget's picture, as it is used directly as an index: in a picture 20 wide, (5,
// 5) starts at byte (5 * 20 + 5) * 4 = 420.
Pixel pixelOf(GtkWidget* widget, int x, int y)
{
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return {-1, -1, -1, -1};
    int const width = gdk_texture_get_width(texture.get());
    std::vector<uint8_t> pixels(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    uint8_t const* p = &pixels[(size_t(y) * width + x) * 4];
    return {p[2], p[1], p[0], p[3]};
}

// The window's icon as the desktop reads it: width, height, then one ARGB
// word a pixel.
std::vector<unsigned long> windowIcon(GtkWindow* window)
{
    // The X11 calls need GDK to run on its X11 backend, and the window must already have a
    // surface, since the property is read from that surface's X window.
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    Atom const property = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units, so 1 << 20 leaves ample room for a 64 by 64 icon of
    // 4098 words. Passing False for deletion leaves the property in place, and the test can read
    // it repeatedly.
    XGetWindowProperty(display, gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window))), property,
                       0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &remaining, &data);
    std::vector<unsigned long> words;
    // Xlib hands out 32-bit property data as an array of C longs, even where a long has 64 bits,
    // hence the cast to unsigned long instead of a 32-bit type.
    if (data && format == 32)
        words.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    // The buffer belongs to the caller whatever its format, so it is freed even when its words
    // were not taken.
    if (data)
        XFree(data);
    return words;
}

} // namespace

// A platform image viewer shows its image at the image's size, in its tint
// when it has one, as the image and tint were when the view was made.
TEST(NativeImages, PlatformImageViewersShowTheirImageAndTint)
{
    ui_test::initToolkit();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const layout = std::make_shared<cCustomLayoutManager>();
    auto const root = std::make_shared<cPanel>();
    root->initialize();
    root->setLayoutManager(layout);
    root->setBounds({0, 0, 120, 40});
    auto const red = solidImage(20, 10, {255, 0, 0, 255});
    auto const plain = std::make_shared<cPlatformImageViewer>();
    auto const tinted = std::make_shared<cPlatformImageViewer>();
    // Both viewers share one red image, so a difference between their pixels can only come from
    // the tint set on the second.
    plain->setImage(red);
    tinted->setImage(red);
    tinted->setTintColor({0, 0, 1, 1});
    plain->initialize();
    tinted->initialize();
    layout->addComponent(plain, Bounds{10, 10, 20, 10});
    layout->addComponent(tinted, Bounds{60, 10, 20, 10});
    platform::toolkit::Window window;
    root->setDisplayable(true);
    // The native handle is fetched after the panel was made displayable, and the panel's widget
    // then becomes the content of a plain toolkit window.
    gtk_window_set_child(window.gtkWindow(), static_cast<GtkWidget*>(root->getNativeHandle()));
    window.setContentSize({120, 40});
    window.show();
    GtkWidget* const shown = static_cast<GtkWidget*>(plain->getNativeHandle());
    ASSERT_TRUE(ui_test::waitUntilDrawn(shown));
    EXPECT_EQ(plain->getPreferredSize(), (Size{20, 10}));
    EXPECT_EQ(plain->getBounds(), (Bounds{10, 10, 20, 10}));
    EXPECT_EQ(pixelOf(shown, 5, 5), (Pixel{255, 0, 0, 255}));
    // The tint replaces the image's own colour: red pixels under an opaque blue tint come out as
    // pure blue, not as a mixture.
    EXPECT_EQ(pixelOf(static_cast<GtkWidget*>(tinted->getNativeHandle()), 5, 5), (Pixel{0, 0, 255, 255}));

    // The model takes the new picture at once and reports 30 by 30, while the widget already shown
    // keeps the red one.
    plain->setImage(solidImage(30, 30, {0, 255, 0, 255}));
    EXPECT_EQ(plain->getImageSize(), (zopMath::Dimension2<int>{30, 30}));
    ui_test::waitUntilDrawn(shown);
    EXPECT_EQ(pixelOf(shown, 5, 5), (Pixel{255, 0, 0, 255})) << "the picture the view was made with";
    ui_test::saveScreenshot(static_cast<GtkWidget*>(root->getNativeHandle()),
                            "native-platform-image-viewers");
    // The panel is hidden while the factory is still set; the factory is removed last.
    root->setDisplayable(false);
    cNativeComponentFactory::set(nullptr);
}

// The application's icon, with a progress bar drawn on it, is the icon the
// desktop shows for the windows; the theme has icons for file types.
TEST(NativeImages, TheApplicationIconAndItsProgressBarReachTheWindows)
{
    ui_test::initToolkit();
    showApplicationIconOnWindows();
    platform::toolkit::Window window;
    window.setContentSize({200, 100});
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(GTK_WIDGET(window.gtkWindow())));
    // The icon is set after the window is shown, so the test covers a window that already exists
    // when the icon changes.
    setApplicationIconImage(solidImage(64, 64, {255, 255, 255, 255}));
    std::vector<unsigned long> icon = windowIcon(window.gtkWindow());
    // Two size words and 64 * 64 pixels make 4098 words. More are accepted, since only the first
    // picture in the property is examined.
    ASSERT_GE(icon.size(), 2u + 64 * 64);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    // The lambda refers to the icon variable, so after each new read it looks at the fresh words.
    // Pixel (32, 10) is word 2 + 10 * 64 + 32 = 674. The mask drops the upper half of a 64-bit
    // long.
    auto const word = [&](int x, int y) { return icon[2 + size_t(y) * 64 + size_t(x)] & 0xffffffffu; };
    EXPECT_EQ(word(32, 10), 0xffffffffu) << "white, opaque";

    auto const progress = std::make_shared<zopCore::cProgress>();
    // With the progress complete the bar covers its full length, so the probe in the middle column
    // must meet it.
    progress->setProgress(1.0f);
    auto const bar = std::make_shared<cNativeApplicationProgress>(progress);
    bar->start();
    icon = windowIcon(window.gtkWindow());
    ASSERT_GE(icon.size(), 2u + 64 * 64);
    // The probed row is 64 - 15 = 49. The expected word has alpha ff, red 00, green 00 and blue
    // ff; the probe at row 10 then shows that the rest of the icon stayed white.
    EXPECT_EQ(word(32, 64 - 15), 0xff0000ffu) << "the blue bar along the bottom";
    EXPECT_EQ(word(32, 10), 0xffffffffu);
    bar->restoreIcon();
    icon = windowIcon(window.gtkWindow());
    EXPECT_EQ(word(32, 64 - 15), 0xffffffffu) << "the plain icon back";
    // The presenter and the image outlive this test's window, so both are cleared for the tests
    // that follow.
    setApplicationIconPresenter(nullptr);
    setApplicationIconImage(nullptr);

    auto const text = getFileTypeIcon(zopIO::cUNCPath(zopCore::cString("notes.txt")));
    ASSERT_TRUE(text) << "the theme has an icon for text files";
    EXPECT_EQ(text->getWidth(), 128u);
    EXPECT_EQ(text->getHeight(), 128u);
}

// A symbol picture is as large as its set's point size (20 when the set leaves
// it negative) unless the caller asks for a size: the theme's icons ("eye")
// and our resources for symbols the theme does not draw ("mappin.slash") alike.
TEST(NativeImages, SymbolPicturesTakeTheirSetsPointSize)
{
    ui_test::initToolkit();
    struct sCase
    {
        char const* mSymbol;
        // The point size given to the image set; -1 leaves it open.
        int mPointSize;
        // The size the caller asks for; 0 asks for none.
        int mPixelSize;
        // The expected length of both sides, as these pictures are square.
        int mWidth;
    };
    for (sCase const& c : {sCase{"eye", -1, 0, 20}, sCase{"eye", 28, 0, 28}, sCase{"eye", -1, 16, 16},
                           sCase{"mappin.slash", -1, 0, 20}})
    {
        // The template name is the same in all cases, so the symbol and the sizes alone make the
        // difference.
        auto const images = cImageButtonImageSet::generateThemedImageSet("panels/ShowAllTemplate", c.mSymbol,
                                                                         c.mPointSize, -1, true);
        GtkWidget* const picture = newImageWidget(*images, 0, c.mPixelSize);
        ASSERT_TRUE(picture) << c.mSymbol;
        // A new widget starts with a floating reference and gets no parent here. Sinking it gives
        // the test a reference of its own, which the unref at the end of the loop releases.
        g_object_ref_sink(picture);
        int width = 0, height = 0;
        // The output filled is the natural size; the minimum and the baselines are not asked for.
        // The -1 measures without a limit in the other direction.
        gtk_widget_measure(picture, GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr, nullptr);
        gtk_widget_measure(picture, GTK_ORIENTATION_VERTICAL, -1, nullptr, &height, nullptr, nullptr);
        EXPECT_EQ(width, c.mWidth) << c.mSymbol << " at " << c.mPointSize;
        EXPECT_EQ(height, c.mWidth) << c.mSymbol << " at " << c.mPointSize;
        g_object_unref(picture);
    }
}
