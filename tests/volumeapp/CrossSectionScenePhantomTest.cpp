#include "BodyDataset.h"
#include "TestApplication.h"
#include "WaitFor.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cUncompressedVolume.h"
#include "json11.hpp"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

using zopMath::Vector3;
using zopVolumeApp::cCrossSectionScene;

namespace
{

// A published image whose generation thread has ended.
bool waitForImage(zopImaging::cCoordinatedSliceImageGenerator& generator)
{
    return waitFor([&] { return generator.isImageReady(); }) && generator.waitForCompletion(-1);
}

Vector3<float> vectorOf(json11::Json const& array)
{
    auto const& v = array.array_items();
    return {float(v[0].number_value()), float(v[1].number_value()), float(v[2].number_value())};
}

// An axial section of 600 by 480 points showing the colour volume, once its
// label and colour images are in; null when one did not come.
std::shared_ptr<cCrossSectionScene>
showSection(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const& dataset, int colorVolume)
{
    auto scene = std::make_shared<cCrossSectionScene>(2, colorVolume, "");
    scene->setDataset(dataset);
    scene->setViewportSize(600, 480, 1);
    scene->setWaitForBothImages(true);
    scene->setGeneratorsEnabled(true);
    if (!waitForImage(*scene->getMaskGenerator()) || !waitForImage(*scene->getColorGenerator()))
        return nullptr;
    scene->prepareForRender();
    return scene;
}

} // namespace

// The transverse view through the heart's level names, at each probe point the
// generator wrote down, the label its truth file lists there.
TEST(CrossSectionScenePhantom, HeartLevelShowsTheTruthLabelsAtTheProbes)
{
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication const application;
    std::filesystem::path const phantom = bodydataset::phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    json11::Json const truth = bodydataset::readJsonFile(phantom / "truth" / "phantom-body.json");
    json11::Json heart;
    for (json11::Json const& plane : truth["planes"].array_items())
        if (plane["name"].string_value() == "heart")
            heart = plane;
    ASSERT_TRUE(heart.is_object());
    ASSERT_EQ(heart["axis"].int_value(), 2);

    auto dataset = bodydataset::makeBodyDataset(phantom);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto const& probes = heart["probes"].array_items();
    Vector3<float> centre = vectorOf(truth["centre"]["point"]);
    centre.z = vectorOf(probes.front()["point"]).z;
    dataset->setCrossSectionTransform({centre, {}});
    dataset->setViewWidth(600);

    auto const scene = showSection(dataset, 0);
    ASSERT_TRUE(scene);

    // One point per world unit, y upwards in the section, downwards in the view.
    auto const inverse = scene->getSectionRotation().inverse();
    int nonZero = 0;
    for (json11::Json const& probe : probes)
    {
        Vector3<float> const s = inverse.rotateVector(vectorOf(probe["point"]) - centre);
        uint16_t const label = scene->getObjectIdAt({300 + s.x, 240 - s.y});
        EXPECT_EQ(label, probe["label"].int_value()) << probe["point"].dump();
        nonZero += label != 0;
    }
    EXPECT_GT(nonZero, 0);
}

// The CT's voxels wait until a view shows it: the transverse view of the
// colour volume leaves them unread, the same view of the CT reads them and
// shows its grey slice.
TEST(CrossSectionScenePhantom, TheCTIsReadWhenAViewFirstShowsIt)
{
    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication const application;
    std::filesystem::path const phantom = bodydataset::phantomFolder();
    ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
    json11::Json const truth = bodydataset::readJsonFile(phantom / "truth" / "phantom-body.json");
    auto dataset = bodydataset::makeBodyDataset(phantom);
    ASSERT_TRUE(dataset->openVolumes(nullptr));
    auto const ct = std::dynamic_pointer_cast<zopImaging::cUncompressedVolume>(dataset->getColorVolume(1));
    ASSERT_NE(ct, nullptr);
    dataset->setCrossSectionTransform({vectorOf(truth["centre"]["point"]), {}});
    dataset->setViewWidth(600);

    for (int const shown : {0, 1})
    {
        auto const scene = showSection(dataset, shown);
        ASSERT_TRUE(scene);
        EXPECT_EQ(ct->hasData(), shown == 1);
        EXPECT_EQ(scene->hasGreyImage(), shown == 1);
    }
}
