/*
 * Covers the menu items of a cross-section area and the writing of a view's picture to disk. A
 * handler made for an area looks up its items by identifier in a menu directory, either the
 * published one when it is constructed or one handed to setMenus, and connects listeners that last
 * as long as the handler. The save item depends on the export property and the area's axis, while
 * the numbers item and its property are kept equal in both directions. The last test calls
 * writeViewImage directly and checks the files, and the error reported for each way of failing.
 */
#include "../state/StateServicesScope.h"
#include "FakeMenus.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "WithoutFileModeOverride.h"
#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/views/ViewImageExport.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaMenuHandler.h"
#include "app/views/cCrossSectionView.h"
#include "core/cError.h"
#include "graphics/cTextRegion.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cFile.h"
#include "ui/cMenuItem.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quoravex;
using Store = QRXPropertyStore;

namespace
{
// Holds a fake menu directory with one save item for each of the axes 0 to 2 and the checkable
// numbers item, plus an area on axis 1. The directory is not published at the start, so a test
// chooses when and how a handler gets to see it.
class CrossSectionAreaMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The property store is shared by the whole process, so a value left here would change the
        // handlers of later tests.
        for (QRXProperty id : {QRXProperty::kExportImages, QRXProperty::kShowCrossSectionNumbers})
            Store::removeProperty(id);
    }
    void publishMenus() { mServices->mMenuItemDirectory = mMenus; }
    std::shared_ptr<zopUI::cMenuItem> saveItem(uint32_t axis) const
    {
        return mMenus->findMenuItem(cCrossSectionAreaMenuHandler::saveItemIdentifier(axis));
    }
    std::shared_ptr<zopUI::cMenuItem> numbersItem() const
    {
        return mMenus->findMenuItem(cCrossSectionAreaMenuHandler::kShowNumbersItem);
    }

    std::shared_ptr<cFakeMenus> mMenus =
        std::make_shared<cFakeMenus>(std::vector<std::pair<std::string, zopUI::MenuItemType>>{
            {cCrossSectionAreaMenuHandler::saveItemIdentifier(0), zopUI::kMenuItemNormal},
            {cCrossSectionAreaMenuHandler::saveItemIdentifier(1), zopUI::kMenuItemNormal},
            {cCrossSectionAreaMenuHandler::saveItemIdentifier(2), zopUI::kMenuItemNormal},
            {cCrossSectionAreaMenuHandler::kShowNumbersItem, zopUI::kMenuItemCheck}});
    cStateServicesScope mServices;
    std::shared_ptr<cCrossSectionArea> mArea = std::make_shared<cCrossSectionArea>(1, 0);
};

// Two pixels side by side: opaque red at x 0 and fully transparent black at x 1. The second one
// tells whether alpha survives a save.
std::unique_ptr<zopImaging::cImage> halfTransparentImage()
{
    auto image = std::make_unique<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    std::array<unsigned char, 8> const pixels{255, 0, 0, 255, 0, 0, 0, 0};
    image->setData(pixels.data());
    return image;
}
} // namespace

TEST_F(CrossSectionAreaMenuTest, AnAreaBindsOnlyTheSaveItemOfItsAxisAndOnlyWithExportOn)
{
    publishMenus();
    {
        // The menus are published but the export property is not set, so even the item of the
        // area's own axis stays unbound.
        cCrossSectionAreaMenuHandler handler(mArea);
        EXPECT_TRUE(saveItem(1)->selected.isEmpty());
    }
    // Set before the next handler is constructed, since binding takes place in the constructor.
    Store::setProperty(QRXProperty::kExportImages, true);
    {
        cCrossSectionAreaMenuHandler handler(mArea);
        EXPECT_TRUE(saveItem(0)->selected.isEmpty());
        EXPECT_FALSE(saveItem(1)->selected.isEmpty());
        EXPECT_TRUE(saveItem(2)->selected.isEmpty());
        // Starts as false so that a true afterwards can come only from the handler's listener.
        bool enabled = false;
        zopCore::cString title;
        saveItem(1)->update.fire(enabled, title);
        EXPECT_TRUE(enabled);
    }
    EXPECT_TRUE(saveItem(1)->selected.isEmpty()) << "the handler's listener goes with it";
}

// The area makes its own handler, once: the application's save items work.
TEST_F(CrossSectionAreaMenuTest, AnInitializedAreaBindsItsSaveItem)
{
    Store::setProperty(QRXProperty::kExportImages, true);
    publishMenus();
    mArea->initialize();
    auto const handler = mArea->getMenuHandler();
    ASSERT_TRUE(handler);
    // A second handler would bind the save item twice, so the pointer has to stay the same.
    mArea->initialize();
    EXPECT_EQ(mArea->getMenuHandler(), handler) << "initialised again, kept";
    EXPECT_FALSE(saveItem(1)->selected.isEmpty());
}

TEST_F(CrossSectionAreaMenuTest, TheNumbersItemAndThePropertyFollowEachOther)
{
    Store::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
    cCrossSectionAreaMenuHandler handler(mArea);
    // Handed over directly because this test does not publish the directory. The item takes the
    // property's value at this point, which is why it is already toggled on the next line.
    handler.setMenus(mMenus);
    EXPECT_TRUE(numbersItem()->toggled());
    numbersItem()->setToggled(false);
    EXPECT_FALSE(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
    Store::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
    EXPECT_TRUE(numbersItem()->toggled());
    handler.setMenus(mMenus); // handed again: bound again, once
    numbersItem()->setToggled(false);
    EXPECT_FALSE(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
}

TEST_F(CrossSectionAreaMenuTest, AFailedSaveIsReportedAndKeepsTheNumbers)
{
    // Stands in for a slice number: it is visible before the save and has to be visible after it,
    // even though the save fails.
    auto const label = std::make_shared<zopGraphics::cTextRegion>();
    label->setVisible(true);
    mArea->getCrossSectionView()->getCrossSectionScene()->addTextRegion(label);
    cCrossSectionAreaMenuHandler handler(mArea);
    std::vector<zopCore::cString> errors;
    // The vector's address serves as the listener's key.
    handler.getErrorEvent().connect(&errors, [&errors](std::shared_ptr<zopCore::cError> const& error)
                                    { errors.push_back(error->getMessage()); });
    EXPECT_FALSE(handler.saveCrossSectionImage("/nonexistent-folder/section.png"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(label->isVisible());
    mArea->getCrossSectionView()->getCrossSectionScene()->removeTextRegion(label);
}

TEST(ViewImageExport, PngKeepsAlphaJpegIsOpaqueAndWriteErrorsAreReported)
{
    // The ending is compared without regard to case, and it has to end the file name: in
    // "/a.png/b" it belongs to a folder.
    EXPECT_TRUE(isPngImagePath("/a/b.PNG"));
    EXPECT_FALSE(isPngImagePath("/a/b.jpeg"));
    EXPECT_FALSE(isPngImagePath("/a.png/b"));

    TempFolder folder;
    zopCore::cErrorProducer errors;
    std::vector<std::shared_ptr<zopCore::cError>> reported;
    errors.getErrorEvent().connect(&reported, [&reported](auto const& error) { reported.push_back(error); });
    auto const image = halfTransparentImage();
    ASSERT_TRUE(writeViewImage(image.get(), folder.path("view.png"), errors));
    ASSERT_TRUE(writeViewImage(image.get(), folder.path("view.jpeg"), errors));
    auto const png = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("view.png"))), 0);
    std::array<unsigned char, 4> pixel{};
    // Pixel 1 is the transparent one, so its alpha must come back as 0. The JPEG below has no
    // alpha channel to compare, hence the check of its colour space.
    png->getPixel(1, 0, pixel.data());
    EXPECT_EQ(pixel[3], 0);
    auto const jpeg = zopImaging::readImage(zopIO::cFile(zopCore::cString(folder.path("view.jpeg"))), 0);
    EXPECT_EQ(jpeg->getColorSpace(), zopImaging::kColorSpaceRGB);

    // Each failure is told to the user (the application shows its own records
    // in a box) with the picture's name, the reason and that no file was
    // written; a picture of that name stays as it was, also when the disk
    // fills half-way.
    folder.write("kept.png", "old picture");
    // Without the owner's write permission no new file can be created in this folder, which gives
    // the "Permission denied" case.
    std::filesystem::create_directories(folder.path("locked"));
    std::filesystem::permissions(folder.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // One row per failing write. The third row relies on "view.png" having been written above: a
    // regular file in the place of a folder is what yields "Not a directory".
    struct
    {
        zopImaging::cImage const* mImage;
        std::string mPath;
        std::string mName;
        std::string mReason;
        bool mDiskFull = false;
    } const cases[] = {
        {image.get(), folder.path("heart"), "heart",
         "Its name has no extension: end the name in \".png\" for a PNG image or in \".jpg\" for a JPEG "
         "image."},
        {image.get(), folder.path("heart.gif"), "heart.gif",
         "Images are saved as PNG (\".png\") or JPEG (\".jpg\" or \".jpeg\"), and \".gif\" is neither."},
        {image.get(), folder.path("view.png/inside.png"), "inside.png",
         "Cannot open the file \"" + folder.path("view.png/inside.png") + "\" for writing: Not a directory."},
        {image.get(), folder.path("locked/new.png"), "new.png",
         "Cannot open the file \"" + folder.path("locked/new.png") + "\" for writing: Permission denied."},
        {image.get(), folder.path("kept.png"), "kept.png",
         "Cannot write the file \"" + folder.path("kept.png") + "\": File too large.", true},
        {nullptr, folder.path("view2.png"), "view2.png", "The view could not be rendered into an image."},
    };
    for (auto const& c : cases)
    {
        // The permission row needs the file modes to be enforced, which they are not for a
        // privileged user, so the guard is held around each write.
        cWithoutFileModeOverride const asUser;
        // Filled only for the disk-full row and destroyed at the end of the pass, so the limit
        // does not reach the other rows or the checks after the loop.
        std::optional<FileSizeLimit> full;
        if (c.mDiskFull)
            full.emplace(16);
        EXPECT_FALSE(writeViewImage(c.mImage, c.mPath, errors)) << c.mPath;
    }
    // Exactly one error per row, in the order of the rows, lets reported[i] be compared with
    // cases[i]. It also shows that the two successful writes above reported nothing.
    ASSERT_EQ(reported.size(), std::size(cases));
    for (size_t i = 0; i < reported.size(); ++i)
    {
        EXPECT_TRUE(std::dynamic_pointer_cast<Quoravex::cQuoravexError>(reported[i]));
        EXPECT_EQ(reported[i]->getMessage().toStdString(),
                  "The image \"" + cases[i].mName + "\" could not be saved.");
        EXPECT_EQ(reported[i]->getDetail().toStdString(), cases[i].mReason + " No file was written.");
    }
    EXPECT_EQ(folder.read("kept.png"), "old picture");
    // "kept.png" is left out because it must still exist, and its content is compared instead.
    for (char const* name : {"heart", "heart.gif", "locked/new.png", "view2.png"})
        EXPECT_FALSE(std::filesystem::exists(folder.path(name))) << name;
}
