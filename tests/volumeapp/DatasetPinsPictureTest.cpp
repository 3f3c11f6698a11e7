// The phantom body's own pins drawn through its 3D scene on the headless
// device. Each pin is looked at from a few centimetres out along its direction;
// the picture with the pins is compared with the same picture without them, so
// a pin coloured like the structure under it still has to show up.
#include "DatasetRendering.h"

#include "GpuDevice.h"
#include "graphics/cSeparator.h"
#include "io/JSON.h"
#include "io/cFile.h"
#include "math/Matrix4.h"
#include "math/Vector4.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;
using zopMath::Vector3;

constexpr uint32_t kWidth = 400;
constexpr uint32_t kHeight = 300;
// How far out along its direction each pin is looked at (world units, mm).
constexpr float kEyeDistance = 40.0f;
// Where the head of a pin with the default radius sits along its direction.
constexpr float kHeadDistance =
    zopVolumeApp::cGraphicalPin::kDefaultHeadRadius * zopVolumeApp::cGraphicalPin::kStemLengthFactor;

Vector3<float> vector3(json11::Json const& value)
{
    return {static_cast<float>(value[0].number_value()), static_cast<float>(value[1].number_value()),
            static_cast<float>(value[2].number_value())};
}

std::string pinIdentifier(json11::Json const& pin)
{
    return pin["pinId"].is_string() ? pin["pinId"].string_value() : pin["identifier"].string_value();
}

// The count of pixels within the radius of the centre that the pins changed
// and that have the pin colour's hue (shading changes only the brightness).
int pinPixels(zopImaging::cImage const& withPins, zopImaging::cImage const& without,
              zopMath::Color3<float> const& colour, Vector3<float> const& centre, float radius)
{
    float const colourSum = colour.red + colour.green + colour.blue;
    int count = 0;
    for (uint32_t y = 0; y < withPins.getHeight(); ++y)
        for (uint32_t x = 0; x < withPins.getWidth(); ++x)
        {
            if (std::hypot(float(x) - centre.x, float(y) - centre.y) > radius)
                continue;
            size_t const offset = size_t(y) * withPins.getRowBytes() + 4 * size_t(x);
            uint8_t const* p = withPins.getConstData() + offset;
            uint8_t const* q = without.getConstData() + offset;
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24)
                continue;
            float const sum = float(p[0] + p[1] + p[2]);
            if (sum < 30)
                continue;
            if (std::abs(p[0] / sum - colour.red / colourSum) < 0.06f &&
                std::abs(p[1] / sum - colour.green / colourSum) < 0.06f &&
                std::abs(p[2] / sum - colour.blue / colourSum) < 0.06f)
                ++count;
        }
    return count;
}

class DatasetPinsPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char const* dir = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_NE(dir, nullptr) << "QRX_PHANTOM_DIR is not set";
        fs::path const phantom(dir);
        mTruth =
            zopIO::parseJSONFile(zopIO::cFile((phantom / "truth" / "phantom-body.json").string().c_str()));
        try
        {
            mRenderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
        }
        catch (std::exception const& error)
        {
            QRX_SKIP_WITHOUT_GPU(error.what());
        }
        zopRenderTool::sDatasetView view;
        view.folder = (phantom / "datasets" / "phantom-body").string();
        view.pins = true;
        mScene =
            std::make_unique<zopRenderTool::cDatasetScene>(zopRenderTool::loadDataset(view.folder, {}), view);
        ASSERT_TRUE(mScene->waitUntilReady(std::chrono::seconds(20)));
        mScene->getScene().setSkinVisible(false);
        mSettings.width = kWidth;
        mSettings.height = kHeight;
    }

    // The camera at the eye looking at the target, both in dataset coordinates.
    zopGraphics::cCamera lookAt(Vector3<float> const& eye, Vector3<float> const& target) const
    {
        Vector3<float> const from = mScene->toView(eye);
        Vector3<float> const to = mScene->toView(target);
        Vector3<float> direction = to - from;
        direction.normalize();
        Vector3<float> const up =
            std::abs(direction.y) > 0.9f ? Vector3<float>{1, 0, 0} : Vector3<float>{0, 1, 0};
        zopGraphics::cCamera camera(zopGraphics::cCamera::Perspective, zopCore::cString());
        camera.setFarDistance(1.0f);
        camera.setNearDistance(0.002f);
        camera.setPosition(from);
        camera.lookAt(to, up);
        return camera;
    }

    std::unique_ptr<zopImaging::cImage> render(zopGraphics::cCamera const& camera, bool pins)
    {
        mScene->getScene().getPinsNode()->setEnabled(pins);
        mScene->prepareFrame(camera);
        return mRenderer->render(mScene->getRoot(), camera, mSettings);
    }

    json11::Json mTruth;
    std::unique_ptr<zopRenderTool::cHeadlessRenderer> mRenderer;
    std::unique_ptr<zopRenderTool::cDatasetScene> mScene;
    zopRenderTool::sRenderSettings mSettings;
};

} // namespace

TEST_F(DatasetPinsPicture, EveryPinShowsItsColourAroundItsHead)
{
    auto const pinSet = mScene->getPinManager().getPinSet(zopVolumeApp::kPinSetTypeDataset);
    ASSERT_NE(pinSet, nullptr);
    ASSERT_FALSE(mTruth["pins"].array_items().empty());
    for (json11::Json const& truth : mTruth["pins"].array_items())
    {
        std::string const id = pinIdentifier(truth);
        SCOPED_TRACE(id);
        zopVolumeApp::PinPtr found;
        pinSet->forEachPin(
            [&](zopVolumeApp::PinPtr const& pin)
            {
                if (pin->getPinId().toString().toStdString() == id)
                    found = pin;
            });
        ASSERT_NE(found, nullptr);
        Vector3<float> direction = vector3(truth["directionVector"]);
        direction.normalize();
        Vector3<float> const head = vector3(truth["position"]) + direction * kHeadDistance;
        // The scene placed the head where the pins file puts the pin.
        auto const graphical = pinSet->getGraphicalPin(found);
        ASSERT_NE(graphical, nullptr);
        Vector3<float> const placed = graphical->getHeadPosition();
        EXPECT_NEAR((placed - head).length(), 0.0f, 0.01f);

        // Only the structure the pin stands on is shown: others may lie between
        // the eye and the head, and the skin covers everything.
        for (auto const& model : mScene->getDataset().getModels())
            model->setVisible(model->getNode() == graphical->getModelNode());
        zopGraphics::cCamera const camera = lookAt(head + direction * kEyeDistance, head);
        auto const withPins = render(camera, true);
        auto const without = render(camera, false);
        zopMath::Matrix4<float> const view = camera.getViewMatrix();
        Vector3<float> const inView = mScene->toView(head);
        zopMath::Vector4<float> const inCamera =
            view * zopMath::Vector4<float>(inView.x, inView.y, inView.z, 1.0f);
        Vector3<float> const pixel =
            camera.projectToViewport({inCamera.x, inCamera.y, inCamera.z}, {int(kWidth), int(kHeight)});
        // The head (radius 2.5 seen from 40 away) covers a disc some 40 pixels across.
        EXPECT_GT(pinPixels(*withPins, *without, found->getColor(), pixel, 0.15f * kHeight), 600);
    }
    mScene->getScene().getPinsNode()->setEnabled(true);
}
