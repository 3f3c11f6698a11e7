// Pictures of the application's sample body (the finer phantom the release
// build generates) as a person first sees it, written under the build folder
// for a look by eye. Skipped where the sample has not been generated (target
// phantom-sample), so that a test run never waits for it.

#include "DatasetRendering.h"
#include "imaging/ImageFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace
{

struct sPicture
{
    char const* file;
    bool planes;
    std::optional<uint32_t> crossSectionAxis;
};

// The share of pixels that are not background.
double litShare(zopImaging::cImage const& image)
{
    size_t lit = 0;
    for (uint32_t y = 0; y < image.getHeight(); ++y)
        for (uint32_t x = 0; x < image.getWidth(); ++x)
        {
            uint8_t const* p = image.getConstData() + size_t(y) * image.getRowBytes() + 4 * size_t(x);
            lit += p[0] + p[1] + p[2] > 30;
        }
    return double(lit) / (double(image.getWidth()) * image.getHeight());
}

} // namespace

TEST(SamplePictures, BodyFrontClippedAndCrossSectionsAreWritten)
{
    std::filesystem::path const body = std::filesystem::path(QRX_SAMPLE_DIR) / "datasets" / "phantom-body";
    if (!std::filesystem::exists(body / "quoravex-dataset.json"))
        GTEST_SKIP() << "no sample datasets at " << QRX_SAMPLE_DIR << " (target phantom-sample)";
    std::filesystem::path const out(QRX_SAMPLE_PICTURES_DIR);
    std::filesystem::create_directories(out);
    sPicture const pictures[] = {{"body-front.png", false, {}},
                                 {"body-clipped.png", true, {}},
                                 {"section-x.png", false, 0u},
                                 {"section-y.png", false, 1u},
                                 {"section-z.png", false, 2u}};
    zopRenderTool::cHeadlessRenderer renderer;
    auto const dataset = zopRenderTool::loadDataset(body.string(), std::string());
    for (auto const& picture : pictures)
    {
        zopRenderTool::sDatasetView view;
        view.planes = view.clip = view.pins = picture.planes;
        view.crossSectionAxis = picture.crossSectionAxis;
        zopRenderTool::sRenderSettings settings;
        settings.width = 450;
        settings.height = picture.crossSectionAxis ? 450 : 600;
        auto const image = zopRenderTool::renderOpenedDataset(renderer, dataset, view, settings);
        EXPECT_GT(litShare(*image), 0.05) << picture.file;
        zopImaging::writeImage(*image, zopCore::cString((out / picture.file).string()), 0);
        EXPECT_TRUE(std::filesystem::exists(out / picture.file)) << picture.file;
    }
}
