/*
 * Drives the started application through its own menu handlers and a simulated mouse drag, then
 * reads the saved files back from disk and judges their pixels. The single test lends its
 * temporary folder to the scenario, so the folder outlives the whole run. Order matters within the
 * scenario: a new frame is drawn before each view is saved, the PNG's width serves as the measure
 * for the JPEG, and the undo and redo checks compare with positions taken before and after the
 * drag.
 */
#include "../../views/PhantomViews.h"
#include "TempFolder.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cUndoManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionAreaMenuHandler.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "imaging/ImageFiles.h"
#include "io/cFile.h"

#include <array>
#include <cmath>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"
#include "../views/RunningViews.h"

namespace
{
using namespace Quoravex;
using Store = QRXPropertyStore;

// Callers assert on the returned pointer before they touch the picture, so an unreadable file ends
// the scenario there.
std::unique_ptr<zopImaging::cImage> readPicture(std::string const& path)
{
    return zopImaging::readImage(zopIO::cFile(zopCore::cString(path.c_str())), 0);
}

using ImagesAndProsectionScenarioTest = app_test::RunningApplicationTest;

// The running application on the phantom: the 3D view's picture saved as PNG
// (transparent where nothing is drawn) and as JPEG, the axial view's picture
// saved without its numbers, and a manipulation of a cross-section view
// undone and redone.
void runScenario(GtkWidget* window, TempFolder const& folder)
{
    // A failed ASSERT leaves only this function; the checks after the run in the test body are
    // still made.
    auto const manager = cUIManager::getPublished();
    auto const dissection = manager->getDissectionArea();
    ASSERT_TRUE(dissection && dissection->getMenuHandler());
    ASSERT_TRUE(app_test::drawNewFrame(*dissection->getModelSceneView()));
    // The task reports through these flags because they are asserted outside it, once it has run.
    bool savedPng = false;
    bool savedJpeg = false;
    app_test::asMainLoopTask(
        [&]
        {
            savedPng = dissection->getMenuHandler()->saveDissectionImage(folder.path("dissection.png"));
            savedJpeg = dissection->getMenuHandler()->saveDissectionImage(folder.path("dissection.jpg"));
        });
    ASSERT_TRUE(savedPng && savedJpeg);
    auto const png = readPicture(folder.path("dissection.png"));
    ASSERT_TRUE(png);
    std::array<unsigned char, 4> corner{};
    png->getPixel(0, 0, corner.data());
    EXPECT_EQ(corner[3], 0) << "nothing drawn in the corner: transparent";
    // The limit is a twentieth of the picture: at 800 by 600, more than 24000 of the 480000 pixels
    // must be lit.
    EXPECT_GT(litPixels(*png), png->getWidth() * png->getHeight() / 20) << "the body shows";
    savePicture(*png, "views2-app-dissection.png");
    auto const jpeg = readPicture(folder.path("dissection.jpg"));
    ASSERT_TRUE(jpeg);
    // JPEG has no alpha channel, so the same view must come back opaque here, at the PNG's width.
    EXPECT_FALSE(jpeg->hasTransparency());
    EXPECT_EQ(jpeg->getWidth(), png->getWidth());
    savePicture(*jpeg, "views2-app-dissection.jpg");

    // The axial view's picture carries no section numbers, which stay shown.
    Store::setProperty(QRXProperty::kShowCrossSectionNumbers, true);
    auto const axialArea = manager->getCrossSectionArea(2);
    ASSERT_TRUE(axialArea->getMenuHandler());
    auto const& axial = axialArea->getCrossSectionView();
    ASSERT_TRUE(app_test::drawNewFrame(*axial));
    bool savedSection = false;
    app_test::asMainLoopTask(
        [&] { savedSection = axialArea->getMenuHandler()->saveCrossSectionImage(folder.path("axial.png")); });
    ASSERT_TRUE(savedSection);
    // Read after the save: a handler that switched the numbers off for its picture and did not
    // restore the property would fail here.
    EXPECT_TRUE(Store::getBoolProperty(QRXProperty::kShowCrossSectionNumbers));
    auto const section = readPicture(folder.path("axial.png"));
    ASSERT_TRUE(section);
    EXPECT_GT(litPixels(*section), section->getWidth() * section->getHeight() / 10);
    savePicture(*section, "views2-app-axial.png");
    ui_test::saveScreenshot(window, "views2-app-1-numbers-shown");

    // A drag in the coronal view is one undo step.
    auto const dataset = Store::getProperty<std::shared_ptr<cQuoravexDataset>>(QRXProperty::kCurrentDataset);
    auto const undo = Store::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
    GtkWidget* const coronal = app_test::widgetOf(*manager->getCrossSectionArea(1)->getCrossSectionView());
    ASSERT_TRUE(coronal);
    // Kept as a copy, so the drag cannot change the position that undo is measured against.
    auto const placed = dataset->getCrossSectionTransform().getTranslation();
    double const x = gtk_widget_get_width(coronal) * 0.65;
    double const y = gtk_widget_get_height(coronal) * 0.7;
    // In a widget of 400 by 300 the drag runs from (260, 210) to (300, 240).
    app_test::drag(coronal, x, y, x + 40, y + 30);
    auto const moved = dataset->getCrossSectionTransform().getTranslation();
    // Without a clear move, the comparison after the undo would hold even if undo did nothing.
    EXPECT_GT((moved - placed).length(), 5.0f);
    // The step is recorded when the manipulation's end arrives.
    ASSERT_TRUE(ui_test::waitUntil([&] { return undo->isUndoAvailable(); }, std::chrono::seconds(10)));
    undo->undo();
    EXPECT_LT((dataset->getCrossSectionTransform().getTranslation() - placed).length(), 0.01f);
    ASSERT_TRUE(undo->isRedoAvailable());
    // Redo has to return to the dragged position, not merely leave the original one; the small
    // tolerance allows for float rounding.
    undo->redo();
    EXPECT_LT((dataset->getCrossSectionTransform().getTranslation() - moved).length(), 0.01f);
}

} // namespace

TEST_F(ImagesAndProsectionScenarioTest, ImagesAreSavedAndAPlaneManipulationIsUndoneAndRedone)
{
    TempFolder folder;
    int const code = runScenarioThenQuit({"-winW", "1100", "-winH", "760"},
                                         [&folder](GtkWidget* window) { runScenario(window, folder); });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
