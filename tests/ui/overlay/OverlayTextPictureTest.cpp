#include "OverlayTerms.h"

#include "graphics/cGraphics2D.h"
#include "imaging/ImageFiles.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTextField.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zopUI;

namespace
{
constexpr int kWidth = 480;
constexpr int kHeight = 360;

void save(zopImaging::cImage const& image, char const* name)
{
    std::filesystem::create_directories(QRX_UI_PICTURE_DIR);
    zopImaging::writeImage(image, zopCore::cString((std::string(QRX_UI_PICTURE_DIR) + "/" + name).c_str()),
                           0);
}

// Rows of pixels of the picture in which some pixel is far from the colour.
int rowsDifferingFrom(zopImaging::cImage const& image, int x0, int x1, int y0, int y1,
                      uint8_t const (&rgb)[3])
{
    int rows = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            uint8_t const* p = image.getConstData() + size_t(y) * image.getRowBytes() + size_t(x) * 4;
            if (std::abs(p[0] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[2] - rgb[2]) > 120)
            {
                ++rows;
                break;
            }
        }
    return rows;
}

} // namespace

// An overlay table of 200 anatomy terms scrolled to its middle, and a text
// field whose completion list is open under it, drawn on the real surface.
TEST(OverlayTextPicture, TableScrolledToTheMiddleAndAFieldWithItsCompletions)
{
    cOverlayControlMacTheme::useDefaultTheme();
    auto controller = std::make_shared<cOverlayController>(false);
    controller->getRootContainer()->setOverlayController(controller);
    controller->setFadeEnabled(false);
    auto graphics =
        std::shared_ptr<zopGraphics::cGraphics2D>(zopGraphics::cGraphics2D::make({kWidth, kHeight}, true));
    controller->setRenderer(std::make_shared<cOverlayControlRenderer>(graphics));
    controller->setSize({kWidth, kHeight});
    auto root = controller->getRootContainer();
    root->setColor(0, {0.92f, 0.93f, 0.95f, 1});
    root->setColor(5, {0.12f, 0.14f, 0.18f, 0.92f});
    root->setColor(13, {0.2f, 0.22f, 0.27f, 1});
    root->setColor(14, {0.5f, 0.52f, 0.58f, 1});
    root->setColor(8, {0.2f, 0.22f, 0.27f, 1});
    root->setColor(9, {0.1f, 0.35f, 0.75f, 1});
    root->setColor(48, {1, 1, 1, 1});
    root->setColor(49, {0.45f, 0.47f, 0.52f, 1});
    root->setColor(54, {0.12f, 0.14f, 0.18f, 0.95f});
    root->setInt(9, 1);
    root->setInt(11, 4);
    root->setInt(16, 4);
    root->setInt(20, 12);

    auto table = std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{10, 10, 220, 340});
    auto source = std::make_shared<cTermsSource>();
    table->setListDataSource(source);
    table->setSelectionMode(1);
    table->setBorder(true);
    controller->addOverlayControl(table);
    controller->layoutControl(table);
    table->scrollToRow(100);
    table->selectIndexPath(IndexPath(100));
    table->scrollToRow(108);

    auto field = std::make_shared<cOverlayControlTextField>(zopMath::Rectangle<int>{250, 10, 220, 28}, false);
    field->setPlaceholder("Search");
    field->setCompletionProvider(termsStartingWith);
    controller->addOverlayControl(field);
    field->setFocused(true);
    field->setText("Fe");
    field->setCaretPosition(2);
    field->movePopupSelection(1, false);
    ASSERT_TRUE(field->isPopupListShown());

    graphics->beginDraw({0, 0, kWidth, kHeight});
    controller->render({0, 0, 0, 0});
    graphics->endDraw();
    zopImaging::cImage picture;
    graphics->copyToImage(picture);
    save(picture, "overlay-table-and-completions.png");

    // The table drew only the 17 or so rows around row 100 that it shows.
    EXPECT_GE(table->getFirstVisibleRow(), 90);
    EXPECT_LE(table->getRowsDrawn(), 18);
    uint8_t const background[3] = {31, 36, 46};
    EXPECT_GT(rowsDifferingFrom(picture, 20, 200, 20, 340, background), 60);
    // The completion list lies under the field and shows text.
    auto const popup = field->getPopupContainer()->getBounds();
    EXPECT_EQ(popup.y, 40);
    EXPECT_GT(rowsDifferingFrom(picture, popup.x + 8, popup.x + popup.width - 20, popup.y + 4,
                                popup.y + popup.height - 4, background),
              10);
}
