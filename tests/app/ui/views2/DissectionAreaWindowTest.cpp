#include "../../views/PhantomViews.h"
#include "TempFolder.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "app/views/cModelSceneView.h"
#include "core/cError.h"
#include "io/cFile.h"
#include "platform/toolkit/GLView.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "volumeapp/cModel.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "UiTest.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 400;

// The share of the widget's pixels that differ from its top left corner.
double shareUnlikeTheCorner(GtkWidget* widget)
{
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return 0;
    int const width = gdk_texture_get_width(texture.get());
    int const height = gdk_texture_get_height(texture.get());
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    gdk_texture_download(texture.get(), bytes.data(), size_t(width) * 4);
    size_t unlike = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
        unlike += std::abs(int(bytes[i]) - bytes[0]) + std::abs(int(bytes[i + 1]) - bytes[1]) +
                      std::abs(int(bytes[i + 2]) - bytes[2]) >
                  30;
    return double(unlike) / double(size_t(width) * height);
}
} // namespace

// The dissection area in a window on the phantom body: its layout gives the
// view the whole area, the body shows, and its picture saves as a PNG with a
// transparent background; a save the GPU refuses is reported, never thrown.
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
    EXPECT_EQ(gtk_widget_get_width(widget), kWidth);
    EXPECT_GT(shareUnlikeTheCorner(widget), 0.05) << "the body shows against the background";

    Quoravex::cDissectionAreaMenuHandler handler(area);
    std::vector<zopCore::cString> errors;
    handler.getErrorEvent().connect(&errors, [&errors](std::shared_ptr<zopCore::cError> const& error)
                                    { errors.push_back(error->getMessage()); });
    TempFolder folder;
    // Called while the toolkit's own GL context may still be current, as a
    // toolkit callback would: a GPU that refuses the picture is reported.
    bool saved = false;
    EXPECT_NO_THROW(saved = handler.saveDissectionImage(folder.path("first.png")));
    EXPECT_TRUE(saved || errors.size() == 1u) << "a picture that could not be made is reported";

    // As a task of the main loop runs it: the toolkit's context let go before,
    // the view's after.
    gdk_gl_context_clear_current();
    platform::toolkit::releaseForeignGLContext();
    saved = handler.saveDissectionImage(folder.path("dissection.png"));
    platform::toolkit::releaseForeignGLContext();
    ASSERT_TRUE(saved);
    auto const picture =
        zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("dissection.png"))), 0);
    ASSERT_TRUE(picture);
    EXPECT_GE(picture->getWidth(), unsigned(kWidth));
    std::array<unsigned char, 4> corner{};
    picture->getPixel(0, 0, corner.data());
    EXPECT_EQ(corner[3], 0) << "nothing drawn in the corner: transparent";
    EXPECT_GT(litPixels(*picture), picture->getWidth() * picture->getHeight() / 20);
    savePicture(*picture, "views2-dissection-saved.png");

    view->setQuoravexDataset(nullptr);
    frame->setDisplayable(false);
    area.reset();
    frame.reset();
    zopUI::cNativeComponentFactory::set(nullptr);
}
