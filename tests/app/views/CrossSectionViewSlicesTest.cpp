#include "TestApplication.h"
#include "WaitFor.h"
#include "app/views/cCrossSectionView.h"
#include "graphics/cSliceVisualization.h"
#include "graphics/cTexture.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cImage.h"
#include "imaging/cUncompressedVolume.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using zopImaging::CancelFlag;
using zopImaging::cUncompressedVolume;
using zopImaging::Vector3f;
using zopMath::Vector3;

namespace
{

// A label volume whose slices are cut only once the test opens its gate: its
// generator reports work in progress until then.
class cGatedVolume : public cUncompressedVolume
{
public:
    cGatedVolume()
        : cUncompressedVolume(kUnsigned16, {4, 4, 4}, zopMath::Vector3<int32_t>{0, 0, 0},
                              Vector3<float>{100, 100, 100})
    {
    }
    ~cGatedVolume() override { open(); }

    void open()
    {
        std::lock_guard lock(mMutex);
        mOpen = true;
        mOpened.notify_all();
    }

    void extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                            Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t height,
                            int mode, CancelFlag const* cancel, std::atomic<uint32_t>& nextRow) const override
    {
        {
            std::unique_lock lock(mMutex);
            mOpened.wait(lock, [this] { return mOpen; });
        }
        cUncompressedVolume::extractSliceBlocks(buffer, bytesPerPixel, origin, xStep, yStep, width, height,
                                                mode, cancel, nextRow);
    }

private:
    mutable std::mutex mMutex;
    mutable std::condition_variable mOpened;
    bool mOpen = false;
};

} // namespace

// The application's cross-section view shows no slice while another is still
// being cut: its colour slice waits for the label slice, and the end of the
// work asks for the redraw that shows both. The request reaches the main loop
// through the application, as in the program, however soon the work ends.
TEST(CrossSectionViewSlices, TheColourSliceWaitsForTheLabelSlice)
{
    cTestApplication const application;
    auto const mask = std::make_shared<cGatedVolume>();
    auto const dataset = std::make_shared<zopVolumeApp::cVolumeAppDataset>();
    auto const colour = std::make_shared<cUncompressedVolume>(
        cUncompressedVolume::kRGB, zopMath::Vector3<uint32_t>{4, 4, 4}, zopMath::Vector3<int32_t>{0, 0, 0},
        Vector3<float>{100, 100, 100});
    dataset->addColorVolume(colour, "colour", {}, 0, {1, 1, 1});
    dataset->setMaskVolume(mask);
    dataset->setCrossSectionTransform({colour->getCenter(), {}});
    dataset->setViewWidth(200);

    auto const view = std::make_shared<Quoravex::cCrossSectionView>(
        2, std::initializer_list<zopVolumeApp::PinSetType>{}, 0);
    auto const scene = view->getCrossSectionScene();
    int redraws = 0;
    scene->getPinsChangedEvent().connect(&redraws, [&](bool) { ++redraws; });
    scene->setDataset(dataset);
    scene->setViewportSize(80, 60, 1);
    scene->setGeneratorsEnabled(true);
    auto* const colourGenerator = scene->getColorGenerator();
    auto* const maskGenerator = scene->getMaskGenerator();
    ASSERT_TRUE(colourGenerator && maskGenerator);
    ASSERT_TRUE(waitFor([&] { return colourGenerator->isImageReady(); }) &&
                colourGenerator->waitForCompletion(-1));
    EXPECT_TRUE(maskGenerator->isGenerating());

    auto const shownColour = scene->getSliceVisualization()->getColorImageTexture()->getImage();
    auto const shownMask = scene->getSliceVisualization()->getMaskImageTexture()->getImage();
    scene->prepareForRender();
    EXPECT_EQ(shownColour->getWidth(), 1u) << "the colour slice is held back";
    EXPECT_EQ(shownMask->getWidth(), 1u);

    platform::foundation::MainLoop::main().runUntilIdle();
    redraws = 0;
    mask->open();
    // The work posts its redraw request before it counts as complete.
    ASSERT_TRUE(maskGenerator->waitForCompletion(-1));
    platform::foundation::MainLoop::main().runUntilIdle();
    EXPECT_GT(redraws, 0) << "the end of the work asks for a redraw";
    scene->prepareForRender();
    EXPECT_EQ(shownColour->getWidth(), 100u) << "both slices show together";
    EXPECT_EQ(shownMask->getWidth(), 100u);
    scene->getPinsChangedEvent().disconnect(&redraws);
}
