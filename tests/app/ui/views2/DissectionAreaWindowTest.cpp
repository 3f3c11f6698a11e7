#include "../../views/PhantomViews.h"
#include "TempFolder.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "app/views/cModelSceneView.h"
#include "io/cFile.h"
#include "platform/toolkit/GLView.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "volumeapp/cModel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// Last: the X11 headers it brings define names that other headers use.
#include "UiTest.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 400;
} // namespace

// The dissection area in a window on the phantom body: the view fills the
// area, and its picture saved through the menu handler has the drawable's size
// and a transparent background.
TEST(DissectionAreaWindow, ShowsThePhantomAndSavesItsPicture)
{
    ui_test::initToolkit();
    auto const dataset = openPhantomBody();
    ASSERT_TRUE(dataset);
    zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
    auto frame = zopUI::cFrame::create("Dissection");
    auto area = Quoravex::cDissectionArea::create();
    area->initialize();
    frame->addComponent(area);
    frame->setBounds({0, 0, kWidth, kHeight});
    area->setBounds({0, 0, kWidth, kHeight});
    platform::toolkit::releaseForeignGLContext();
    frame->setDisplayable(true);
    auto const& view = area->getModelSceneView();
    view->setQuoravexDataset(dataset);
    for (auto const& model : dataset->getModels())
        model->setVisible(true);
    auto const peer = std::dynamic_pointer_cast<zopUI::cNativeGraphicsView3D>(view->getNativeComponent());
    ASSERT_NE(peer, nullptr);
    GtkWidget* const widget = peer->getGLView()->widget();
    uint64_t const shown = peer->getGLView()->framesShown();
    view->repaint();
    EXPECT_TRUE(ui_test::waitUntil([&] { return peer->getGLView()->framesShown() > shown; }));
    EXPECT_TRUE(ui_test::waitUntilDrawn(widget));
    ui_test::saveScreenshot(widget, "views2-dissection-area");
    EXPECT_EQ(view->getBounds().width, kWidth) << "the view fills the area";
    EXPECT_EQ(view->getBounds().height, kHeight);

    Quoravex::cDissectionAreaMenuHandler handler(area);
    TempFolder folder;
    ASSERT_TRUE(handler.saveDissectionImage(folder.path("dissection.png")));
    auto const picture =
        zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("dissection.png"))), 0);
    ASSERT_TRUE(picture);
    EXPECT_GE(picture->getWidth(), unsigned(kWidth));
    std::array<unsigned char, 4> corner{};
    picture->getPixel(0, 0, corner.data());
    EXPECT_EQ(corner[3], 0);
    EXPECT_GT(litPixels(*picture), picture->getWidth() * picture->getHeight() / 20);
    savePicture(*picture, "views2-dissection-saved.png");

    view->setQuoravexDataset(nullptr);
    frame->setDisplayable(false);
    area.reset();
    frame.reset();
    zopUI::cNativeComponentFactory::set(nullptr);
}
