/*
 * Shows one window full of controls and checks both directions between the models and their GTK
 * widgets: simulated mouse input must reach the models, and model changes must reach the screen.
 * The fixture builds a common set of controls; a test adds its own, calls show(), and then clicks
 * or reads pixels from widget snapshots. Anything a test adds must be in the layout before show(),
 * because that makes the widgets and puts them in the window. Since input and drawing arrive later
 * through the main loop, most results are polled for, not read at once.
 */
#include "core/cProgress.h"
#include "graphics/cFont.h"
#include "imaging/cImage.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"
#include "ui/cButton.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cSlider.h"
#include "ui/cToggleButton.h"
#include "ui/native/cGtkComponentFactory.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace zopUI;

namespace
{

// A window with a push button, a check box, two grouped radio buttons, a
// snapping slider, a label with a link and a progress bar, shown through the
// desktop peers and driven by the X test input->
class NativeControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        input = std::make_unique<ui_test::XInput>();
        // The factory has to be in place before show() makes the panel displayable, as the widgets
        // come from it.
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        root->initialize();
        root->setBounds({0, 0, 400, 260});
        root->setLayoutManager(layout);
        // Five steps over the range 0 to 1 lie a quarter apart: 0, 0.25, 0.5, 0.75 and 1. The drag
        // test relies on this spacing.
        slider->setSnapSteps(5);
        slider->setTickMarkCount(5);
        label->setHyperlink(true);
        progress->setProgress(0.4f);
        bar->setProgress(progress);
        // One shared group makes the two radios exclude each other; the first starts selected.
        radios[0]->setGroup(group);
        radios[1]->setGroup(group);
        add(button, {10, 10, 120, 32});
        add(checkBox, {10, 50, 150, 24});
        add(radios[0], {10, 80, 150, 24});
        add(radios[1], {170, 80, 150, 24});
        add(slider, {10, 120, 300, 25});
        add(label, {10, 160, 200, 24});
        add(plain, {220, 160, 100, 24});
        add(bar, {10, 200, 300, 12});
        add(swatch, {330, 10, 30, 30});
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // Initializes the component and gives it to the layout at fixed bounds. The bounds count from
    // the panel's top left corner.
    void add(std::shared_ptr<cComponent> const& component, Bounds const& bounds)
    {
        component->initialize();
        layout->addComponent(component, bounds);
    }
    // For use after show(), which makes the panel displayable and so gives the components their
    // widgets.
    static GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
    {
        return static_cast<GtkWidget*>(component->getNativeHandle());
    }
    using Pixel = std::array<int, 4>;
    // A pixel of what the widget shows now, as red, green, blue, alpha.
    static Pixel pixelOf(GtkWidget* widget, int x, int y)
    {
        // A widget that has nothing to show yet gives no texture. The result of minus ones equals
        // no real colour and fails every alpha check, so a polling caller simply tries again.
        auto texture = platform::toolkit::snapshotWidget(widget);
        if (!texture)
            return Pixel{-1, -1, -1, -1};
        int const width = gdk_texture_get_width(texture.get());
        // Four bytes for each pixel and rows without padding, which is why the download below gets
        // width times 4 as its stride.
        std::vector<uint8_t> pixels(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
        gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
        // Rows come first: in a texture 30 wide, pixel (15, 15) starts at byte (15 * 30 + 15) * 4
        // = 1860. The position has to lie inside the texture. Colours are premultiplied, so they
        // can be compared exactly only where alpha is 255.
        uint8_t const* p = &pixels[(size_t(y) * width + x) * 4];
        // Cairo's byte order on little-endian machines: blue, green, red, alpha.
        return Pixel{p[2], p[1], p[0], p[3]};
    }
    void show()
    {
        // The order matters: the panel's widget exists only from here on, and it must be sized and
        // put in the window before the window is shown.
        root->setDisplayable(true);
        ASSERT_NE(widgetOf(root), nullptr);
        gtk_widget_set_size_request(widgetOf(root), 400, 260);
        gtk_window_set_child(window->gtkWindow(), widgetOf(root));
        window->setContentSize({400, 260});
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(root)));
    }
    // Clicks the middle of the component's widget.
    void clickOn(std::shared_ptr<cComponent> const& component, double x = -1)
    {
        GtkWidget* widget = widgetOf(component);
        // The default x of -1 stands for the middle. Check boxes and radios are clicked at x = 8
        // instead, near their left end, as their widgets may be wider than what they draw.
        double const width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
        input->click(widget, x < 0 ? width / 2 : x, height / 2);
    }

    // Declared first and so destroyed last, after the components whose widgets it holds.
    std::unique_ptr<platform::toolkit::Window> window;
    std::shared_ptr<cCustomLayoutManager> layout = std::make_shared<cCustomLayoutManager>();
    std::shared_ptr<cPanel> root = std::make_shared<cPanel>();
    std::shared_ptr<cButton> button = std::make_shared<cButton>("Press");
    std::shared_ptr<cCheckBox> checkBox = std::make_shared<cCheckBox>("Show labels", false);
    std::shared_ptr<cToggleButtonGroup> group = std::make_shared<cToggleButtonGroup>();
    std::vector<std::shared_ptr<cRadioButton>> radios{std::make_shared<cRadioButton>("Front", true),
                                                      std::make_shared<cRadioButton>("Back", false)};
    std::shared_ptr<cSlider> slider = std::make_shared<cSlider>();
    std::shared_ptr<cLabel> label = std::make_shared<cLabel>("Read more");
    std::shared_ptr<cLabel> plain = std::make_shared<cLabel>("Femur");
    std::shared_ptr<cProgressBar> bar = std::make_shared<cProgressBar>();
    std::shared_ptr<zopCore::cProgress> progress = std::make_shared<zopCore::cProgress>();
    // Starts pure red, which the pixel tests count on.
    std::shared_ptr<cCircularColorButton> swatch =
        std::make_shared<cCircularColorButton>(zopMath::Color3<float>{1.0f, 0.0f, 0.0f});
    // Made once the display is open.
    std::unique_ptr<ui_test::XInput> input;
};

} // namespace

// Works through the controls one after another in a single window, so later steps start from the
// state that earlier ones left.
TEST_F(NativeControlsTest, ModelsSeeEveryUserAction)
{
    int actions = 0, links = 0;
    std::vector<bool> tracking;
    // The fixture itself is the key of each connection; disconnect(this) further down uses the
    // same key.
    button->actionEvent.connect(this, [&] { ++actions; });
    label->hyperlinkActivated.connect(this, [&] { ++links; });
    slider->trackingChanged.connect(this, [&](bool on) { tracking.push_back(on); });
    show();
    // The panel's layout ends with the progress bar, 212 high, while the window
    // gives it 260: the controls still sit where the layout put them, counted
    // from the top.
    for (auto const& control : std::vector<std::shared_ptr<cComponent>>{button, checkBox, slider, label, bar})
    {
        graphene_rect_t placed;
        // The bounds are asked for relative to the panel, the same origin the layout counts from.
        ASSERT_TRUE(gtk_widget_compute_bounds(widgetOf(control), widgetOf(root), &placed));
        EXPECT_EQ(int(placed.origin.x), control->getBounds().x);
        EXPECT_EQ(int(placed.origin.y), control->getBounds().y);
    }

    clickOn(button);
    EXPECT_TRUE(ui_test::waitUntil([&] { return actions == 1; })) << "push button click";

    clickOn(checkBox, 8);
    EXPECT_TRUE(ui_test::waitUntil([&] { return checkBox->toggleState(); })) << "check box click";

    clickOn(radios[1], 8);
    // Both halves are polled together, because selecting one radio and deselecting the other need
    // not be seen at the same moment.
    EXPECT_TRUE(ui_test::waitUntil([&] { return radios[1]->toggleState() && !radios[0]->toggleState(); }))
        << "the group deselects the other radio";
    clickOn(radios[1], 8);
    // The condition is never true, so this just lets events run for 200 milliseconds. A wrong
    // deselection would have time to show before the state is checked.
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(radios[1]->toggleState()) << "a click does not deselect a grouped radio";
    EXPECT_TRUE(gtk_check_button_get_active(GTK_CHECK_BUTTON(widgetOf(radios[1]))));
    EXPECT_FALSE(gtk_check_button_get_active(GTK_CHECK_BUTTON(widgetOf(radios[0]))));

    clickOn(swatch);
    EXPECT_TRUE(ui_test::waitUntil([&] { return swatch->toggleState(); })) << "swatch click";

    GtkWidget* scale = widgetOf(slider);
    double const width = gtk_widget_get_width(scale), middle = gtk_widget_get_height(scale) / 2;
    // Press, two moves and release are sent one by one to make a real drag. It ends at 0.72 of the
    // width; of the quarter steps 0.75 is the nearest, so the slider must snap there.
    input->moveTo(scale, 8, middle);
    input->button(1, true);
    input->moveTo(scale, width * 0.4, middle);
    input->moveTo(scale, width * 0.72, middle);
    input->button(1, false);
    // The end of the drag is posted to the program's main loop.
    EXPECT_TRUE(ui_test::waitUntil(
        [&]
        {
            platform::foundation::MainLoop::main().runUntilIdle();
            // The value can already be 0.75 while the drag is still going on, so the end of
            // tracking is awaited too.
            return slider->getValue() == 0.75f && !slider->isTracking();
        }))
        << "dragged to " << slider->getValue();
    // Two moves took place, yet the model may report only one start and one end.
    EXPECT_EQ(tracking, (std::vector<bool>{true, false})) << "one drag is tracked once";
    EXPECT_EQ(slider->getBounds().height, 25) << "a slider is 25 high";
    EXPECT_NEAR(gtk_range_get_value(GTK_RANGE(scale)), 0.75, 1e-6) << "the scale shows the snapped value";

    // A link's click is its own; a plain label hands its click to its mouse
    // listeners.
    std::vector<int> linkMouse, plainMouse;
    // Both lists are filled by reference and belong to this test, so the listeners are taken off
    // again when the checks are done.
    label->mouseListeners.connect(this, [&](cMouseEvent const& e) { linkMouse.push_back(e.getType()); });
    plain->mouseListeners.connect(this, [&](cMouseEvent const& e) { plainMouse.push_back(e.getType()); });
    GtkWidget* link = widgetOf(label);
    input->click(link, 10, gtk_widget_get_height(link) / 2);
    EXPECT_TRUE(ui_test::waitUntil([&] { return links == 1; })) << "link click";
    // Counted only after the link was activated; by then the press has been handled and would be
    // in the list.
    EXPECT_EQ(std::count(linkMouse.begin(), linkMouse.end(), kMousePressed), 0);
    GtkWidget* const femur = widgetOf(plain);
    input->click(femur, 10, gtk_widget_get_height(femur) / 2);
    EXPECT_TRUE(ui_test::waitUntil(
        [&] { return std::find(plainMouse.begin(), plainMouse.end(), kMouseClicked) != plainMouse.end(); }))
        << "the plain label's click";
    // The click was awaited above, and the press comes before it, so no further wait is needed.
    EXPECT_NE(std::find(plainMouse.begin(), plainMouse.end(), kMousePressed), plainMouse.end());
    label->mouseListeners.disconnect(this);
    plain->mouseListeners.disconnect(this);

    EXPECT_NEAR(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widgetOf(bar))), 0.4, 1e-6);
    progress->setProgress(0.8f);
    // Read straight after the change with no wait: the bar has to pass its model's progress on to
    // the widget at once.
    EXPECT_NEAR(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(widgetOf(bar))), 0.8, 1e-6);
    ui_test::waitUntilDrawn(widgetOf(root));
    ui_test::saveScreenshot(widgetOf(root), "native-controls");
}

// A swatch shows a disc of its colour: red in the middle, nothing in the
// corners; a new colour redraws it. A tint colours the progress bar's filled
// part; the light stop symbol is the dark one inverted.
TEST_F(NativeControlsTest, SwatchBarTintAndStopSymbolsShowTheirColours)
{
    // Both go into the layout before show(), in the free room under the swatch.
    auto const light = std::make_shared<cStopProgressButton>(true);
    auto const dark = std::make_shared<cStopProgressButton>(false);
    add(light, {330, 60, 14, 14});
    add(dark, {360, 60, 14, 14});
    show();
    // 14 by 14 whatever its symbol, and GTK draws it in that room.
    EXPECT_EQ(dark->getMinimumSize(), (Size{14, 14}));
    EXPECT_EQ(dark->getMaximumSize(), (Size{14, 14}));
    ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(dark)));
    EXPECT_EQ(gtk_widget_get_width(widgetOf(dark)), 14);
    EXPECT_EQ(gtk_widget_get_height(widgetOf(dark)), 14);
    GtkWidget* disc = widgetOf(swatch);
    ASSERT_TRUE(ui_test::waitUntilDrawn(disc));
    // The swatch is 30 by 30, so (15, 15) is its middle. The corner pixel (1, 1) is about 20 away
    // from there, well outside a radius of 15.
    EXPECT_EQ(pixelOf(disc, 15, 15), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelOf(disc, 1, 1)[3], 0) << "the corner lies outside the disc";
    swatch->setButtonColor({0.0f, 0.0f, 1.0f});
    // The new colour is seen only after a redraw, so the pixel is polled.
    EXPECT_TRUE(ui_test::waitUntil([&] { return pixelOf(disc, 15, 15) == Pixel{0, 0, 255, 255}; }));

    GtkWidget* const filled = widgetOf(bar);
    bar->setColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(ui_test::waitUntil(
        [&] {
            // With progress at 0.4 the bar of 300 is filled up to about x = 120, so x = 20 lies
            // well within the filled part.
            return pixelOf(filled, 20, 2) == Pixel{255, 0, 0, 255};
        }))
        << "tinted red";
    bar->setColor(zopMath::Color4<float>::kClear);
    // The desktop's exact blue depends on its theme, so only a strong blue with little red is
    // asked for.
    EXPECT_TRUE(ui_test::waitUntil(
        [&] { return pixelOf(filled, 20, 2)[2] > 150 && pixelOf(filled, 20, 2)[0] < 100; }))
        << "the desktop's blue again";

    // The symbol's darkest pixel: near black on the dark button, near white
    // on the light one.
    auto const extreme = [&](GtkWidget* widget, bool brightest)
    {
        // The starting value lies outside 0 to 255, so the first opaque pixel replaces it. If
        // there is none it stays, and -1 or 256 then fails the check below. Only the red channel
        // is compared, which is enough to tell near black from near white.
        int best = brightest ? -1 : 256;
        for (int y = 0; y < gtk_widget_get_height(widget); ++y)
            for (int x = 0; x < gtk_widget_get_width(widget); ++x)
                if (Pixel const p = pixelOf(widget, x, y); p[3] > 200)
                    best = brightest ? std::max(best, p[0]) : std::min(best, p[0]);
        return best;
    };
    // Only the child with the symbol is sampled; the button's own background would otherwise count
    // as bright or dark pixels.
    GtkWidget* const lightImage = gtk_button_get_child(GTK_BUTTON(widgetOf(light)));
    GtkWidget* const darkImage = gtk_button_get_child(GTK_BUTTON(widgetOf(dark)));
    ASSERT_TRUE(lightImage && darkImage);
    EXPECT_GT(extreme(lightImage, true), 200);
    EXPECT_LT(extreme(darkImage, false), 100);
    ui_test::saveScreenshot(widgetOf(root), "native-controls-colours");
}

// A push button's title shows in its title colour and font; a clear colour
// gives the desktop's colour back, and a larger font makes the button prefer
// more room.
TEST_F(NativeControlsTest, PushButtonTitlesTakeTheirColourAndFont)
{
    auto const coloured = std::make_shared<cButton>("Dissect");
    coloured->setTextColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Placed beside the fixture's plain button, which serves as the comparison for the desktop's
    // title colour.
    add(coloured, {140, 10, 120, 32});
    show();
    GtkWidget* const widget = widgetOf(coloured);
    ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
    // The reddest pixel of the title: strongly red on the coloured button only.
    auto const reddest = [&](GtkWidget* shown)
    {
        // Redness is red minus the larger of green and blue: pure red gives 255, while black,
        // white and any grey give 0, so a light or dark background does not count. The start of
        // -255 is the lowest possible result.
        int best = -255;
        for (int y = 0; y < gtk_widget_get_height(shown); ++y)
            for (int x = 0; x < gtk_widget_get_width(shown); ++x)
                if (Pixel const p = pixelOf(shown, x, y); p[3] > 200)
                    best = std::max(best, p[0] - std::max(p[1], p[2]));
        return best;
    };
    EXPECT_GT(reddest(widget), 150) << "a red title";
    EXPECT_LT(reddest(widgetOf(button)), 60) << "the desktop's title colour";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-title-colour");

    coloured->setTextColor(zopMath::Color4<float>::kClear);
    EXPECT_TRUE(ui_test::waitUntil([&] { return reddest(widget) < 60; })) << "the desktop's colour again";

    // Measured after the colour was reset and just before the font changes, so only the font can
    // account for the growth.
    int const before = coloured->getPreferredSize().width;
    coloured->setFont(std::make_shared<zopGraphics::cFont>("", 24, true, false));
    EXPECT_TRUE(ui_test::waitUntil([&] { return coloured->getPreferredSize().width > before; }))
        << "the bold 24-point title needs more room";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-title-font");
}

// Left beats centre and centre beats right; a label given no horizontal bit
// stays where it was. An opaque label with a background colour fills it, a
// transparent one does not.
TEST_F(NativeControlsTest, LabelsFollowTheirAlignmentByPrecedenceAndFillAnOpaqueBackground)
{
    using zopGraphics::Alignment;
    // Makes a label with a transparent background and adds it to the layout, so it must be called
    // before show(). The transparency also lets ink() find the text, as nothing else in the label
    // is opaque.
    auto const labelAt = [&](Alignment alignment, Bounds const& bounds)
    {
        auto shown = std::make_shared<cLabel>("Aorta");
        shown->setTextAlignment(alignment);
        shown->setTransparentBackgroundEnabled(true);
        add(shown, bounds);
        return shown;
    };
    auto const leftAndRight =
        labelAt(Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignRight), {10, 220, 180, 20});
    auto const centreAndRight = labelAt(
        Alignment(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignRight), {200, 220, 180, 20});
    auto const kept = labelAt(zopGraphics::kAlignRight, {10, 240, 180, 20});
    // Built without labelAt, which would make it transparent; the label after it has the same
    // background colour and differs in just that.
    auto const opaque = std::make_shared<cLabel>("Vena cava");
    opaque->setBackgroundColor({0, 160, 0, 255});
    add(opaque, {200, 240, 90, 20});
    auto const transparent = labelAt(zopGraphics::kAlignLeft, {300, 240, 90, 20});
    transparent->setBackgroundColor({0, 160, 0, 255});
    show();
    // The label was shown right-aligned and now gets an alignment without any bit, which must
    // leave the text at the right.
    kept->setTextAlignment(Alignment(0));

    // The first and last column of the text's ink.
    auto const ink = [&](std::shared_ptr<cLabel> const& shown)
    {
        GtkWidget* const widget = widgetOf(shown);
        // Columns are scanned from left to right, and the first opaque pixel in a column settles
        // it. The first hit sets the start and each later one moves the end; a label without ink
        // gives -1 for both.
        int first = -1, last = -1;
        for (int x = 0; x < gtk_widget_get_width(widget); ++x)
            for (int y = 0; y < gtk_widget_get_height(widget); ++y)
                if (pixelOf(widget, x, y)[3] > 128)
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(kept)));
    auto const [leftFirst, leftLast] = ink(leftAndRight);
    // Rules out the -1 of an empty label, which would pass the next check.
    EXPECT_GE(leftFirst, 0);
    EXPECT_LT(leftFirst, 10) << "left wins over right";
    auto const [centreFirst, centreLast] = ink(centreAndRight);
    // The label is 180 wide, so its middle is 90. Ink from 70 to 108, for example, has its centre
    // at 89, within the 6 allowed.
    EXPECT_NEAR((centreFirst + centreLast) / 2.0, 90.0, 6.0) << "centre wins over right";
    auto const [keptFirst, keptLast] = ink(kept);
    EXPECT_GT(keptLast, 170) << "no bit keeps the right alignment";

    // Pixel (1, 1) lies in the corner, away from the letters, so it shows the background alone.
    EXPECT_EQ(pixelOf(widgetOf(opaque), 1, 1), (Pixel{0, 160, 0, 255})) << "the opaque label's own colour";
    EXPECT_LT(pixelOf(widgetOf(transparent), 1, 1)[3], 10) << "a transparent label fills nothing";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-labels");
}

// A one-letter title of a colour button is drawn in the colour opposite the
// disc's: cyan on red.
TEST_F(NativeControlsTest, AColourButtonsLetterShowsInTheOppositeColour)
{
    swatch->setText("H");
    show();
    GtkWidget* const disc = widgetOf(swatch);
    ASSERT_TRUE(ui_test::waitUntilDrawn(disc));
    bool cyan = false;
    // Searches the 14 by 14 pixels around the middle of the disc and stops at the first hit. The
    // opposite of red (255, 0, 0) is (0, 255, 255); the limits leave room for softened letter
    // edges.
    for (int y = 8; y < 22 && !cyan; ++y)
        for (int x = 8; x < 22 && !cyan; ++x)
            if (Pixel const p = pixelOf(disc, x, y); p[0] < 60 && p[1] > 200 && p[2] > 200)
                cyan = true;
    EXPECT_TRUE(cyan) << "the title in the opposite colour";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-colour-letter");
}

namespace
{
// Makes a picture of a single colour, so that one pixel from the middle of a button tells which
// picture it shows.
std::shared_ptr<zopImaging::cImage> solid(std::array<unsigned char, 3> rgb)
{
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{16, 16}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    image->fill(rgb.data());
    return image;
}
} // namespace

// An image button shows its pressed picture while the mouse button is held on
// it, its normal one under the pointer and its disabled one when disabled; the
// click still reaches it. An image toggle shows its unchecked or checked
// picture and, while pressed, its down picture (the checked one when the set
// has none).
TEST_F(NativeControlsTest, ImageButtonsShowTheStatePicturesOfTheirSets)
{
    using P = Pixel;
    // These match the fills of the pictures below. They are opaque, so pixelOf gives them back
    // unchanged and they can be compared exactly.
    P const red{200, 0, 0, 255}, green{0, 200, 0, 255}, yellow{200, 200, 0, 255};
    P const cyan{0, 200, 200, 255}, magenta{200, 0, 200, 255}, orange{250, 130, 0, 255};
    auto const picture = std::make_shared<cImageButton>("");
    // In order: normal red, pressed green, disabled blue and mouse-over yellow.
    picture->setImageSet(std::make_shared<cImageButtonImageSet>(solid({200, 0, 0}), solid({0, 200, 0}),
                                                                solid({0, 0, 200}), solid({200, 200, 0})));
    auto const toggle = [&](bool down, int x)
    {
        auto shown = std::make_shared<cImageToggleButton>("", false);
        // Cyan is the checked picture and magenta the unchecked one. Only the variant with a down
        // picture gets orange as well; the other has to fall back to cyan.
        auto set =
            std::make_shared<cImageToggleButtonImageSet>(solid({0, 200, 200}), solid({200, 0, 200}), nullptr);
        if (down)
            set->setImage(10, solid({250, 130, 0}));
        shown->setImageSet(set);
        shown->setDrawBackground(false);
        add(shown, {x, 10, 40, 32});
        return shown;
    };
    // Without the button's own background, the middle pixel belongs to the picture.
    picture->setDrawBackground(false);
    add(picture, {140, 10, 40, 32});
    auto const withDown = toggle(true, 190);
    auto const withoutDown = toggle(false, 240);
    int actions = 0;
    picture->actionEvent.connect(this, [&] { ++actions; });
    show();
    auto const middle = [&](std::shared_ptr<cComponent> const& shown)
    {
        GtkWidget* const widget = widgetOf(shown);
        return pixelOf(widget, gtk_widget_get_width(widget) / 2, gtk_widget_get_height(widget) / 2);
    };
    // Polls the middle pixel until it has the expected colour, as a new picture appears only with
    // a later redraw. It gives false if the colour does not come in time.
    auto const shows = [&](std::shared_ptr<cComponent> const& shown, P const& expected)
    { return ui_test::waitUntil([&] { return middle(shown) == expected; }); };

    ASSERT_TRUE(shows(picture, red)) << "normal";
    // The pointer is moved first, and press and release are sent apart, so the picture can be
    // looked at while the button is held.
    input->moveTo(widgetOf(picture));
    input->button(1, true);
    EXPECT_TRUE(shows(picture, green)) << "pressed";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-image-button-pressed");
    input->button(1, false);
    EXPECT_TRUE(shows(picture, red))
        << "released under the pointer: the normal picture, not the mouse-over one";
    EXPECT_TRUE(ui_test::waitUntil([&] { return actions == 1; })) << "the click reached the button";
    // The pointer still rests on the button here, which is when a mouse-over picture would appear.
    EXPECT_NE(middle(picture), yellow);

    EXPECT_TRUE(shows(withDown, magenta)) << "unchecked";
    input->moveTo(widgetOf(withDown));
    input->button(1, true);
    EXPECT_TRUE(shows(withDown, orange)) << "pressed while unchecked: the down picture";
    input->button(1, false);
    // The model's state is awaited before the picture, so a failure tells whether the toggle or
    // its drawing went wrong.
    EXPECT_TRUE(ui_test::waitUntil([&] { return withDown->toggleState(); }));
    EXPECT_TRUE(shows(withDown, cyan)) << "checked";
    // The pointer has not moved since the first click, so this press lands on the same toggle and
    // takes it back to unchecked.
    input->button(1, true);
    EXPECT_TRUE(shows(withDown, orange)) << "pressed while checked: the down picture";
    input->button(1, false);
    EXPECT_TRUE(shows(withDown, magenta)) << "unchecked again";
    EXPECT_FALSE(withDown->toggleState());

    input->moveTo(widgetOf(withoutDown));
    input->button(1, true);
    // Checked before the release, because cyan is also the colour of the checked state that
    // follows; afterwards the pressed picture could not be told from it.
    EXPECT_TRUE(shows(withoutDown, cyan)) << "without a down picture the checked one shows while pressed";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-image-toggle-pressed");
    input->button(1, false);
    EXPECT_TRUE(ui_test::waitUntil([&] { return withoutDown->toggleState(); }));

    // GTK fades a disabled control: the blue disabled picture stays bluest.
    picture->setEnabled(false);
    EXPECT_TRUE(ui_test::waitUntil(
        [&]
        {
            // Fading rules out an exact match, so blue need only lead by more than 50. At half
            // strength, for example, the blue of 200 would read as 100 with red and green at 0,
            // which still passes.
            P const p = middle(picture);
            return p[2] > p[0] + 50 && p[2] > p[1] + 50;
        }))
        << "disabled";
    ui_test::saveScreenshot(widgetOf(root), "native-controls-image-states");
}
