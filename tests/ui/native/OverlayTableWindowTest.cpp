#include "platform/toolkit/Snapshot.h"
#include "ui/cGraphicsView2D.h"
#include "ui/cTableColumn.h"
#include "ui/cTableDataSource.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{

// A 2D view standing for the 3D view overlay controls are drawn over: a dark
// backdrop with the controller's controls painted on it at every redraw, and
// a redraw whenever a control asks for one.
class cOverlayHostView : public cGraphicsView2D
{
public:
    cOverlayHostView()
    {
        mController->getRootContainer()->setOverlayController(mController);
        mController->setFadeEnabled(false);
        mController->getRootContainer()->mRepaintRequested.connect(this,
                                                                   [this](cOverlayControl&)
                                                                   {
                                                                       if (!mPainting)
                                                                           repaint();
                                                                   });
    }
    ~cOverlayHostView() override
    {
        mController->getRootContainer()->mRepaintRequested.disconnect(this);
        mController->setMouseEventProducer(nullptr);
    }

    // Once the view has its peer: draws on the view's surface and takes the
    // view's mouse events (top-left positions, as the controls measure them).
    // The controller's pointer back to the view does not own it.
    void attach()
    {
        mController->setRenderer(createOverlayControlRenderer());
        mController->setSize({getBounds().width, getBounds().height});
        mController->setMouseEventProducer(
            std::shared_ptr<cMouseEventProducer>(std::shared_ptr<void>(), this));
    }

    void paint(zopGraphics::cGraphics2D&) override
    {
        // The surface keeps nothing between redraws: every control is drawn again.
        mPainting = true;
        mController->repaint();
        mController->render({0.12f, 0.14f, 0.2f, 1});
        mPainting = false;
        ++mPaints;
    }

    std::shared_ptr<cOverlayController> const& controller() const { return mController; }
    int paints() const { return mPaints; }

private:
    std::shared_ptr<cOverlayController> mController = std::make_shared<cOverlayController>(false);
    bool mPainting = false;
    int mPaints = 0;
};

// Three bones with a shown flag each and an "Info" button.
class cBoneSource : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t column) override
    {
        static char const* const kNames[] = {"Femur", "Tibia", "Fibula"};
        return column == 1 ? "Info" : kNames[row.getIndex(0)];
    }
    size_t getNumberOfRows() override { return 3; }
    bool getCheckState(IndexPath const& row, size_t) override { return mShown[row.getIndex(0)]; }
    void setCheckState(bool checked, IndexPath const& row, size_t) override
    {
        mShown[row.getIndex(0)] = checked;
    }
    int buttonTapped(IndexPath const& row, size_t column, int, zopMath::Point2<int> const&) override
    {
        mTapped.push_back(std::to_string(row.getIndex(0)) + "," + std::to_string(column));
        return 0;
    }

    std::vector<bool> mShown{true, false, true};
    std::vector<std::string> mTapped;
};

struct sPixels
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBytes; // B, G, R, A

    int brightness(int x, int y) const
    {
        uint8_t const* p = mBytes.data() + (size_t(y) * mWidth + x) * 4;
        return (p[0] + p[1] + p[2]) / 3;
    }
    // The darkest pixel of the square of the given half side around the point.
    int darkest(int cx, int cy, int half) const
    {
        int dark = 255;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                dark = std::min(dark, brightness(x, y));
        return dark;
    }
};

sPixels pixelsOf(GtkWidget* widget)
{
    sPixels pixels;
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return pixels;
    pixels.mWidth = gdk_texture_get_width(texture.get());
    pixels.mHeight = gdk_texture_get_height(texture.get());
    pixels.mBytes.resize(size_t(pixels.mWidth) * pixels.mHeight * 4);
    gdk_texture_download(texture.get(), pixels.mBytes.data(), size_t(pixels.mWidth) * 4);
    return pixels;
}

} // namespace

// An overlay table over a view in a window: a click on a clear check box
// ticks it and sets the bone shown, a press on a row's button draws it
// pressed and its release taps the button once.
TEST(OverlayTableWindow, AClickTicksACheckCellAndAPressPushesAButtonCell)
{
    ui_test::initToolkit();
    cOverlayControlMacTheme::useDefaultTheme();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    {
        auto const window = cFrame::create("Overlay table");
        auto const view = std::make_shared<cOverlayHostView>();
        window->addComponent(view);
        window->setBounds({0, 0, 400, 260});
        auto const source = std::make_shared<cBoneSource>();
        auto const table =
            std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{20, 20, 300, 140});
        table->setListDataSource(source);
        table->setColumns({std::make_shared<cTableColumn>(TableColumnType::CheckBox, "Shown", 50),
                           std::make_shared<cTableColumn>(TableColumnType::Button, "", 60),
                           std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1)});
        view->controller()->addOverlayControl(table);
        window->setDisplayable(true);
        view->attach();
        GtkWidget* const widget = static_cast<GtkWidget*>(view->getNativeHandle());
        ASSERT_TRUE(ui_test::waitUntilDrawn(widget));
        view->repaint();
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return view->paints() > 0 && table->getCellRect(IndexPath(0), 0).width > 0; }));

        // A cell's middle on the view: the table's place, the header above the rows.
        auto const middle = [&](size_t row, size_t column)
        {
            auto const cell = table->getCellRect(IndexPath(row), column);
            return std::pair<int, int>{20 + cell.x + cell.width / 2,
                                       20 + cell.y + int(table->getHeaderHeight()) + cell.height / 2};
        };
        auto const [clearX, clearY] = middle(1, 0);
        auto const [tickedX, tickedY] = middle(0, 0);
        sPixels const before = pixelsOf(widget);
        ui_test::saveScreenshot(widget, "overlay-table-window-before");
        ASSERT_GT(before.mWidth, 0);
        int const tick = before.darkest(tickedX, tickedY, 3);
        int const empty = before.darkest(clearX, clearY, 3);
        ASSERT_LT(tick + 60, empty) << "a ticked box shows its mark, a clear one none";

        ui_test::XInput input;
        input.click(widget, clearX, clearY);
        ASSERT_TRUE(ui_test::waitUntil([&] { return source->mShown[1]; })) << "the click set the bone shown";
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return pixelsOf(widget).darkest(clearX, clearY, 3) < empty - 60; }))
            << "the box shows its tick";
        ui_test::saveScreenshot(widget, "overlay-table-window-ticked");
        EXPECT_EQ(source->mShown, (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(source->mTapped.empty());

        auto const [buttonX, buttonY] = middle(2, 1);
        auto const [plainX, plainY] = middle(0, 1);
        int const fillOffset = table->getCellRect(IndexPath(2), 1).width / 2 - 8;
        auto const fillDifference = [&]
        {
            sPixels const now = pixelsOf(widget);
            return now.brightness(plainX - fillOffset, plainY) -
                   now.brightness(buttonX - fillOffset, buttonY);
        };
        input.moveTo(widget, buttonX, buttonY);
        input.button(1, true);
        ASSERT_TRUE(ui_test::waitUntil([&] { return fillDifference() > 30; }))
            << "the held button is drawn pressed";
        ui_test::saveScreenshot(widget, "overlay-table-window-button-pressed");
        EXPECT_TRUE(source->mTapped.empty()) << "a press alone taps nothing";
        input.button(1, false);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !source->mTapped.empty(); }))
            << "the release tapped the button";
        EXPECT_EQ(source->mTapped, (std::vector<std::string>{"2,1"}));
        EXPECT_EQ(source->mShown, (std::vector<bool>{true, true, true}));

        window->setDisplayable(false);
    }
    cNativeComponentFactory::set(nullptr);
}
