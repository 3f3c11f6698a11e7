/*
 * Renders overlay controls into real bitmaps and judges them by their pixels, partly laid over a
 * 3D rendering of a phantom body. A scene or a controller is set up first, then its state is
 * changed, then it is rendered between a begin and an end of drawing, and the bitmap is read back
 * as an image. The body pictures are blended with that image and saved for viewing by eye, while
 * the checks sample a few points whose position follows from the controls' bounds. Loading the
 * body is shared by the tests of the suite, and they are skipped when it reports a reason. The
 * sampling helpers do no range checks, so callers must keep their coordinates inside the image.
 */
#include "../PhantomBody.h"
#include "OverlayTerms.h"
#include "graphics/cMetalRenderer.h"
#include "imaging/ImageFiles.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cTableColumn.h"
#include "ui/cWindow.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockButton.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlKeyboard.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlSlider.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayControlWindow.h"
#include "ui/overlay/cOverlayController.h"
#include "uibase/cImageButtonImageSet.h"

#include "GpuDevice.h"
#include "core/cProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace zopUI;

namespace
{
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Creates the directory first, which does nothing if it is already there. The pictures are for
// looking at; no check reads them back.
void save(zopImaging::cImage const& image, char const* name)
{
    std::filesystem::create_directories(QRX_UI_PICTURE_DIR);
    zopImaging::writeImage(image, zopCore::cString((std::string(QRX_UI_PICTURE_DIR) + "/" + name).c_str()),
                           0);
}

// Points at the four bytes red, green, blue, alpha of a pixel. The row length is asked from the
// image, as rows may be longer than width * 4. The pointer belongs to the image and must not
// outlive it.
uint8_t const* pixel(zopImaging::cImage const& image, int x, int y)
{
    return image.getConstData() + size_t(y) * image.getRowBytes() + size_t(x) * 4;
}

// A disc of the colour on a transparent square, as a dock icon.
std::shared_ptr<zopImaging::cImage> discImage(int size, std::array<uint8_t, 3> colour)
{
    auto image =
        std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{uint32_t(size), uint32_t(size)},
                                             zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    float const r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Measured from the pixel's centre, hence the 0.5, which keeps the disc symmetric. For
            // size 28 the radius is 14: the corner pixel is at (-13.5, -13.5), 364.5 against 196,
            // and is left out.
            float const dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            if (dx * dx + dy * dy > r * r)
                continue;
            uint8_t* p = image->getWritableData() + size_t(y) * image->getRowBytes() + size_t(x) * 4;
            std::copy(colour.begin(), colour.end(), p);
            p[3] = 255;
        }
    return image;
}

// Normal, pressed (darker), disabled (grey) and mouse-over (lighter) discs.
std::shared_ptr<cImageButtonImageSet> discSet(std::array<uint8_t, 3> colour)
{
    auto const scaled = [&colour](float f)
    {
        std::array<uint8_t, 3> c{};
        // The limit is needed for the lighter disc: 220 * 1.3 = 286 does not fit in a byte, and
        // converting such a float is undefined.
        for (size_t i = 0; i < 3; ++i)
            c[i] = static_cast<uint8_t>(std::min(255.0f, static_cast<float>(colour[i]) * f));
        return c;
    };
    return std::make_shared<cImageButtonImageSet>(discImage(28, colour), discImage(28, scaled(0.5f)),
                                                  discImage(28, {150, 150, 150}),
                                                  discImage(28, scaled(1.3f)));
}

// A controller drawing into a real off-screen bitmap, with the built-in theme
// and colours for the ids the built-in theme leaves open.
struct sOverlayScene
{
    std::shared_ptr<cOverlayController> controller = std::make_shared<cOverlayController>(false);
    std::shared_ptr<cOverlayControlDock> dock;
    std::vector<std::shared_ptr<cOverlayControlDockButton>> buttons;
    std::shared_ptr<cOverlayControlDropDown> dropDown;
    std::shared_ptr<cOverlayControlSlider> slider;
    std::shared_ptr<cOverlayControlWindow> window;
    // Kept as a member so that a test can move the bar after the scene is built.
    std::shared_ptr<zopCore::cProgress> progress = std::make_shared<zopCore::cProgress>();

    sOverlayScene()
    {
        cOverlayControlMacTheme::useDefaultTheme();
        // The root container is told of its controller by hand, after construction, since this
        // needs the finished shared pointer.
        controller->getRootContainer()->setOverlayController(controller);
        controller->setFadeEnabled(false);
        controller->setSize({kWidth, kHeight});
        auto root = controller->getRootContainer();
        root->setColor(40, {0.7f, 0.7f, 0.75f, 1});
        root->setColor(41, {0.08f, 0.4f, 0.85f, 1});
        root->setColor(42, {0.3f, 0.6f, 0.95f, 1});
        root->setColor(43, {0.04f, 0.29f, 0.74f, 1});

        root->setColor(53, {0.6f, 0.6f, 0.65f, 1});
        root->setInt(15, 12);
        // The offset lifts the dock 10 units above the bottom edge, so it ends at 290 of 300.
        dock = controller->createRootDock({0, -10});
        // The root dock's area is the view's, given from the next size on.
        controller->setSize({kWidth, kHeight});
        // Runs in step with the titles below; a further title needs a further colour here.
        std::array<uint8_t, 3> const colours[] = {{220, 60, 50}, {40, 150, 70}, {50, 90, 210}};
        int i = 0;
        for (char const* title : {"Rotate", "Slice", "Label"})
        {
            // Puts the separator between the second and the third button. It has to come before
            // the button is added, as the dock is filled in order.
            if (i == 2)
                dock->addSeparator();
            buttons.push_back(dock->addButton(title, discSet(colours[i++]), 0, 1.0f));
        }

        // The box covers y 10 to 36, which is where the opened list is expected to begin.
        dropDown = std::make_shared<cOverlayControlDropDown>(zopMath::Rectangle<int>{10, 10, 140, 26});
        for (char const* item : {"Skeleton", "Muscles", "Organs", "Skin"})
            dropDown->addItem(item);
        controller->addOverlayControl(dropDown);

        slider = std::make_shared<cOverlayControlSlider>(zopMath::Rectangle<int>{240, 10, 150, 40});
        slider->setTickStyle(3);
        slider->setTickCount(5);
        slider->setValue(0.7f);
        controller->addOverlayControl(slider);

        // Centred in 400 x 300, the window covers x 90 to 310 and y 120 to 180, whatever origin is
        // given here.
        window = std::make_shared<cOverlayControlWindow>(zopMath::Rectangle<int>{0, 0, 220, 60}, controller);
        // Leaves 20 on both sides (20 + 180 + 20 = 220) and 22 above and below (22 + 16 + 22 =
        // 60).
        auto bar = std::make_shared<cOverlayControlProgressBar>(zopMath::Rectangle<int>{20, 22, 180, 16});
        bar->setProgress(progress);
        progress->setProgress(0.6f);
        window->addOverlayControl(bar);
        window->setCentered(true);
        window->show();
    }

    // Renders the dirty region as a host would: around a begin and end of drawing.
    void render()
    {
        auto* graphics = controller->getRenderer()->getGraphics2D();
        graphics->beginDraw({0, 0, kWidth, kHeight});
        controller->render({0, 0, 0, 0});
        graphics->endDraw();
    }
    // Reads the bitmap into an image of its own, so that a picture taken earlier can be compared
    // with one taken after another render.
    zopImaging::cImage picture()
    {
        zopImaging::cImage image;
        controller->getRenderer()->getGraphics2D()->copyToImage(image);
        return image;
    }
};

// The overlay laid over the picture by its straight alpha.
void composite(zopImaging::cImage& below, zopImaging::cImage const& overlay)
{
    for (uint32_t y = 0; y < below.getHeight(); ++y)
        for (uint32_t x = 0; x < below.getWidth(); ++x)
        {
            uint8_t* b = below.getWritableData() + size_t(y) * below.getRowBytes() + size_t(x) * 4;
            uint8_t const* o = pixel(overlay, static_cast<int>(x), static_cast<int>(y));
            float const a = o[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                b[c] = static_cast<uint8_t>(o[c] * a + b[c] * (1 - a) + 0.5f);
            b[3] = 255;
        }
}
} // namespace

// The pictures over the phantom body load it once for the suite.
struct OverlayPicture : ::testing::Test
{
    // Frees the body when the suite ends and not among the static destructors at process exit. A
    // repeated run finds the pointer empty and loads again.
    static void TearDownTestSuite() { sPhantom.reset(); }
    // The loaded body; why the test must be skipped, else empty.
    static std::string phantom(sPhantomBody*& body)
    {
        // Remembers the outcome of the load. The body object stays set even when loading failed,
        // so later tests get the same reason without a second attempt. The pointer handed out is
        // borrowed from the suite.
        static std::string skip;
        if (!sPhantom)
        {
            sPhantom = std::make_unique<sPhantomBody>();
            skip = loadPhantomBody(*sPhantom);
        }
        body = sPhantom.get();
        return skip;
    }
    static inline std::unique_ptr<sPhantomBody> sPhantom;
};

TEST_F(OverlayPicture, APartialRedrawChangesOnlyTheDirtyRegionOfThePersistentBitmap)
{
    sOverlayScene scene;
    scene.render();
    zopImaging::cImage const before = scene.picture();
    // Guards the loops below, which read the full width from both pictures without a range check.
    ASSERT_EQ(before.getWidth(), uint32_t(kWidth));

    auto const& button = scene.buttons[1];
    button->setVisualState(cOverlayControlButton::kPressed);
    // Must be read between the state change and the render, because rendering uses up the dirty
    // region.
    zopMath::Rectangle<int> const dirty =
        scene.controller->getRootContainer()->getDirtyRegion().toRectangle();
    scene.render();
    zopImaging::cImage const after = scene.picture();

    size_t changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Compares all four bytes, so a change in alpha alone counts as well.
            bool const differs = std::memcmp(pixel(before, x, y), pixel(after, x, y), 4) != 0;
            bool const inside =
                x >= dirty.x && x < dirty.x + dirty.width && y >= dirty.y && y < dirty.y + dirty.height;
            (inside ? changedInside : changedOutside) += differs ? 1 : 0;
        }
    EXPECT_GT(changedInside, 100u) << "the pressed button looks different";
    EXPECT_EQ(changedOutside, 0u) << "everything outside the region stays as drawn";
    // Keeps the check above meaningful: with the whole view dirty nothing could lie outside. The
    // limit is 120000 / 20 = 6000 pixels.
    EXPECT_LT(dirty.width * dirty.height, kWidth * kHeight / 20);
}

namespace
{
// The phantom body from the front in a 3D view of the size.
std::shared_ptr<zopImaging::cImage> renderBody(sPhantomBody& phantom, int width, int height)
{
    zopRenderTool::cDatasetScene& body = *phantom.mScene;
    // The size goes into the camera as well as the frame and the image; all three must agree, or
    // the body would be framed for another shape of picture.
    zopRenderTool::sRenderSettings settings;
    settings.width = width;
    settings.height = height;
    auto const frame = cFrame::create("Body");
    auto const view = std::make_shared<cGraphicsView3D>();
    frame->addComponent(view);
    frame->setBounds({0, 0, width, height});
    std::shared_ptr<zopGraphics::cRenderer> renderer(zopGraphics::cMetalRenderer::make());
    renderer->setHeadlightEnabled(true);
    view->setRenderer(renderer);
    view->getSceneRoot()->addNode(body.getRoot());
    view->setCamera(std::make_shared<zopGraphics::cCamera>(body.makeCamera(*phantom.mHeadless, settings)));
    // Needs the camera the view now holds, so it comes after the camera is set and before the
    // picture is rendered.
    body.prepareFrame(*view->getCamera());
    return view->renderToImage({static_cast<unsigned>(width), static_cast<unsigned>(height)});
}
} // namespace

TEST_F(OverlayPicture, ControlsDrawnOverThePhantomBody)
{
    sPhantomBody* phantom = nullptr;
    if (std::string const skip = OverlayPicture::phantom(phantom); !skip.empty())
        QRX_SKIP_WITHOUT_GPU(skip);
    // Checked apart from the skip reason, because the body object exists even without a scene.
    ASSERT_TRUE(phantom->mScene);
    auto const picture = renderBody(*phantom, kWidth, kHeight);
    ASSERT_NE(picture, nullptr);

    sOverlayScene scene;
    // Both changes have to be made before the render, as the picture shows the state at that
    // moment.
    scene.dropDown->openMenu();
    scene.buttons[0]->setVisualState(cOverlayControlButton::kMouseOver);
    scene.render();
    zopImaging::cImage const overlay = scene.picture();
    zopImaging::cImage combined(*picture);
    composite(combined, overlay);
    save(combined, "overlay-over-body.png");

    // The window's white panel in the middle, the list open below the box.
    uint8_t const* panel = pixel(combined, kWidth / 2, kHeight / 2 - 20);
    EXPECT_GT(panel[0] + panel[1] + panel[2], 3 * 240);
    auto const list = scene.dropDown->getMenu()->getBounds();
    EXPECT_EQ(list.y, 36);
    // Read from the overlay and not from the blended picture, whose alpha is 255 at every pixel.
    EXPECT_GT(pixel(overlay, list.x + 5, list.y + list.height / 2)[3], 200) << "the open list is drawn";

    // The dock sits at the bottom centre; its first icon is drawn lit.
    auto const dock = scene.dock->getBounds();
    EXPECT_EQ(dock.y + dock.height, kHeight - 10);
    // The tolerance of 1 takes up the halves lost in the integer divisions.
    EXPECT_NEAR(dock.x + dock.width / 2, kWidth / 2, 1);
    auto const& first = scene.buttons[0];
    auto const icon = first->getImageRect(first->getBaseImage().get());
    // Adds up three origins, since the button's bounds are relative to the dock and the icon's to
    // the button.
    uint8_t const* disc = pixel(combined, dock.x + first->getBounds().x + icon.x + icon.width / 2,
                                dock.y + first->getBounds().y + icon.y + icon.height / 2);
    // The lit disc has red at the limit 255 and blue 50 * 1.3 = 65. A pressed or disabled disc,
    // with red 110 or 150, would fail here.
    EXPECT_GT(disc[0], 200);
    EXPECT_LT(disc[2], 120);
}

// The on-screen keyboard at the bottom of a 800 x 600 view over the body,
// typing into a search field whose completion list is open, beside a table of
// 200 terms scrolled to its middle.
TEST_F(OverlayPicture, KeyboardTableAndCompletionsOverThePhantomBody)
{
    constexpr int kBigWidth = 800;
    constexpr int kBigHeight = 600;
    sPhantomBody* phantom = nullptr;
    if (std::string const skip = OverlayPicture::phantom(phantom); !skip.empty())
        QRX_SKIP_WITHOUT_GPU(skip);
    ASSERT_TRUE(phantom->mScene);
    auto const picture = renderBody(*phantom, kBigWidth, kBigHeight);
    ASSERT_NE(picture, nullptr);

    cOverlayControlMacTheme::useDefaultTheme();
    auto controller = std::make_shared<cOverlayController>(false);
    controller->getRootContainer()->setOverlayController(controller);
    controller->setFadeEnabled(false);
    auto graphics = std::shared_ptr<zopGraphics::cGraphics2D>(
        zopGraphics::cGraphics2D::make({kBigWidth, kBigHeight}, true));
    // This scene needs 800 x 600, so it brings its own bitmap and hands it over before the
    // controller gets its size.
    controller->setRenderer(std::make_shared<cOverlayControlRenderer>(graphics));
    controller->setSize({kBigWidth, kBigHeight});

    auto source = std::make_shared<cTermsSource>();
    ASSERT_EQ(source->getNumberOfRows(), 200u);
    auto table = std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{10, 10, 230, 250});
    table->setListDataSource(source);
    table->setSelectionMode(1);
    table->setBorder(true);
    controller->addOverlayControl(table);
    // Lays the table out at once, ahead of the first render, so that the scrolling below works on
    // a table with its geometry set.
    controller->layoutControl(table);
    table->selectIndexPath(IndexPath(100));
    table->scrollToRow(100);
    // Starts from the position the first call left, so the rows in the picture depend on both
    // calls.
    table->scrollToRow(106);

    auto field = std::make_shared<cOverlayControlTextField>(zopMath::Rectangle<int>{260, 10, 260, 28}, false);
    field->setPlaceholder("Search");
    field->setCompletionProvider(termsStartingWith);
    // The keyboard types straight into the field, so that its list stays open.
    field->setShowPreview(false);
    controller->addOverlayControl(field);
    controller->loadOverlayKeyboard();
    controller->setKeyboardEnabled(true);
    // Focus comes after the keyboard is loaded and enabled; the assertion below confirms that the
    // keyboard then types into this field.
    field->setFocused(true);
    auto keyboard = controller->getKeyboard();
    // The keyboard knows the field by its target base class, so the field is cast to that base
    // before the pointers are compared.
    ASSERT_EQ(keyboard->getKeyboardTarget().get(), static_cast<cOverlayControlKeyboardTarget*>(field.get()));
    // The key list is fetched once and serves the five presses; shift does not change the ids
    // looked up in it.
    auto const& keys = keyboard->getCurrentLayout()->keys;
    // Finds a key by its id and clicks its button, taking the same way as a user's click. The
    // assertion inside leaves only this lambda, not the test, and is allowed because the lambda
    // returns nothing.
    auto press = [&keys, &keyboard](char const* id)
    {
        auto found =
            std::find_if(keys.begin(), keys.end(), [id](auto const& key) { return key->key->id == id; });
        ASSERT_NE(found, keys.end()) << id;
        keyboard->getButton(*found)->click();
    };
    // Shift stays on until pressed again, hence the second press: if it ended by itself after "f",
    // that press would turn it on again and "E" would follow.
    for (char const* id : {"shift", "f", "shift", "e", "m"})
        press(id);
    EXPECT_EQ(field->getText(), zopCore::cString("Fem"));
    // The list must be open before rendering, or the saved picture would lack the completions.
    ASSERT_TRUE(field->isPopupListShown());
    EXPECT_TRUE(keyboard->isShiftOn() == false);

    auto* surface = controller->getRenderer()->getGraphics2D();
    surface->beginDraw({0, 0, kBigWidth, kBigHeight});
    controller->render({0, 0, 0, 0});
    surface->endDraw();
    zopImaging::cImage overlay;
    surface->copyToImage(overlay);
    zopImaging::cImage combined(*picture);
    composite(combined, overlay);
    save(combined, "overlay-keyboard-over-body.png");

    // The keyboard spans the bottom, 16 narrower than the view and 8 above
    // its edge, its background drawn behind the keys.
    auto const bounds = keyboard->getBounds();
    // 800 - 16 = 784 wide, with the lower edge at 600 - 8 = 592.
    EXPECT_EQ(bounds.width, kBigWidth - 16);
    EXPECT_EQ(bounds.y + bounds.height, kBigHeight - 8);
    auto const background = keyboard->getBackground();
    // The background's rectangle is relative to the keyboard. The point 2 inside its corner is
    // tested in the overlay, as the blended picture is opaque all over.
    EXPECT_GT(pixel(overlay, bounds.x + background.x + 2, bounds.y + background.y + 2)[3], 200);
    // The count stems from the render above. It shows that drawing costs as much as the visible
    // rows and not as much as the 200 in the source.
    EXPECT_LE(table->getRowsDrawn(), 14) << "only the rows in view";
}

namespace
{
// Structures with a shown box, a three-state "labelled" box and a button.
class cCellPictureSource : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        static char const* const kNames[] = {"Femur", "Tibia", "Fibula"};
        // Column 2 holds the buttons, which share one caption. For the other columns the row picks
        // the name, so it must be below 3.
        return column == 2 ? "Info" : kNames[row.getIndex(0)];
    }
    size_t getNumberOfRows() override { return 3; }
    // Rows 0 and 2 are checked and row 1 is clear, which gives the test one box of each kind.
    bool getCheckState(IndexPath const& row, size_t) override { return row.getIndex(0) != 1; }
    // The row number serves as the state, so the three rows show the three states; row 2 is the
    // mixed one.
    int getTriState(IndexPath const& row, size_t) override { return static_cast<int>(row.getIndex(0)); }
};

// Whether the square of the given side centred at the point holds a pixel
// darker than the background's.
bool hasDarkPixel(zopImaging::cImage const& image, int cx, int cy, int half)
{
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (pixel(image, x, y)[3] > 200 && pixel(image, x, y)[0] < 160)
                return true;
    return false;
}
} // namespace

// Check boxes with and without their mark, a three-state box with its dash
// and a button drawn pressed under the pointer, in the built-in theme.
TEST(OverlayTableCellsPicture, CheckThreeStateAndButtonCellsAreDrawn)
{
    cOverlayControlMacTheme::useDefaultTheme();
    auto controller = std::make_shared<cOverlayController>(false);
    controller->getRootContainer()->setOverlayController(controller);
    controller->setFadeEnabled(false);
    controller->setSize({kWidth, kHeight});
    auto table = std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{20, 20, 300, 140});
    table->setListDataSource(std::make_shared<cCellPictureSource>());
    table->setColumns({std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Shown", 50),
                       std::make_shared<cTableColumn>(TableColumnType::TriStateCheckBox, "Labels", 50),
                       std::make_shared<cTableColumn>(TableColumnType::Button, "", 60),
                       std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1)});
    controller->addOverlayControl(table);
    controller->layoutControl(table);
    auto const button = table->getCellRect(IndexPath(2), 2);
    // Cell rectangles do not include the header, so its height is added wherever a cell is turned
    // into a point of the table.
    int const header = static_cast<int>(table->getHeaderHeight());
    HitTestEventArg over;
    over.location = {button.x + button.width / 2, button.y + header + button.height / 2};
    over.sourceType = kSourceMouse;
    over.pointerPresent = true;
    // The pointer is moved over the button first and then pressed there. No release follows, so
    // the button is still down when the table is drawn.
    table->hitTest(over);
    TouchEventArg press;
    press.location = over.location;
    press.action = kTouchContact;
    press.mouseButtonType = kButtonLeft;
    press.sourceType = kSourceMouse;
    table->touch(press);

    auto* surface = controller->getRenderer()->getGraphics2D();
    surface->beginDraw({0, 0, kWidth, kHeight});
    controller->render({0, 0, 0, 0});
    surface->endDraw();
    zopImaging::cImage picture;
    surface->copyToImage(picture);
    save(picture, "overlay-table-cells.png");

    // Gives the centre of a cell in picture pixels: the cell's own position, plus the header, plus
    // the table's origin at 20.
    auto const centre = [&](size_t row, size_t column)
    {
        auto const cell = table->getCellRect(IndexPath(row), column);
        return std::pair<int, int>{20 + cell.x + cell.width / 2, 20 + cell.y + header + cell.height / 2};
    };
    auto const [checkedX, checkedY] = centre(0, 0);
    auto const [clearX, clearY] = centre(1, 0);
    // Half 3 gives a 7 x 7 square that looks at the inside of the box; the same square is used for
    // the clear box, so only the mark makes the difference.
    EXPECT_TRUE(hasDarkPixel(picture, checkedX, checkedY, 3)) << "the check mark inside the box";
    EXPECT_FALSE(hasDarkPixel(picture, clearX, clearY, 3)) << "a clear box is empty inside";
    // Row 2 is the mixed state. A 3 x 3 square is enough, as a dash passes through the very
    // middle.
    auto const [mixedX, mixedY] = centre(2, 1);
    EXPECT_TRUE(hasDarkPixel(picture, mixedX, mixedY, 1)) << "the mixed dash";
    // The pressed button is filled in theme colour 23, the others in 20.
    auto const [pressedX, pressedY] = centre(2, 2);
    auto const [plainX, plainY] = centre(0, 2);
    // Half the cell's width back and 8 forward is a point near the button's left edge, away from
    // the caption in the middle.
    uint8_t const* pressedFill = pixel(picture, pressedX - button.width / 2 + 8, pressedY);
    uint8_t const* plainFill = pixel(picture, plainX - button.width / 2 + 8, plainY);
    // The bytes are widened to int before the addition, so adding 30 cannot wrap round. The margin
    // demands a visible difference, not just another shade.
    EXPECT_LT(pressedFill[0] + 30, plainFill[0]) << "pressed is darker than the plain button";

    // The titles stand whole inside the header, above its line: the letters of
    // "Shown" run from their tops down to their baseline.
    auto const title = table->getCellRect(IndexPath(0), 0);
    // Finds the first and last row with a dark pixel in the first column's header; the last header
    // row is left out because the line is there. With no dark pixel both stay -1, the height comes
    // to 1 and the check fails.
    int top = -1, bottom = -1;
    for (int y = 20; y < 20 + header - 1; ++y)
        for (int x = 20 + title.x; x < 20 + title.x + title.width; ++x)
            if (pixel(picture, x, y)[3] > 200 && pixel(picture, x, y)[0] < 160)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
    EXPECT_GE(bottom - top + 1, 8) << "rows " << top << " to " << bottom << " of a header of " << header;
}

// Pango loads the fontconfig configuration on a thread of its own and keeps it
// until the process ends; those allocations are not ours to free.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
