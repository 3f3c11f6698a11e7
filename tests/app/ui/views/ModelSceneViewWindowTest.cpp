#include "../../views/PhantomViews.h"
#include "app/views/cModelSceneView.h"
#include "app/views/cQRX3DScene.h"
#include "graphics/cCamera.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/GLView.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "UiTest.h"

#include "RunningViews.h"

namespace
{
constexpr int kWidth = 300;
constexpr int kHeight = 400;
constexpr int kLiver = 140;
constexpr uint8_t kHighlighted = 4;

// The model scene view alone in a window on the phantom body, every model shown.
class ModelSceneViewWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        mDataset = openPhantomBody();
        ASSERT_TRUE(mDataset);
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        mFrame = zopUI::cFrame::create("Views");
        mView =
            std::make_shared<Quoravex::cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
        mFrame->addComponent(mView);
        mFrame->setBounds({0, 0, kWidth, kHeight});
        platform::toolkit::releaseForeignGLContext();
        mFrame->setDisplayable(true);
        mView->setQuoravexDataset(mDataset);
        for (auto const& model : mDataset->getModels())
            model->setVisible(true);
        mPeer = std::dynamic_pointer_cast<zopUI::cNativeGraphicsView3D>(mView->getNativeComponent());
        ASSERT_NE(mPeer, nullptr);
    }
    void TearDown() override
    {
        if (mView)
            mView->setQuoravexDataset(nullptr);
        if (mFrame)
            mFrame->setDisplayable(false);
        mView.reset();
        mFrame.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    GtkWidget* widget() const { return mPeer->getGLView()->widget(); }
    // Asks for a frame and waits until the window shows it.
    app_test::sPixels shownFrame()
    {
        EXPECT_TRUE(app_test::drawNewFrame(*mView));
        return app_test::pixelsOf(widget());
    }

    std::shared_ptr<zopVolumeApp::cVolumeAppDataset> mDataset;
    std::shared_ptr<zopUI::cFrame> mFrame;
    std::shared_ptr<Quoravex::cModelSceneView> mView;
    std::shared_ptr<zopUI::cNativeGraphicsView3D> mPeer;
};
} // namespace

TEST_F(ModelSceneViewWindow, ShowsTheBodyAndADragTurnsIt)
{
    app_test::sPixels const before = shownFrame();
    ui_test::saveScreenshot(widget(), "model-view-window-body");
    ASSERT_EQ(before.mWidth, kWidth);
    uint8_t const* middle = before.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 60) << "the body covers the middle of the view";

    ui_test::XInput input;
    input.moveTo(widget(), 100, 200);
    input.button(1, true);
    for (int x = 108; x <= 180; x += 8)
    {
        input.moveTo(widget(), x, 200);
        ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(20)); // lets the motion arrive
    }
    input.button(1, false);
    app_test::sPixels const turned = shownFrame();
    ui_test::saveScreenshot(widget(), "model-view-window-turned");
    EXPECT_GT(app_test::differingShare(before, turned), 0.02) << "more than a fiftieth of the view changed";
}

TEST_F(ModelSceneViewWindow, AClickOnTheLiverHighlightsIt)
{
    shownFrame();
    // The liver's inside, seen through the hidden skin, where the peer reports the click.
    mView->get3DScene()->setSkinVisible(false);
    auto const& camera = *mView->getCamera();
    auto const projected = camera.projectToViewport(
        camera.getTransform().inverse().transformPoint({280, 224, 630}), {kWidth, kHeight});
    auto const states = mDataset->getIdentifiableObjectStateModel();
    ASSERT_EQ(states->getState(kLiver) & kHighlighted, 0);

    ui_test::XInput input;
    input.click(widget(), projected.x, projected.y);
    EXPECT_TRUE(ui_test::waitUntil([&] { return (states->getState(kLiver) & kHighlighted) != 0; }));
    shownFrame();
    ui_test::saveScreenshot(widget(), "model-view-window-liver");
}

namespace
{
// Strongly red pixels (the texture's bytes are blue, green, red) within 16
// points of a point.
int redPixelsNear(app_test::sPixels const& pixels, int x, int y)
{
    int count = 0;
    for (int row = std::max(0, y - 16); row < std::min(pixels.mHeight, y + 16); ++row)
        for (int column = std::max(0, x - 16); column < std::min(pixels.mWidth, x + 16); ++column)
        {
            uint8_t const* pixel = pixels.at(column, row);
            count += pixel[2] > 120 && pixel[2] > 3 * pixel[1] && pixel[2] > 3 * pixel[0];
        }
    return count;
}
} // namespace

// A double click on the liver makes the point under it the centre of rotation
// and shows the red marker there; the marker is gone again a second later.
TEST_F(ModelSceneViewWindow, ADoubleClickShowsTheRedCentreOfRotationMarkerForASecond)
{
    shownFrame();
    mView->get3DScene()->setSkinVisible(false);
    auto const& camera = *mView->getCamera();
    auto const projected = camera.projectToViewport(
        camera.getTransform().inverse().transformPoint({280, 224, 630}), {kWidth, kHeight});
    int const x = int(projected.x);
    int const y = int(projected.y);
    ASSERT_TRUE(x > 16 && x < kWidth - 16 && y > 16 && y < kHeight - 16);
    int const before = redPixelsNear(shownFrame(), x, y);
    auto const centre = mView->getRotationCenter();

    ui_test::XInput input;
    input.doubleClick(widget(), x, y);
    app_test::sPixels marked;
    EXPECT_TRUE(ui_test::waitUntil(
        [&]
        {
            marked = shownFrame();
            return redPixelsNear(marked, x, y) > before + 100;
        },
        std::chrono::seconds(1)))
        << "red near the click: " << redPixelsNear(marked, x, y) << ", before " << before;
    ui_test::saveScreenshot(widget(), "model-view-centre-marker");
    EXPECT_NE(mView->getRotationCenter(), centre) << "the centre moved to the liver";
    // The marker's timer runs on the framework's loop, which the running
    // application turns and this window test turns by hand.
    EXPECT_TRUE(ui_test::waitUntil(
        [&]
        {
            platform::foundation::MainLoop::main().runUntilIdle();
            return redPixelsNear(shownFrame(), x, y) <= before + 10;
        },
        std::chrono::seconds(5)))
        << "the marker is hidden again";
    ui_test::saveScreenshot(widget(), "model-view-centre-marker-gone");
}
