#include "PhantomViews.h"
#include "TempFolder.h"
#include "TestApplication.h"
#include "WaitFor.h"

#include "GpuDevice.h"
#include "app/views/ViewImageExport.h"
#include "core/cErrorProducer.h"
#include "graphics/cSliceVisualization.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "io/cFile.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cWindow.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"
#include "volumeui/cCrossSectionView.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

using Quoravex::writeViewImage;

// The axial view of the phantom body in a headless window: it draws, and its picture saved as PNG keeps a
// transparent background where nothing is drawn while the JPEG is opaque.
TEST(VolumeCrossSectionViewPhantom, DrawsTheAxialSliceAndSavesItAsPngAndJpeg)
{
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication const application;
    auto const dataset = openPhantomBody();
    ASSERT_TRUE(dataset);
    auto const frame = zopUI::cFrame::create("Axial");
    auto const view = std::make_shared<zopVolumeApp::cCrossSectionView>(2, 0, nullptr, zopCore::cString());
    frame->addComponent(view);
    frame->setBounds({0, 0, 240, 240});
    frame->setDisplayable(true);
    view->setBounds({0, 0, 240, 240});
    view->setDataset(dataset);
    view->updateViewSize();
    // The mask tables the application's areas hand to the slice.
    auto const& slice = view->getCrossSectionScene()->getSliceVisualization();
    slice->setMaskSelectionTexture(dataset->getIdentifiableObjectStateModel()->getNode());
    slice->setMaskColorTableTexture(dataset->getMaskColorTableTexture());
    auto const& scene = *view->getCrossSectionScene();
    auto const ready = [&]
    {
        return scene.getColorGenerator() && scene.getColorGenerator()->isImageReady() &&
               scene.getMaskGenerator() && scene.getMaskGenerator()->isImageReady();
    };
    ASSERT_TRUE(waitFor(ready, std::chrono::seconds(60),
                        [] { platform::foundation::MainLoop::main().runUntilIdle(); }));

    // Without a window system the view has no drawable: the picture gets its size.
    zopUI::cGraphicsView3D::Color const clear = zopUI::cGraphicsView3D::Color::kClear;
    auto const picture = view->renderToImage({240, 240}, &clear);
    if (!picture)
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    savePicture(*picture, "axis-view-axial.png");
    EXPECT_GT(litPixels(*picture), 240u * 240u / 4)
        << "the body's slice, not only the other planes' axis lines";

    TempFolder folder;
    zopCore::cErrorProducer errors;
    ASSERT_TRUE(writeViewImage(picture.get(), folder.path("axial.png"), errors));
    ASSERT_TRUE(writeViewImage(picture.get(), folder.path("axial.jpg"), errors));
    auto const png = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("axial.png"))), 0);
    std::array<unsigned char, 4> corner{};
    png->getPixel(0, 0, corner.data());
    EXPECT_EQ(corner[3], 0) << "the background outside the body is transparent";
    auto const jpeg = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("axial.jpg"))), 0);
    EXPECT_EQ(jpeg->getColorSpace(), zopImaging::kColorSpaceRGB);
    savePicture(*jpeg, "axis-view-axial-jpeg.png");

    view->setDataset(nullptr);
    frame->setDisplayable(false);
}
