/*
 * Tests a generator that cuts images out of a volume on shared pool threads and reports each
 * outcome through an image or a failure event. A test connects a recorder to these events,
 * requests an image, waits until the event has been counted and usually until the generator is
 * idle, then examines what was recorded. The recorder is filled on the thread that runs the
 * handlers and read by the test, so its mutex and the waits carry the results across. The last
 * test leaves the generator out and lets its own threads share the rows of one slice.
 */
#include "WaitFor.h"
#include "core/cThreadPool.h"
#include "imaging/cSliceImageGenerator.h"
#include "imaging/cUncompressedVolume.h"
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace zopImaging;

namespace
{

// Bytes follow v * 13 + 1 modulo 256, which repeats only after 256 bytes, so neighbouring voxels
// and channels differ: voxel 0 is (1, 14, 27), voxel 1 is (40, 53, 66). A shifted row or swapped
// channel therefore shows up in a comparison.
std::shared_ptr<cUncompressedVolume> rgbVolume(Vector3u const& dims)
{
    auto volume =
        std::make_shared<cUncompressedVolume>(cUncompressedVolume::kRGB, dims, Vector3i{}, Vector3f{1, 1, 1});
    for (uint64_t v = 0; v < volume->getDataSize(); ++v)
        volume->getData()[v] = uint8_t(v * 13 + 1);
    return volume;
}

// Counts the generator's image and failure events and lets a test wait for them.
struct sEvents
{
    // Both handlers keep a pointer to this object, so it must stay at its address for as long as
    // they can be called.
    explicit sEvents(cSliceImageGenerator& generator)
    {
        generator.getImageEvent().connect(this,
                                          [this](cSliceImageGenerator*, cImage const& image,
                                                 zopMath::TransformT<float> const&, bool interpolated)
                                          {
                                              std::lock_guard lock(mMutex);
                                              ++mImages;
                                              mInterpolated = interpolated;
                                              // An own copy lets a test examine the image after
                                              // the handler has returned, independent of the one
                                              // passed in.
                                              mCopy = std::make_unique<cImage>(image);
                                              mChanged.notify_all();
                                          });
        generator.getFailureEvent().connect(this,
                                            [this](cSliceImageGenerator*, zopCore::cExceptionBase const& e)
                                            {
                                                std::lock_guard lock(mMutex);
                                                ++mFailures;
                                                mFailure = e.getMessage().toStdString();
                                                mChanged.notify_all();
                                            });
    }
    // The counts are lower bounds over the recorder's whole life: an event that came before the
    // call counts, and surplus events also give true, so tests check exact counts separately.
    // After 20 seconds without success it returns false, which turns a hang into a failed test.
    bool waitFor(int images, int failures = 0)
    {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return mImages >= images && mFailures >= failures; });
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    int mImages = 0;
    int mFailures = 0;
    bool mInterpolated = false;
    std::string mFailure;
    std::unique_ptr<cImage> mCopy;
};

// A volume whose first slice extraction ignores the cancel flag and holds its
// band until released: a generation that does not stop when asked.
class cStuckVolume : public cUncompressedVolume
{
public:
    cStuckVolume() : cUncompressedVolume(kRGB, Vector3u{8, 8, 8}, Vector3i{}, Vector3f{1, 1, 1}) {}

    void extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                            Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t height,
                            int mode, CancelFlag const* cancel, std::atomic<uint32_t>& nextRow) const override
    {
        std::unique_lock lock(mMutex);
        if (!mStuckOnce)
        {
            // Set before the wait, because waiting gives up the mutex: a second extraction that
            // enters meanwhile must find the flag set and pass through instead of getting stuck
            // too.
            mStuckOnce = true;
            mStuck = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mReleased; });
        }
        // The real extraction runs without the mutex, so that it does not hold up other
        // extractions, waitUntilStuck or release.
        lock.unlock();
        cUncompressedVolume::extractSliceBlocks(buffer, bytesPerPixel, origin, xStep, yStep, width, height,
                                                mode, cancel, nextRow);
    }

    void waitUntilStuck() const
    {
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [this] { return mStuck; });
    }

    void release() const
    {
        std::lock_guard lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    // Mutable because extractSliceBlocks is const in the base class, yet has to record and wait
    // for a change of state.
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    mutable bool mStuckOnce = false;
    mutable bool mStuck = false;
    mutable bool mReleased = false;
};

// The plane through the volume's centre, facing z, one voxel per pixel.
zopMath::RigidBodyTransformT<float> centrePlane(c3DImage const& volume)
{
    return {volume.getCenter(), {}};
}

TEST(SliceImageGeneratorTest, GeneratedImagesEqualDirectExtraction)
{
    struct sCase
    {
        bool label;
        uint8_t channels;
        int32_t component;
        bool interpolate;
    };
    for (sCase const c : {sCase{false, 4, kComponentUInt8, true}, sCase{true, 1, kComponentUInt16, false}})
    {
        std::shared_ptr<c3DImage> volume;
        if (c.label)
        {
            auto labels = std::make_shared<cUncompressedVolume>(
                cUncompressedVolume::kUnsigned16, Vector3u{30, 20, 10}, Vector3i{}, Vector3f{1, 1, 1});
            // Filled byte by byte, so a 16-bit label is made of two successive pattern bytes: the
            // first voxel gets the bytes 3 and 10.
            for (uint64_t v = 0; v < labels->getDataSize(); ++v)
                labels->getData()[v] = uint8_t(v * 7 + 3);
            volume = labels;
        }
        else
            volume = rgbVolume({30, 20, 10});
        cSliceImageGenerator generator(volume, 0, 0, 4, "Test");
        sEvents events(generator);
        cImage::Size const size{37, 23};
        generator.generate(size, c.channels, centrePlane(*volume), {40, 25}, c.interpolate, c.component);
        ASSERT_TRUE(events.waitFor(1));
        // The event is counted inside the handler, while the generation is still running; this
        // waits for its end before the copy is read without the lock.
        generator.waitForCompletion(-1);

        uint8_t const bpp = uint8_t(c.channels * (c.component == kComponentUInt16 ? 2 : 1));
        // The 40 x 25 slice is larger than the volume's 30 x 20 cross-section. Extraction leaves
        // outside pixels as they are, so the zeros here require the generator's image to be zero
        // there as well.
        std::vector<uint8_t> expected(size_t(size.x) * size.y * bpp, 0);
        // Slice extent divided by pixel count, 40 / 37 or about 1.08 voxels per pixel across. The
        // origin below lies half the extent, (20, 12.5), from the centre.
        Vector3f const xStep{40.0f / 37, 0, 0}, yStep{0, 25.0f / 23, 0};
        Vector3f const origin = volume->worldToVoxel(volume->getCenter() - Vector3f{20, 12.5f, 0});
        volume->extractSlice(expected.data(), bpp, origin, xStep, yStep, size.x, 0, size.y,
                             c.interpolate ? kTrilinear : kNearest, nullptr);
        cImage& image = *events.mCopy;
        ASSERT_EQ(image.getWidth(), size.x);
        size_t differences = 0;
        // Compared row by row, since an image row may take more bytes than its pixels need, while
        // the expected rows are packed. Each differing row counts once.
        for (uint32_t y = 0; y < size.y; ++y)
            differences += std::memcmp(image.getData() + size_t(y) * image.getRowBytes(),
                                       expected.data() + size_t(y) * size.x * bpp, size.x * bpp) != 0;
        EXPECT_EQ(differences, 0u) << int(c.channels);
    }
}

TEST(SliceImageGeneratorTest, LabelKindNeverInterpolatesAndFailuresPublishNothing)
{
    auto volume = rgbVolume({8, 8, 8});
    cSliceImageGenerator generator(volume, 0, 1, 2, {});
    sEvents events(generator);
    generator.generate({8, 8}, 3, centrePlane(*volume), {8, 8}, true, kComponentUInt8);
    ASSERT_TRUE(events.waitFor(1));
    EXPECT_FALSE(events.mInterpolated);
    generator.waitForCompletion(-1);

    generator.generate({8, 8}, 5, centrePlane(*volume), {8, 8}, false, kComponentUInt8);
    // The image counted earlier already meets the first bound, so this waits for the failure
    // alone. The refused channel count arrives as an event, not as an exception from generate.
    ASSERT_TRUE(events.waitFor(1, 1));
    EXPECT_EQ(events.mImages, 1);
    EXPECT_EQ(events.mFailure, "Number of channels must be between 1 and 4");
}

TEST(SliceImageGeneratorTest, CancelAndDestroyDuringGenerationAreClean)
{
    auto volume = rgbVolume({64, 64, 64});
    for (int round = 0; round < 3; ++round)
    {
        auto generator = std::make_unique<cSliceImageGenerator>(volume, 0, 0, 4, "Busy");
        sEvents events(*generator);
        generator->generate({256, 256}, 4, centrePlane(*volume), {64, 64}, true, kComponentUInt8);
        if (round == 0)
        {
            generator->cancelGeneration();
            EXPECT_FALSE(generator->isGenerating());
        }
        // Destroyed here while the recorder still exists. At the end of the scope the recorder,
        // declared later, would go first and the handlers could be called on a dead object.
        generator.reset();
    }
    // A second request while the first runs leads to one image, for the second.
    cSliceImageGenerator generator(volume, 0, 0, 4, "Twice");
    sEvents events(generator);
    // 1.44 million pixels against 120 for the next request, so that this one is still busy when
    // the next arrives. The differing widths tell the images apart.
    generator.generate({1200, 1200}, 4, centrePlane(*volume), {64, 64}, true, kComponentUInt8);
    generator.generate({10, 12}, 4, centrePlane(*volume), {64, 64}, false, kComponentUInt8);
    ASSERT_TRUE(events.waitFor(1));
    generator.waitForCompletion(-1);
    EXPECT_EQ(events.mImages, 1);
    EXPECT_EQ(events.mCopy->getWidth(), 10u);
}

// Generations are jobs of the shared pool, named after the generator while they run.
TEST(SliceImageGeneratorTest, GenerationsRunOnTheSharedPool)
{
    auto volume = rgbVolume({16, 16, 16});
    cSliceImageGenerator generator(volume, 0, 0, 2, "Pooled");
    std::atomic<bool> onPool{false};
    std::string threadName;
    generator.getImageEvent().connect(
        this,
        [&](cSliceImageGenerator*, cImage const&, zopMath::TransformT<float> const&, bool)
        {
            onPool = zopCore::cThreadPool::isPoolThread();
            threadName = platform::foundation::currentThreadName();
        });
    generator.generate({16, 16}, 3, centrePlane(*volume), {16, 16}, false, kComponentUInt8);
    // threadName is a plain string written by the pool thread, so it must not be read before the
    // generation has completed.
    ASSERT_TRUE(generator.waitForCompletion(-1));
    EXPECT_TRUE(onPool);
    EXPECT_EQ(threadName, "Pooled");
    // The handler refers to local variables that are destroyed before the generator, so it is
    // taken off first.
    generator.getImageEvent().disconnect(this);
}

// A run that ignores the stop request holds a cancellation only for its bound;
// it then finishes on its own with what it uses, and its image is never published.
TEST(SliceImageGeneratorTest, CancelWaitsBoundedAndDropsTheAbandonedRun)
{
    auto stuck = std::make_shared<cStuckVolume>();
    std::weak_ptr<cStuckVolume> const watched = stuck;
    cSliceImageGenerator generator(stuck, 0, 0, 1, "Stuck");
    sEvents events(generator);
    generator.generate({8, 8}, 3, centrePlane(*stuck), {8, 8}, false, kComponentUInt8);
    stuck->waitUntilStuck();
    // The extraction is blocked at this point and release is called further down on this same
    // thread, so a cancellation that waited for the run's end would never return.
    generator.cancelGeneration();
    EXPECT_FALSE(generator.isGenerating());

    auto volume = rgbVolume({8, 8, 8});
    // Replaces the generator's own reference to the stuck volume; otherwise the weak pointer could
    // not expire at the end.
    generator.setVolume(volume, 1);
    generator.generate({8, 10}, 3, centrePlane(*volume), {8, 8}, false, kComponentUInt8);
    ASSERT_TRUE(events.waitFor(1));
    ASSERT_TRUE(generator.waitForCompletion(-1));

    // Only the abandoned run still holds the stuck volume: once it is gone, the
    // run has ended and its report was dropped.
    stuck->release();
    stuck.reset();
    EXPECT_TRUE(waitFor([&] { return watched.expired(); }));
    EXPECT_EQ(events.mImages, 1);
    EXPECT_EQ(events.mCopy->getHeight(), 10u);
}

} // namespace

// An oblique plane that leaves the volume on many rows, cut by four threads
// taking blocks of rows in turn: the bytes of one extraction over the whole slice.
TEST(SliceImageGeneratorTest, RowBlocksOnFourThreadsEqualOneExtraction)
{
    auto volume = rgbVolume({40, 30, 20});
    uint32_t const width = 57, height = 61;
    Vector3f const origin{-12, -9, 2}, xStep{0.9f, 0.3f, 0.2f}, yStep{-0.2f, 0.8f, 0.15f};
    for (int mode : {kTrilinear, kNearest})
    {
        // Both buffers start with the same marker byte 7, so pixels that lie outside the volume
        // must be left alone in both.
        std::vector<uint8_t> expected(size_t(width) * height * 4, 7), shared(expected);
        volume->extractSlice(expected.data(), 4, origin, xStep, yStep, width, 0, height, mode, nullptr);
        // The threads draw their rows from this one counter, so it starts at 0 and is made anew
        // for each mode.
        std::atomic<uint32_t> nextRow{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&]
                {
                    volume->extractSliceBlocks(shared.data(), 4, origin, xStep, yStep, width, height, mode,
                                               nullptr, nextRow);
                });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(shared, expected) << mode;
        size_t untouched = 0;
        // Looks at the fourth byte of each pixel: it still holds 7 where nothing was written. Of
        // the 3477 pixels more than 347 and fewer than 3129 must be untouched, which proves that
        // the plane lies partly inside and partly outside.
        for (size_t k = 3; k < expected.size(); k += 4)
            untouched += expected[k] == 7;
        EXPECT_GT(untouched, size_t(width) * height / 10) << "the plane leaves the volume";
        EXPECT_LT(untouched, size_t(width) * height * 9 / 10);
    }
}
