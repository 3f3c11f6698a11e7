/*
 * Renders three coloured pins off screen and checks that each colour lands where the camera
 * projects its pin's head. The test puts one pin per colour channel into a set, shows the set in a
 * scene and draws the set's node. It then compares two routes to a pixel: the mean position of the
 * coloured pixels in the picture, and the head position taken through the view matrix and the
 * viewport projection. Picture and camera come from the same root node and settings, so both
 * routes describe the same framing.
 */
#include "GpuDevice.h"
#include "PinSceneFixtures.h"
#include "SceneRendering.h"
#include "graphics/cCamera.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"
#include "volumeapp/cGraphicalPin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using pinfixtures::makePin;
using pinfixtures::TestPinScene;
using zopMath::Vector3;
using zopVolumeApp::PinPtr;

// The other two channels are reached cyclically: for channel 2 they are 0 and 1. With channel 0,
// (200, 90, 90) passes because 200 > 180, while (200, 110, 0) fails against 220. Greys and white
// fail for every channel, and the floor of 60 drops nearly black pixels.
bool isDominant(uint8_t const* p, int channel)
{
    int const value = p[channel];
    return value > 60 && value > 2 * p[(channel + 1) % 3] && value > 2 * p[(channel + 2) % 3];
}

// Where the pixels whose strongest channel is the given one lie: their count and
// their mean position.
struct sCoverage
{
    int mCount = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

sCoverage coverage(zopImaging::cImage const& image, int channel)
{
    sCoverage result;
    double sumX = 0.0;
    double sumY = 0.0;
    for (unsigned y = 0; y < image.getHeight(); ++y)
        for (unsigned x = 0; x < image.getWidth(); ++x)
            if (isDominant(image.getConstData() + size_t(y) * image.getRowBytes() + 4 * size_t(x), channel))
            {
                ++result.mCount;
                sumX += x;
                sumY += y;
            }
    // Without a matching pixel the mean stays at (0, 0), so it means something only together with
    // a count above zero.
    if (result.mCount > 0)
    {
        result.mX = static_cast<float>(sumX / result.mCount);
        result.mY = static_cast<float>(sumY / result.mCount);
    }
    return result;
}

TEST(PinPictureTest, PinsAreDrawnAtTheirHeads)
{
    auto pinSet = pinfixtures::makeSet(zopVolumeApp::kPinSetTypeUser3D, "User3DPins");
    std::vector<PinPtr> const pins = {makePin(zopVolumeApp::kPinSetTypeUser3D, {-40.0f, 0.0f, 0.0f}),
                                      makePin(zopVolumeApp::kPinSetTypeUser3D, {0.0f, 20.0f, 0.0f}),
                                      makePin(zopVolumeApp::kPinSetTypeUser3D, {40.0f, -20.0f, 0.0f})};
    // One pure channel per pin, in channel order, so that a pin's index also names the channel to
    // look for in the picture.
    zopMath::Color3<float> const colors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (size_t i = 0; i < pins.size(); ++i)
    {
        pins[i]->setColor(colors[i]);
        pins[i]->setDirection({0.0f, 0.0f, 1.0f});
    }
    pinSet->addPins(pins);
    auto scene = std::make_shared<TestPinScene>(nullptr, 3, false);
    pinSet->addPinScene(scene);
    for (PinPtr const& pin : pins)
        pinSet->getGraphicalPin(pin)->setHeadRadius(8.0f, false);

    std::unique_ptr<zopRenderTool::cHeadlessRenderer> renderer;
    try
    {
        renderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
    }
    catch (std::exception const& error)
    {
        QRX_SKIP_WITHOUT_GPU(error.what());
    }
    zopRenderTool::sRenderSettings settings;
    settings.width = 320;
    settings.height = 240;
    // Framed from the front: the camera looks down -z at the whole set.
    auto const root = pinSet->getPinSetNode(scene);
    auto const image = renderer->render(root, settings);
    ASSERT_NE(image, nullptr);

    zopGraphics::cCamera const camera = renderer->makeCamera(root, settings);
    zopGraphics::cCamera::Viewport const viewport(static_cast<int>(settings.width),
                                                  static_cast<int>(settings.height));
    zopMath::Matrix4<float> const view = camera.getViewMatrix();
    for (size_t i = 0; i < pins.size(); ++i)
    {
        SCOPED_TRACE(i);
        Vector3<float> const head = pinSet->getGraphicalPin(pins[i])->getHeadPosition();
        // The projection is given camera-space coordinates, so the head goes through the view
        // matrix first; w = 1 lets the matrix's translation take effect.
        zopMath::Vector4<float> const inCamera = view * zopMath::Vector4<float>(head.x, head.y, head.z, 1.0f);
        Vector3<float> const pixel = camera.projectToViewport({inCamera.x, inCamera.y, inCamera.z}, viewport);
        // Each pin's colour covers a disc centred on its projected head (the
        // stem is grey, the highlight white).
        sCoverage const drawn = coverage(*image, static_cast<int>(i));
        EXPECT_GT(drawn.mCount, 100);
        EXPECT_NEAR(drawn.mX, pixel.x, 3.0f);
        EXPECT_NEAR(drawn.mY, pixel.y, 3.0f);
    }
    EXPECT_EQ(image->getConstData()[0], 0); // a corner stays background
    pinSet->removePinScene(scene);
}

} // namespace
