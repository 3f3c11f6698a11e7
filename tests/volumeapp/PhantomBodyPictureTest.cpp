// What a person sees of the phantom body: the skin hides every organ, the
// organs of the cut thorax are smoothly shaded, and the transverse cut leaves
// the body below it drawn. The body is opened once and drawn from several
// cameras by one renderer (the models keep the GPU objects of its context).

#include "DatasetRendering.h"
#include "TestApplication.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using zopMath::Vector3;

struct sPixel
{
    int r, g, b;
    int sum() const { return r + g + b; }
    int luminance() const { return (30 * r + 59 * g + 11 * b) / 100; }
};

sPixel pixelAt(zopImaging::cImage const& image, uint32_t x, uint32_t y)
{
    uint8_t const* p = image.getConstData() + size_t(y) * image.getRowBytes() + 4 * size_t(x);
    return {p[0], p[1], p[2]};
}

// A lit pixel whose hue is not the skin's tissue colour under any shading
// (blue and green below red, in the skin's proportions); highlights near white
// count as skin.
bool isForeignToSkin(sPixel p)
{
    if (std::min({p.r, p.g, p.b}) > 230)
        return false;
    bool const ordered = p.b <= p.g && p.g <= p.r;
    return !ordered || 100 * p.g < 65 * p.r || 100 * p.g > 95 * p.r || 100 * p.b < 55 * p.r ||
           100 * p.b > 95 * p.r;
}

// The reddish shades of the organs' tissue colours.
bool isOrganShade(sPixel p)
{
    return p.r >= 50 && 10 * p.g <= 6 * p.r && 10 * p.b <= 6 * p.r;
}

// Pixels inside an organ-coloured patch whose brightness jumps by more than
// `jump` against all eight neighbours: the dots of fighting or folded
// surfaces; shading and the edges between organs change more smoothly.
uint32_t countSpeckle(zopImaging::cImage const& image, int jump)
{
    uint32_t count = 0;
    for (uint32_t y = 1; y + 1 < image.getHeight(); ++y)
        for (uint32_t x = 1; x + 1 < image.getWidth(); ++x)
        {
            int const centre = pixelAt(image, x, y).luminance();
            bool organ = true, darker = true, brighter = true;
            for (int dy = -1; dy <= 1 && organ; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if (dx == 0 && dy == 0)
                        continue;
                    sPixel const n = pixelAt(image, uint32_t(int(x) + dx), uint32_t(int(y) + dy));
                    organ = organ && isOrganShade(n);
                    darker = darker && centre < n.luminance() - jump;
                    brighter = brighter && centre > n.luminance() + jump;
                }
            count += organ && (darker || brighter);
        }
    return count;
}

class PhantomBodyPicture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        if (!dir)
            return;
        sRenderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
        sDataset = zopRenderTool::loadDataset(
            (std::filesystem::path(dir) / "datasets" / "phantom-body").string(), std::string());
    }
    static void TearDownTestSuite()
    {
        sDataset.reset();
        sRenderer.reset();
    }

    void SetUp() override { ASSERT_TRUE(sDataset) << "QRX_PHANTOM_DIR is not set"; }

    // Draws the body as the view asks through each of the given eyes (in the
    // scene's root coordinates, looking at its centre); without eyes, once
    // through the framing front camera.
    std::vector<std::unique_ptr<zopImaging::cImage>> draw(zopRenderTool::sDatasetView const& view,
                                                          zopRenderTool::sRenderSettings settings,
                                                          std::vector<Vector3<float>> const& eyes = {})
    {
        zopRenderTool::cDatasetScene scene(sDataset, view);
        EXPECT_TRUE(scene.waitUntilReady(std::chrono::seconds(20)));
        std::vector<std::unique_ptr<zopImaging::cImage>> images;
        for (size_t index = 0; index < std::max<size_t>(eyes.size(), 1); ++index)
        {
            if (!eyes.empty())
                settings.camera.eye = eyes[index];
            auto const camera = scene.makeCamera(*sRenderer, settings);
            scene.prepareFrame(camera);
            images.push_back(sRenderer->render(scene.getRoot(), camera, settings));
        }
        return images;
    }

    static std::unique_ptr<zopRenderTool::cHeadlessRenderer> sRenderer;
    static std::shared_ptr<zopVolumeApp::cVolumeAppDataset> sDataset;
    // The slice workers' redraw requests go to the main loop, not to a main
    // thread that may or may not be waiting for them.
    cTestApplication mApplication;
};

std::unique_ptr<zopRenderTool::cHeadlessRenderer> PhantomBodyPicture::sRenderer;
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> PhantomBodyPicture::sDataset;

} // namespace

TEST_F(PhantomBodyPicture, SkinnedBodyShowsOnlySkinFromEverySide)
{
    // The root turns the body's axes 120 degrees about x: its superior axis
    // points along (0, 0.866, 0.5) and its anterior axis along (0, -0.5, 0.866).
    zopRenderTool::sRenderSettings settings;
    settings.width = 150;
    settings.height = 200;
    settings.camera.up = {0, 0.866f, 0.5f};
    std::array<char const*, 4> const sides{"front", "back", "left", "right"};
    auto const images = draw({}, settings, {{0, -1.5f, 2.6f}, {0, 1.5f, -2.6f}, {3, 0, 0}, {-3, 0, 0}});
    for (size_t side = 0; side < images.size(); ++side)
    {
        uint32_t lit = 0, foreign = 0;
        for (uint32_t y = 0; y < settings.height; ++y)
            for (uint32_t x = 0; x < settings.width; ++x)
            {
                sPixel const p = pixelAt(*images[side], x, y);
                // Dark pixels are the skin in shadow.
                if (p.sum() <= 90)
                    continue;
                ++lit;
                foreign += isForeignToSkin(p);
            }
        EXPECT_GT(lit, settings.width * settings.height / 20) << sides[side];
        EXPECT_LE(foreign * 500, lit) << sides[side] << ": " << foreign << " of " << lit;
    }
}

TEST_F(PhantomBodyPicture, ClippedThoraxShowsItsOrgansWithoutSpeckle)
{
    zopRenderTool::sDatasetView view;
    view.planes = true;
    view.clip = true;
    zopRenderTool::sRenderSettings settings;
    settings.width = 200;
    settings.height = 200;
    settings.camera.target = {0, 0.2f, 0};
    auto const images = draw(view, settings, {{0, 0.3f, 0.9f}});
    uint32_t organ = 0;
    for (uint32_t y = 0; y < settings.height; ++y)
        for (uint32_t x = 0; x < settings.width; ++x)
            organ += isOrganShade(pixelAt(*images[0], x, y));
    // The lungs, the liver, the heart and the bowel fill much of the view.
    EXPECT_GT(organ, settings.width * settings.height / 8);
    EXPECT_LT(countSpeckle(*images[0], 15), 12u);
}

TEST_F(PhantomBodyPicture, TransverseCutLeavesEveryRowBelowItDrawn)
{
    zopRenderTool::sDatasetView view;
    view.clip = true;
    zopRenderTool::sRenderSettings settings;
    settings.width = 150;
    settings.height = 200;
    auto const images = draw(view, settings);
    zopImaging::cImage const& image = *images[0];
    // The framing camera centres the volume, whose centre the plane passes
    // through; the trunk and the legs lie in the middle fifth of the columns.
    uint32_t const left = settings.width * 2 / 5, right = settings.width * 3 / 5;
    auto rowLit = [&](uint32_t y)
    {
        uint32_t lit = 0;
        for (uint32_t x = left; x < right; ++x)
            lit += pixelAt(image, x, y).sum() > 30;
        return lit;
    };
    uint32_t feet = settings.height / 2;
    for (uint32_t y = settings.height / 2; y < settings.height; ++y)
        if (rowLit(y) > 0)
            feet = y;
    ASSERT_GT(feet, settings.height * 2 / 3);
    for (uint32_t y = settings.height / 2; y <= feet; ++y)
        EXPECT_GT(rowLit(y), 0u) << "row " << y;
}
