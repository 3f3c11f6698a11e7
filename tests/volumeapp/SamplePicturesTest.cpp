// Pictures of the phantom body the tests read (target phantom) as a person
// first sees it: from the front, clipped by the section planes with its pins,
// and its three cross-sections, written under the build folder for a look by
// eye. Without the body or a GPU device the test is skipped, except in CI.

#include "DatasetRendering.h"
#include "GpuDevice.h"
#include "TestApplication.h"
#include "imaging/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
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
    // The slice workers' redraw requests go to the main loop, not to a main
    // thread that may or may not be waiting for them.
    cTestApplication const application;
    char const* const phantom = std::getenv("QRX_PHANTOM_DIR");
    std::filesystem::path const body =
        std::filesystem::path(phantom ? phantom : "") / "datasets" / "phantom-body";
    if (!phantom || !std::filesystem::exists(body / "quoravex-dataset.json"))
        QRX_SKIP_OUTSIDE_CI("no phantom body at " + body.string() + " (target phantom)");
    std::unique_ptr<zopRenderTool::cHeadlessRenderer> renderer;
    try
    {
        renderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    catch (std::exception const& error)
    {
        QRX_SKIP_WITHOUT_GPU(error.what());
    }
    std::filesystem::path const out(QRX_SAMPLE_PICTURES_DIR);
    std::filesystem::create_directories(out);
    sPicture const pictures[] = {{"body-front.png", false, {}},
                                 {"body-clipped.png", true, {}},
                                 {"section-x.png", false, 0u},
                                 {"section-y.png", false, 1u},
                                 {"section-z.png", false, 2u}};
    auto const dataset = zopRenderTool::loadDataset(body.string(), std::string());
    for (auto const& picture : pictures)
    {
        zopRenderTool::sDatasetView view;
        view.planes = view.clip = view.pins = picture.planes;
        view.crossSectionAxis = picture.crossSectionAxis;
        zopRenderTool::sRenderSettings settings;
        settings.width = 450;
        settings.height = picture.crossSectionAxis ? 450 : 600;
        auto const image = zopRenderTool::renderOpenedDataset(*renderer, dataset, view, settings);
        EXPECT_GT(litShare(*image), 0.05) << picture.file;
        zopImaging::writeImage(*image, zopCore::cString((out / picture.file).string()), 0);
        EXPECT_TRUE(std::filesystem::exists(out / picture.file)) << picture.file;
    }
}
