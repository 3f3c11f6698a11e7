/*
 * Tests when a slice image generator starts work, rather than what it draws. A manual clock
 * replaces the main loop's time, so delays pass only when a test advances them, while the
 * generation itself is waited for in real time. The usual cycle is to wait for an image, take it,
 * schedule a follow-up and advance the clock; the recorded starts then show how many generations
 * ran, for which plane and with which interpolation.
 */
#include "WaitFor.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cUncompressedVolume.h"
#include "platform/foundation/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

using namespace zopImaging;
using platform::foundation::MainLoop;
using namespace std::chrono_literals;

namespace
{

// A coordinated generator over a small colour volume, on a main loop whose
// clock only the test moves; it records every generation started.
class SliceImageGeneratorCoordinationTest : public ::testing::Test
{
protected:
    SliceImageGeneratorCoordinationTest() { MainLoop::main().setClock(clock); }
    ~SliceImageGeneratorCoordinationTest() override
    {
        // The order matters. The generator goes first so that it queues nothing more, then the
        // loop runs what is left while the fixture still exists, and only then is the clock
        // removed. The members mutex and starts are declared after the generator and would
        // otherwise be destroyed before it, though its event handler uses them.
        generator.reset();
        MainLoop::main().runUntilIdle();
        MainLoop::main().setClock(nullptr);
    }

    void make(int kind)
    {
        generator =
            std::make_unique<cCoordinatedSliceImageGenerator>(volume, 0, kind, 2, false, "Coordinated");
        generator->getStartedEvent().connect(
            this,
            [this](cSliceImageGenerator*, zopMath::TransformT<float> const& plane, bool interpolate)
            {
                // The lock lets the event arrive on another thread while the test reads the list.
                std::lock_guard lock(mutex);
                starts.push_back({plane.getTranslation().x, interpolate});
            });
        generator->setImageSize({16, 16}, 3, 0, false);
    }
    void advance(std::chrono::milliseconds step)
    {
        // Moving the clock only makes tasks due; running the loop afterwards carries them out.
        clock->advance(step);
        MainLoop::main().runUntilIdle();
    }
    void waitForImage()
    {
        // Waits for the image and then for the end of the generation, so the next step doesn't
        // overlap with it.
        ASSERT_TRUE(waitFor([&] { return generator->isImageReady(); }));
        generator->waitForCompletion(-1);
    }
    void take()
    {
        // The picture is thrown away; what counts is that the generator sees its image as taken,
        // since a follow-up depends on that.
        cImage target(cImage::kTopDown, {0, 0}, kColorSpaceRGB, kComponentUInt8);
        zopMath::TransformT<float> placement;
        generator->takeImage(target, placement);
    }
    size_t startCount()
    {
        std::lock_guard lock(mutex);
        return starts.size();
    }
    // Only x varies, so the recorded x tells which requested plane a generation used.
    static zopMath::RigidBodyTransformT<float> at(float x) { return {{x, 4, 4}, {}}; }

    std::shared_ptr<platform::foundation::ManualClock> clock =
        std::make_shared<platform::foundation::ManualClock>();
    std::shared_ptr<c3DImage> volume = std::make_shared<cUncompressedVolume>(
        cUncompressedVolume::kRGB, Vector3u{8, 8, 8}, Vector3i{}, Vector3f{1, 1, 1});
    std::unique_ptr<cCoordinatedSliceImageGenerator> generator;
    std::mutex mutex;
    std::vector<std::pair<float, bool>> starts;
};

TEST_F(SliceImageGeneratorCoordinationTest, SettersIgnoreSmallChanges)
{
    make(0);
    // How far the size moves doesn't decide: going from 16 to 9 is ignored, while the smaller step
    // from 16 to 10 is taken.
    generator->setImageSize({16, 9}, 3, 0, false);
    EXPECT_EQ(generator->getRequestTransform().getScaleFactor().y, 16);
    generator->setImageSize({16, 10}, 3, 0, false);
    EXPECT_EQ(generator->getRequestTransform().getScaleFactor().y, 10);

    generator->setPixelSize(1.995f);
    // Ignored because it is too close to the stored 1.995. After 1.9 has been stored, the same 2.0
    // is far enough away and gives 16 x 2 = 32.
    generator->setPixelSize(2.0f);
    EXPECT_FLOAT_EQ(generator->getRequestTransform().getScaleFactor().x, 16 * 1.995f);
    generator->setPixelSize(1.9f);
    generator->setPixelSize(2.0f);
    EXPECT_FLOAT_EQ(generator->getRequestTransform().getScaleFactor().x, 32);

    // Each axis has its own tolerance: a y change of 0.5 counts even with x at 100.
    generator->setPixelSize(zopMath::Vector2<float>{100, 1});
    generator->setPixelSize(zopMath::Vector2<float>{100, 1.5f});
    EXPECT_FLOAT_EQ(generator->getRequestTransform().getScaleFactor().y, 15);
    // Half a unit is small against 100, so x stays at 16 x 100 = 1600, while the same step from 1
    // to 1.5 in y was taken. The tolerance grows with the value.
    generator->setPixelSize(zopMath::Vector2<float>{100.5f, 1.5f});
    EXPECT_FLOAT_EQ(generator->getRequestTransform().getScaleFactor().x, 1600);

    generator->setPlaneTransform(at(0));
    // A move of 0.005 is dropped; 0.02, again measured from the stored 0, is kept.
    generator->setPlaneTransform(at(0.005f));
    EXPECT_EQ(generator->getRequestTransform().getTranslation().x, 0);
    generator->setPlaneTransform(at(0.02f));
    EXPECT_EQ(generator->getRequestTransform().getTranslation().x, 0.02f);
    EXPECT_EQ(startCount(), 0u); // disabled: setters only store
}

TEST_F(SliceImageGeneratorCoordinationTest, MovesDuringAGenerationGiveOneFollowUpAfterTheDelay)
{
    make(0);
    generator->setEnabled(true);
    waitForImage();
    // The first image is ready but not taken, so these moves start nothing and only leave a
    // request pending. Each replaces the one before, and the follow-up uses x = 3 alone.
    generator->setPlaneTransform(at(1));
    generator->setPlaneTransform(at(2));
    generator->setPlaneTransform(at(3));
    EXPECT_TRUE(generator->isPending());
    EXPECT_EQ(startCount(), 1u);

    take();
    generator->scheduleFollowUp();
    // The follow-up is due after 100 ms: at 99 nothing has started, and one more millisecond
    // starts it without interpolation, as the false in the pair shows.
    advance(99ms);
    EXPECT_EQ(startCount(), 1u);
    advance(1ms);
    ASSERT_EQ(startCount(), 2u);
    EXPECT_EQ(starts[1], (std::pair<float, bool>{3, false}));

    // Once taken, the nearest image is refined by one trilinear generation.
    waitForImage();
    take();
    generator->scheduleFollowUp();
    advance(100ms);
    ASSERT_EQ(startCount(), 3u);
    EXPECT_TRUE(starts[2].second);
    waitForImage();
    take();
    generator->scheduleFollowUp();
    // The trilinear image was the final step, so even twice the delay starts nothing more.
    advance(200ms);
    EXPECT_EQ(startCount(), 3u);
}

TEST_F(SliceImageGeneratorCoordinationTest, LabelsNeverRefineAndCancelDropsUntakenImage)
{
    make(1);
    generator->setEnabled(true);
    waitForImage();
    // The finished image was not taken yet, and cancelling discards it.
    generator->cancelGeneration();
    EXPECT_FALSE(generator->isImageReady());
    generator->scheduleFollowUp();
    advance(200ms);
    // The one start is the first generation; neither the cancelled image nor a refinement leads to
    // another.
    EXPECT_EQ(startCount(), 1u);
}

} // namespace
