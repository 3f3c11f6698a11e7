/*
 * Draws a phantom body in a dissection area and saves it through the area's menu handler, then
 * reads the files back to compare transparency and colour space. The dataset is bound straight to
 * the view, and the handler finds its item in a fake menu directory. The first save also tells
 * whether a GPU device is there, so the steps after it run only where drawing works.
 */
#include "FakeMenus.h"
#include "PhantomViews.h"
#include "TempFolder.h"

#include "GpuDevice.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "app/views/cModelSceneView.h"
#include "core/cError.h"
#include "io/cFile.h"
#include "ui/cWindow.h"
#include "volumeapp/cModel.h"

#include <gtest/gtest.h>

#include <array>

using namespace Quoravex;

namespace
{
// The path has to name an image already written; the caller gets its own copy of the decoded
// picture.
zopImaging::cImage readBack(std::string const& path)
{
    return *zopImaging::readImage(zopIO::cFile(zopCore::cString(path)), 0);
}
} // namespace

// The dissection area over the phantom body in a headless window: its menu
// item saves the view as a PNG with a transparent background (extension in
// any case) or as an opaque JPEG, and reports a file it cannot write.
TEST(DissectionImagePhantom, SavesPngWithAlphaAndOpaqueJpegAndReportsFailures)
{
    auto const dataset = openPhantomBody();
    ASSERT_TRUE(dataset);
    auto const area = cDissectionArea::create();
    auto const frame = zopUI::cFrame::create("Dissection");
    area->initialize();
    frame->addComponent(area);
    frame->setBounds({0, 0, 200, 260});
    frame->setDisplayable(true);
    area->setBounds({0, 0, 200, 260});
    // The view is sized by hand to match the area, as the saved picture is expected to have the
    // view's width of 200.
    area->getModelSceneView()->setBounds({0, 0, 200, 260});
    // The phantom opens as a viewer's dataset: bound to the view directly.
    area->getModelSceneView()->setQuoravexDataset(dataset);
    for (auto const& model : dataset->getModels())
        model->setVisible(true);

    auto const menus = std::make_shared<cFakeMenus>(std::vector<std::pair<std::string, zopUI::MenuItemType>>{
        {cDissectionAreaMenuHandler::kSaveItem, zopUI::kMenuItemNormal}});
    cDissectionAreaMenuHandler handler(area);
    handler.setMenus(menus);
    auto const item = menus->findMenuItem(cDissectionAreaMenuHandler::kSaveItem);
    EXPECT_FALSE(item->selected.isEmpty());
    // Starts as true so that the false below must have been written by the handler; that false in
    // turn makes the later true meaningful.
    bool enabled = true;
    zopCore::cString title;
    area->getModelSceneView()->setOnscreen(false);
    item->update.fire(enabled, title);
    EXPECT_FALSE(enabled) << "off screen there is nothing to save";
    area->getModelSceneView()->setOnscreen(true);
    item->update.fire(enabled, title);
    EXPECT_TRUE(enabled);

    std::vector<zopCore::cString> errors;
    handler.getErrorEvent().connect(&errors, [&errors](std::shared_ptr<zopCore::cError> const& error)
                                    { errors.push_back(error->getMessage()); });
    TempFolder folder;
    if (!handler.saveDissectionImage(folder.path("body.PNG")))
    {
        frame->setDisplayable(false);
        QRX_SKIP_WITHOUT_GPU("no GPU device");
    }
    ASSERT_TRUE(handler.saveDissectionImage(folder.path("body.jpg")));
    auto const png = readBack(folder.path("body.PNG"));
    EXPECT_EQ(png.getWidth(), 200u);
    std::array<unsigned char, 4> corner{};
    png.getPixel(0, 0, corner.data());
    EXPECT_EQ(corner[3], 0) << "nothing is drawn in the corner: transparent";
    // A twentieth of the 200 by 260 pixels, 2600, must be lit, which an empty picture cannot
    // reach.
    EXPECT_GT(litPixels(png), 200u * 260u / 20) << "the body is drawn";
    savePicture(png, "dissection-area-body.png");
    EXPECT_EQ(readBack(folder.path("body.jpg")).getColorSpace(), zopImaging::kColorSpaceRGB);
    EXPECT_TRUE(errors.empty());

    // The path uses the JPEG just written as if it were a folder, so the file cannot be created.
    EXPECT_FALSE(handler.saveDissectionImage(folder.path("body.jpg/inside.png")));
    EXPECT_EQ(errors.size(), 1u) << "a file that cannot be written is reported, not thrown";

    // The dataset is taken off the view before the window is hidden.
    area->getModelSceneView()->setQuoravexDataset(nullptr);
    frame->setDisplayable(false);
}
