/*
 * Renders a phantom dataset headlessly to a 120 by 160 image and judges the picture by pixel
 * statistics instead of a stored reference. The fixture takes the dataset folder from the
 * environment and fills the view and settings. Each test then adds its view options, renders, and
 * hands the image to measure, which gathers lit pixels, their rows and their coarse colours.
 */
#include "DatasetRendering.h"

#include "TestApplication.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{

struct sCoverage
{
    uint32_t lit = 0;
    // Starts at the largest value so that the first lit row replaces it. With no lit pixel,
    // lastRow - firstRow wraps round to 1, which still fails the height check.
    uint32_t firstRow = ~0u;
    uint32_t lastRow = 0;
    std::set<uint32_t> colours;
};

sCoverage measure(zopImaging::cImage const& image)
{
    sCoverage coverage;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
        for (uint32_t x = 0; x < image.getWidth(); ++x)
        {
            uint8_t const* p = image.getConstData() + size_t(y) * image.getRowBytes() + 4 * x;
            if (p[0] + p[1] + p[2] <= 30)
                continue;
            ++coverage.lit;
            coverage.firstRow = std::min(coverage.firstRow, y);
            coverage.lastRow = std::max(coverage.lastRow, y);
            // Keeps the top four bits of each channel, so slight shading differences fall
            // together: (200, 100, 50) gives 12, 6, 3 and the key 0xC63.
            coverage.colours.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 |
                                    uint32_t(p[2] >> 4));
        }
    return coverage;
}

class DatasetRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
        mView.folder = (std::filesystem::path(dir) / "datasets" / "phantom-body").string();
        mSettings.width = 120;
        mSettings.height = 160;
    }

    // The slice workers' redraw requests go to the main loop, not to a main
    // thread that may or may not be waiting for them.
    cTestApplication mApplication;
    zopRenderTool::sDatasetView mView;
    zopRenderTool::sRenderSettings mSettings;
};

} // namespace

TEST_F(DatasetRendering, ClippedBodyShowsItsModelsInTheFramedPicture)
{
    mView.planes = true;
    mView.clip = true;
    zopRenderTool::cHeadlessRenderer renderer;
    auto const image = zopRenderTool::renderDataset(renderer, mView, mSettings);
    ASSERT_EQ(image->getWidth(), mSettings.width);
    sCoverage const body = measure(*image);
    // Framed on the dataset's box, the body stands over half the height; above
    // the cut the models show in many colours, not one shaded skin.
    EXPECT_GT(body.lit, mSettings.width * mSettings.height / 25);
    // Of 160 rows, the lit span must exceed 53; the count above must exceed 19200 / 25 = 768
    // pixels.
    EXPECT_GT(body.lastRow - body.firstRow, mSettings.height / 3);
    EXPECT_GT(body.colours.size(), 20u);
}

TEST_F(DatasetRendering, CrossSectionShowsTheSliceAndBadFoldersAreReported)
{
    mView.crossSectionAxis = 2;
    zopRenderTool::cHeadlessRenderer renderer;
    sCoverage const section = measure(*zopRenderTool::renderDataset(renderer, mView, mSettings));
    EXPECT_GT(section.lit, mSettings.width * mSettings.height / 20);
    EXPECT_GT(section.colours.size(), 5u);

    mView.folder += "-missing";
    EXPECT_THROW(zopRenderTool::renderDataset(renderer, mView, mSettings), zopCore::cExceptionBase);
}
