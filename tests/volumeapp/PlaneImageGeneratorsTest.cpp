/*
 * Checks how slice images for planes are sized, requested, generated on threads and taken over by
 * the planes. Tests add planes through addPlane, which creates one generator set each, then move
 * them with updatePlaneTransforms to request images and call updatePlaneImages once per frame to
 * take what arrived. Delayed follow-ups run on the main loop, whose clock moves only when advance
 * is called, so their timing is under the test's control. The threads themselves run in real time
 * and have to be waited for.
 */
#include "WaitFor.h"
#include "graphics/cTexture.h"
#include "imaging/cImage.h"
#include "imaging/cUncompressedVolume.h"
#include "platform/foundation/MainLoop.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cPlaneImageGenerators.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace zopVolumeApp;
using platform::foundation::MainLoop;
using zopMath::Vector3;
using namespace std::chrono_literals;

namespace
{

// Returns the empty string when nothing was thrown; exceptions of other types pass through and
// fail the test.
std::string messageOf(std::function<void()> const& f)
{
    try
    {
        f();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        return e.getMessage().toStdString();
    }
    return "";
}

// The voxels are one unit wide and the volume starts at the origin, so sizes in voxels can be read
// as distances: {40, 30, 20} has its centre at (20, 15, 10).
std::shared_ptr<zopImaging::cUncompressedVolume> makeVolume(uint32_t type, Vector3<uint32_t> size)
{
    return std::make_shared<zopImaging::cUncompressedVolume>(type, size, zopMath::Vector3<int>{},
                                                             Vector3<float>{1, 1, 1});
}

// A dataset with one colour volume, planes, a main loop on a clock only the
// test moves, and a record of the generations started.
struct PlaneImageFixture : ::testing::Test
{
    PlaneImageFixture() { MainLoop::main().setClock(mClock); }
    ~PlaneImageFixture() override
    {
        // The sets go first, so that no generator can post more work. The loop is then drained
        // while the manual clock is still in place, and only after that is the clock given back.
        mSets.clear();
        MainLoop::main().runUntilIdle();
        MainLoop::main().setClock(nullptr);
    }

    void attach(std::shared_ptr<zopImaging::c3DImage> volume)
    {
        mDataset->addColorVolume(std::move(volume), "Colour", {}, 0, {1, 1, 1});
    }
    std::shared_ptr<cPlane> addPlane(uint32_t axis, PlaneDrawState state)
    {
        auto plane =
            std::make_shared<cPlane>(axis, zopMath::Color4<float>(1, 1, 1, 1), "T", zopCore::cString());
        // Starts with an empty image so that there is an object to watch: settle sees the first
        // result as a change of its width from 0.
        plane->getColorImageTexture()->setImage(std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{0, 0}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
        plane->setDrawState(state);
        mPlanes.push_back(plane);
        EXPECT_TRUE(mSets.create(plane.get(), *mDataset));
        // The new set is the last one. The listener is attached after create, so mStarts counts
        // only generations started from here on.
        mSets.getGenerator(mSets.count() - 1)
            .getStartedEvent()
            .connect(this, [this](zopImaging::cSliceImageGenerator*, zopMath::TransformT<float> const&, bool)
                     { ++mStarts; });
        return plane;
    }
    void place(float z)
    {
        // The two results are required by the call but not looked at here. The point lies in the
        // middle of the 40 x 30 volume, so only the depth varies.
        bool moved = false, outOfPlace = false;
        mSets.updatePlaneTransforms(mPlanes, *mDataset, {{20, 15, z}, {}}, moved, outOfPlace);
    }
    void waitForImage(size_t index)
    {
        // The generator thread may wait long for a core under load.
        ASSERT_TRUE(waitFor([&] { return mSets.getState(index) == 1; })) << mSets.getState(index);
        // State 1 says that an image is there, but the generator may still be finishing, so this
        // waits for it without a time limit.
        mSets.getGenerator(index).waitForCompletion(-1);
    }
    // Frames until the plane's image has the width: each takes what arrived
    // and lets the follow-up delay pass.
    void settle(size_t index, uint32_t width)
    {
        // Fetched once and watched through the loop, which works because new pixels are put into
        // this same image object.
        auto const image = mPlanes[index]->getColorImageTexture()->getImage();
        for (int frame = 0; frame < 20 && image->getWidth() != width; ++frame)
        {
            // Also ends when the generator is idle, since a frame may have no image coming until
            // the follow-up has been started by advance.
            waitFor([&] { return mSets.getState(index) == 1 || !mSets.getGenerator(index).isGenerating(); });
            mSets.getGenerator(index).waitForCompletion(-1);
            mSets.updatePlaneImages(mPlanes, *mDataset);
            advance(150ms);
        }
        ASSERT_EQ(image->getWidth(), width);
    }
    void advance(std::chrono::milliseconds step)
    {
        // The clock moves first, so that the loop finds the timers that have become due and runs
        // them on the test's thread.
        mClock->advance(step);
        MainLoop::main().runUntilIdle();
    }

    std::shared_ptr<platform::foundation::ManualClock> mClock =
        std::make_shared<platform::foundation::ManualClock>();
    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
    std::vector<std::shared_ptr<cPlane>> mPlanes;
    // Atomic because these counters may be raised on a generator's thread while the test reads
    // them.
    std::atomic<int> mReadyCalls{0};
    std::atomic<int> mStarts{0};
    // Declared last and so destroyed first: its callback uses mReadyCalls, which must outlive it.
    cPlaneImageGenerators mSets{[this] { ++mReadyCalls; }};
};

} // namespace

TEST(SliceTransform, SizedByTheCutOfTheVolumeBox)
{
    auto const volume = makeVolume(zopImaging::cUncompressedVolume::kRGB, {40, 30, 20});
    struct sCase
    {
        Vector3<float> origin;
        Vector3<float> normal;
        float width, height;
    };
    // The cut spans the two box sides at right angles to the normal: along z it is 40 x 30, along
    // x 30 x 20, along y 40 x 20. Which side becomes x or y is left open, so only the larger and
    // the smaller are compared.
    for (sCase const& c : {sCase{{20, 15, 10}, {0, 0, 1}, 30, 40}, sCase{{20, 15, 10}, {1, 0, 0}, 30, 20},
                           sCase{{5, 15, 10}, {0, 1, 0}, 20, 40}})
    {
        zopMath::TransformT<float> const slice = computeSliceTransform(c.origin, c.normal, *volume);
        Vector3<float> const size = slice.getScaleFactor();
        EXPECT_NEAR(std::max(size.x, size.y), std::max(c.width, c.height), 1e-3);
        EXPECT_NEAR(std::min(size.x, size.y), std::min(c.width, c.height), 1e-3);
        EXPECT_NEAR((slice.getRotation().rotateVector({0, 0, 1}) - c.normal).length(), 0, 1e-5);
        // The rectangle is centred on the box's cut, not on the origin.
        Vector3<float> const boxCentre{20, 15, 10};
        // Moves the box centre along the normal into the plane. In the third case the origin (5,
        // 15, 10) has the centre's y, so the distance is 0 and the cut's centre stays (20, 15,
        // 10), not x = 5.
        Vector3<float> const cutCentre = boxCentre + c.normal * (c.origin - boxCentre).dot(c.normal);
        EXPECT_NEAR((slice.getTranslation() - cutCentre).length(), 0, 1e-3);
    }

    // A plane that misses the box: 1 x 1, half a unit along both in-plane axes.
    zopMath::TransformT<float> const outside = computeSliceTransform({0, 0, 500}, {0, 0, 1}, *volume);
    EXPECT_EQ(outside.getScaleFactor(), (Vector3<float>{1, 1, 1}));
    Vector3<float> const x = outside.getRotation().rotateVector({1, 0, 0});
    Vector3<float> const y = outside.getRotation().rotateVector({0, 1, 0});
    EXPECT_NEAR((outside.getTranslation() - (Vector3<float>{0, 0, 500} + (x + y) * 0.5f)).length(), 0, 1e-5);
}

TEST_F(PlaneImageFixture, RefusesAMissingColourVolumeAndBadIndices)
{
    auto plane = std::make_shared<cPlane>(2, zopMath::Color4<float>(1, 1, 1, 1), "T", zopCore::cString());
    EXPECT_FALSE(mSets.create(plane.get(), *mDataset)) << "no colour volume 0";
    attach(makeVolume(zopImaging::cUncompressedVolume::kRGB, {8, 8, 8}));
    // Only index 0 exists, so 1 is already out of range. create reports refusals by its result and
    // adds no set, whereas remove throws on a bad index.
    EXPECT_FALSE(mSets.create(plane.get(), *mDataset, 1)) << "an index out of range gives no generator";
    EXPECT_FALSE(mSets.create(nullptr, *mDataset));
    EXPECT_EQ(mSets.count(), 0u);
    EXPECT_EQ(messageOf([&] { mSets.remove(0); }), "Index outside of array bounds");

    EXPECT_TRUE(mSets.create(plane.get(), *mDataset));
    EXPECT_EQ(mSets.getGenerator(0).getName().toStdString(), "3D-T");
    EXPECT_EQ(mSets.getConversionImage(), nullptr) << "a colour volume is taken as it is";
}

TEST_F(PlaneImageFixture, PlanesAreSizedAndOnlyRealMovesRequestImages)
{
    attach(makeVolume(zopImaging::cUncompressedVolume::kRGB, {40, 30, 20}));
    auto shown = addPlane(2, kPlaneSliceImage);
    auto translucent = addPlane(2, kPlaneTranslucent);
    place(10);
    // A reference, so the checks further down see each later request without fetching it again.
    auto const& request = mSets.getGenerator(0).getRequestTransform();
    EXPECT_NEAR(request.getTranslation().z, 10, 1e-4);
    EXPECT_NEAR(translucent->getTransform().getTranslation().z, 10, 1e-4)
        << "a plane without image moves at once";
    EXPECT_NE(shown->getTransform().getTranslation().z, 10) << "a shown image keeps its place until taken";

    // The finished image has one pixel per voxel along the cut, 40 x 30.
    settle(0, 40);
    EXPECT_NEAR(shown->getTransform().getTranslation().z, 10, 1e-4)
        << "the plane goes where its image was made";
    EXPECT_EQ(shown->getColorImageTexture()->getImage()->getHeight(), 30u);

    mSets.getGenerator(0).cancelGeneration();
    // The distance is measured from the last request, not from the last call. After 10.4 is
    // ignored the request stays at 10, so 10.6 counts as a move of 0.6 although it is only 0.2
    // further on.
    place(10.4f);
    EXPECT_NEAR(request.getTranslation().z, 10, 1e-4) << "0.4 units: no new image";
    place(10.6f);
    EXPECT_NEAR(request.getTranslation().z, 10.6f, 1e-4) << "0.6 units: a new image";
}

TEST_F(PlaneImageFixture, OneFollowUpPerImageTaken)
{
    attach(makeVolume(zopImaging::cUncompressedVolume::kRGB, {40, 30, 20}));
    addPlane(2, kPlaneSliceImage);
    place(10);
    waitForImage(0);
    EXPECT_GE(mReadyCalls.load(), 1);
    // Read after the first image is complete, so the comparison below counts only the follow-up.
    int const starts = mStarts.load();

    mSets.updatePlaneImages(mPlanes, *mDataset);
    EXPECT_EQ(mSets.getState(0), 3) << "the image was taken and a follow-up asked for";
    // These calls come before the clock has moved, while the follow-up is still pending, and must
    // not ask for another. The 200 ms then let it start once.
    mSets.updatePlaneImages(mPlanes, *mDataset);
    mSets.updatePlaneImages(mPlanes, *mDataset);
    advance(200ms);
    EXPECT_EQ(mStarts.load(), starts + 1) << "one refinement, not one per frame";

    waitForImage(0);
    mSets.updatePlaneImages(mPlanes, *mDataset);
    // The refined image is taken like the first one and again leaves a follow-up asked for.
    EXPECT_EQ(mSets.getState(0), 3);
}

TEST_F(PlaneImageFixture, GreySlicesGoThroughTheWindow)
{
    auto volume = makeVolume(zopImaging::cUncompressedVolume::kSigned16, {16, 16, 4});
    for (uint32_t z = 0; z < 4; ++z)
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
            {
                // Bands along x: 900 for 0 to 4, 1000 for 5 to 9 and 1100 for 10 to 15. The window
                // of width 200 around 1000 runs from 900 to 1100, so they map to 0, 127 (127.5
                // cut) and 255.
                int16_t const value = int16_t(x < 5 ? 900 : x < 10 ? 1000 : 1100);
                volume->setVoxel(x, y, z, &value);
            }
    attach(volume);
    mDataset->getWindowLevel().setValue(1000);
    mDataset->getWindowWidth().setValue(200);
    auto plane = addPlane(2, kPlaneSliceImage);
    // Grey values need a conversion to colour, so an image for it exists here, unlike for the
    // colour volume.
    ASSERT_NE(mSets.getConversionImage(), nullptr);
    bool moved = false, outOfPlace = false;
    mSets.updatePlaneTransforms(mPlanes, *mDataset, {{8, 8, 2}, {}}, moved, outOfPlace);
    settle(0, 16);

    auto const image = plane->getColorImageTexture()->getImage();
    ASSERT_EQ(image->getColorSpace(), zopImaging::kColorSpaceRGBA);
    std::vector<int> greys;
    for (uint32_t x = 0; x < image->getWidth(); ++x)
    {
        int const grey = image->getData()[size_t(x) * 4];
        // Equal neighbours are merged, so each band leaves one entry however many pixels it
        // covers.
        if (greys.empty() || greys.back() != grey)
            greys.push_back(grey);
    }
    // Along one row the three values give their three greys (either direction).
    if (!greys.empty() && greys.front() == 255)
        std::reverse(greys.begin(), greys.end());
    EXPECT_EQ(greys, (std::vector<int>{0, 127, 255}));
    EXPECT_EQ(image->getData()[3], 255);
}

TEST_F(PlaneImageFixture, RemovingSetsWhileTheirThreadsDeliverFindsNoSet)
{
    attach(makeVolume(zopImaging::cUncompressedVolume::kRGB, {40, 30, 20}));
    for (int i = 0; i < 4; ++i)
        addPlane(2, kPlaneSliceImage);
    for (int round = 0; round < 5; ++round)
    {
        place(float(5 + round));
        // Removed right after place has asked for images and without waiting, so a thread may
        // still be about to deliver. A late delivery must find its set gone and do nothing.
        mSets.remove(0);
        mSets.remove(mSets.count() - 1);
        EXPECT_EQ(mSets.count(), 2u);
        // Brings the count back to four for the next round. From then on the sets no longer follow
        // the order of mPlanes, and one plane can have two sets.
        ASSERT_TRUE(mSets.create(mPlanes[0].get(), *mDataset));
        ASSERT_TRUE(mSets.create(mPlanes[1].get(), *mDataset));
    }
    mSets.clear();
    EXPECT_EQ(mSets.count(), 0u);
}
