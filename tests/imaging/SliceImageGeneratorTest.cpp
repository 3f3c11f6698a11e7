#include "imaging/cSliceImageGenerator.h"
#include "imaging/cUncompressedVolume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

using namespace zopImaging;

namespace
{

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
    explicit sEvents(cSliceImageGenerator& generator)
    {
        generator.getImageEvent().connect(this,
                                          [this](cSliceImageGenerator*, cImage const& image,
                                                 zopMath::TransformT<float> const&, bool interpolated)
                                          {
                                              std::lock_guard lock(mMutex);
                                              ++mImages;
                                              mInterpolated = interpolated;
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

// The plane through the volume's centre, facing z, one voxel per pixel.
zopMath::RigidBodyTransformT<float> centrePlane(c3DImage const& volume)
{
    return {volume.getCenter(), {}};
}

TEST(SliceImageGeneratorTest, BandsSplitRowsWithTheRestInTheLast)
{
    EXPECT_EQ(cSliceImageGenerator::bandRows(10, 4), (std::vector<uint32_t>{2, 2, 2, 4}));
    EXPECT_EQ(cSliceImageGenerator::bandRows(3, 1), (std::vector<uint32_t>{3}));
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
        generator.waitForCompletion(-1);

        uint8_t const bpp = uint8_t(c.channels * (c.component == kComponentUInt16 ? 2 : 1));
        std::vector<uint8_t> expected(size_t(size.x) * size.y * bpp, 0);
        Vector3f const xStep{40.0f / 37, 0, 0}, yStep{0, 25.0f / 23, 0};
        Vector3f const origin = volume->worldToVoxel(volume->getCenter() - Vector3f{20, 12.5f, 0});
        volume->extractSlice(expected.data(), bpp, origin, xStep, yStep, size.x, 0, size.y,
                             c.interpolate ? kTrilinear : kNearest, nullptr);
        cImage& image = *events.mCopy;
        ASSERT_EQ(image.getWidth(), size.x);
        size_t differences = 0;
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
        generator.reset();
    }
    // A second request while the first runs leads to one image, for the second.
    cSliceImageGenerator generator(volume, 0, 0, 4, "Twice");
    sEvents events(generator);
    generator.generate({1200, 1200}, 4, centrePlane(*volume), {64, 64}, true, kComponentUInt8);
    generator.generate({10, 12}, 4, centrePlane(*volume), {64, 64}, false, kComponentUInt8);
    ASSERT_TRUE(events.waitFor(1));
    generator.waitForCompletion(-1);
    EXPECT_EQ(events.mImages, 1);
    EXPECT_EQ(events.mCopy->getWidth(), 10u);
}

} // namespace
