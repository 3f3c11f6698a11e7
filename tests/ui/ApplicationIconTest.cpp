#include "ui/ApplicationIcon.h"
#include "core/cProgress.h"
#include "core/cThreadBoundary.h"
#include "imaging/ImageFiles.h"
#include "imaging/cMacCGImage.h"
#include "io/cUNCPath.h"
#include "ui/cNativeApplicationProgress.h"

#include "TempFolder.h"
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

using namespace zopUI;

namespace
{

using Pixel = std::array<int, 4>;

// A white, opaque square icon.
std::shared_ptr<zopImaging::cImage const> whiteIcon(unsigned size = 128)
{
    auto icon = std::make_shared<zopImaging::cMacCGImage>(zopImaging::cImage::Size{size, size},
                                                          zopImaging::kColorSpaceRGBA);
    std::fill(icon->getData(), icon->getData() + icon->getRowBytes() * size, uint8_t(255));
    return icon;
}

Pixel pixelAt(zopImaging::cImage const& image, unsigned x, unsigned y)
{
    std::array<uint8_t, 4> bytes{};
    image.getPixel(x, y, bytes.data());
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kGrey{128, 128, 128, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// Records the icons handed to the desktop.
class ApplicationIconTest : public ::testing::Test
{
protected:
    ApplicationIconTest()
    {
        setApplicationIconPresenter([this](zopImaging::cImage const* icon) { shown.push_back(icon); });
        setApplicationIconImage(plain);
        shown.clear();
    }
    ~ApplicationIconTest() override
    {
        setApplicationIconPresenter(nullptr);
        setApplicationIconImage(nullptr);
    }

    std::shared_ptr<zopImaging::cImage const> plain = whiteIcon();
    std::vector<zopImaging::cImage const*> shown;
};

} // namespace

// The bar lies along the bottom: rows 103 to 122 from the top of a 128-pixel
// icon hold the track, the blue bar covers fraction × 122 pixels from x 4.
TEST(DrawProgressBar, TrackAndBarAlongTheBottomEdge)
{
    struct sCase
    {
        float mFraction;
        Pixel mLeft;   // x 10, in the middle of the track's height
        Pixel mMiddle; // x 70
        Pixel mRight;  // x 120
    };
    auto const icon = whiteIcon();
    for (sCase const& test : {sCase{0.0f, kGrey, kGrey, kGrey}, sCase{0.5f, kBlue, kGrey, kGrey},
                              sCase{1.0f, kBlue, kBlue, kBlue}})
    {
        auto const drawn = drawProgressBar(*icon, test.mFraction);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->getWidth(), 128u);
        EXPECT_EQ(pixelAt(*drawn, 10, 113), test.mLeft) << test.mFraction;
        EXPECT_EQ(pixelAt(*drawn, 70, 113), test.mMiddle) << test.mFraction;
        EXPECT_EQ(pixelAt(*drawn, 120, 113), test.mRight) << test.mFraction;
        EXPECT_EQ(pixelAt(*drawn, 64, 60), kWhite) << "the icon above the bar";
        EXPECT_EQ(pixelAt(*drawn, 64, 126), kWhite) << "below the track";
        EXPECT_EQ(pixelAt(*drawn, 1, 113), kWhite) << "left of the track";
    }
    // The outline is white over the grey track's edge, so the track's top row
    // is light; the row inside it is grey.
    auto const empty = drawProgressBar(*icon, 0.0f);
    EXPECT_GT(pixelAt(*empty, 64, 102)[0], 200);
    EXPECT_EQ(pixelAt(*empty, 64, 104), kGrey);
    EXPECT_FALSE(drawProgressBar(zopImaging::cMacCGImage({0, 0}, zopImaging::kColorSpaceRGBA), 0.5f));
}

TEST_F(ApplicationIconTest, RedrawsOnlyForChangesOverAHundredth)
{
    auto progress = std::make_shared<zopCore::cProgress>();
    auto bar = std::make_shared<cNativeApplicationProgress>(progress);
    bar->start();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(pixelAt(*getApplicationIconImage(), 70, 113), kGrey);

    progress->setProgress(0.005f);
    EXPECT_EQ(shown.size(), 1u) << "not enough to redraw";
    progress->setProgress(0.02f);
    EXPECT_EQ(shown.size(), 2u);
    progress->setProgress(0.6f);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(pixelAt(*getApplicationIconImage(), 70, 113), kBlue) << "the bar is drawn on the plain icon";

    // A second start puts the plain icon back first, so the bar is never drawn
    // over an earlier bar.
    bar->start();
    EXPECT_EQ(shown[3], plain.get());
    EXPECT_EQ(pixelAt(*getApplicationIconImage(), 70, 113), kBlue);
    EXPECT_EQ(pixelAt(*getApplicationIconImage(), 64, 60), kWhite);

    bar->restoreIcon();
    EXPECT_EQ(getApplicationIconImage(), plain);
    size_t const count = shown.size();
    progress->setProgress(0.9f);
    EXPECT_EQ(shown.size(), count) << "nothing is drawn once the icon is back";
}

// A worker's change never waits for the main thread; the redraw runs there
// later, and not at all once the object is gone.
TEST_F(ApplicationIconTest, AWorkersChangeIsPostedToTheMainThread)
{
    auto progress = std::make_shared<zopCore::cProgress>();
    auto bar = std::make_shared<cNativeApplicationProgress>(progress);
    bar->start();
    {
        zopCore::cMainThreadServing serving;
        std::thread([&] { progress->setProgress(0.5f); }).join();
        EXPECT_EQ(shown.size(), 1u) << "posted, not drawn on the worker";
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(pixelAt(*getApplicationIconImage(), 30, 113), kBlue);

    {
        zopCore::cMainThreadServing serving;
        std::thread([&] { progress->setProgress(0.9f); }).join();
        bar.reset();
    }
    progress->setProgress(0.1f);
    EXPECT_EQ(shown.size(), 2u) << "the posted redraw found the object gone";
}

// A picture file becomes the icon with the current icon in its top-left
// quarter; a missing or broken file changes nothing.
TEST_F(ApplicationIconTest, AnIconFromAFileCarriesTheCurrentIconInItsCorner)
{
    TempFolder folder;
    auto red = std::make_shared<zopImaging::cMacCGImage>(zopImaging::cImage::Size{128, 128},
                                                         zopImaging::kColorSpaceRGBA);
    for (size_t index = 0; index < size_t(128) * 128; ++index)
        std::copy_n(std::array<uint8_t, 4>{255, 0, 0, 255}.begin(), 4, red->getData() + index * 4);
    zopImaging::writeImage(*red, zopCore::cString(folder.path("badge.png").c_str()), 0);
    folder.write("broken.png", "not a picture");

    EXPECT_FALSE(
        setApplicationIconFromFile(zopIO::cUNCPath(zopCore::cString(folder.path("none.png").c_str()))));
    EXPECT_FALSE(
        setApplicationIconFromFile(zopIO::cUNCPath(zopCore::cString(folder.path("broken.png").c_str()))));
    EXPECT_EQ(getApplicationIconImage(), plain) << "nothing changed";

    ASSERT_TRUE(
        setApplicationIconFromFile(zopIO::cUNCPath(zopCore::cString(folder.path("badge.png").c_str()))));
    auto const icon = getApplicationIconImage();
    ASSERT_EQ(icon->getWidth(), 128u);
    EXPECT_EQ(pixelAt(*icon, 10, 10), kWhite) << "the former icon in the top-left quarter";
    EXPECT_EQ(pixelAt(*icon, 100, 100), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*icon, 70, 10), (Pixel{255, 0, 0, 255}));
}
