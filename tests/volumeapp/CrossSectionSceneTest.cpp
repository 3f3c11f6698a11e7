/*
 * Checks a cross-section scene on a small artificial dataset: its image generators, the conversion
 * of grey slices, the mapping from pointer to section, hits on the axis lines, and drags, rotation
 * and zoom. The dataset holds the section transform, view width and grey window, which the scene
 * reads and changes. The fixture collects the scene's view and action events for comparison.
 * showDataset() binds the dataset before giving the viewport size, because a size set without a
 * dataset is not kept.
 */
#include "TestApplication.h"
#include "WaitFor.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cSliceVisualization.h"
#include "graphics/cTextRegion.h"
#include "graphics/cTexture.h"
#include "imaging/WindowLevel.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cImage.h"
#include "imaging/cUncompressedVolume.h"
#include "volumeapp/cCrossSectionPlaneHitValidator.h"
#include "volumeapp/cCrossSectionScene.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using zopImaging::cImage;
using zopImaging::cUncompressedVolume;
using zopMath::Vector2;
using zopMath::Vector3;
using namespace zopVolumeApp;

namespace
{

using Vec2 = cCrossSectionScene::Vec2;
using Color = cCrossSectionScene::Color;

// A dataset with one colour volume of 4 x 4 x 4 voxels of 100 world units
// (16-bit grey holding one value, or RGB) and a label volume of the same grid.
std::shared_ptr<cVolumeAppDataset> makeDataset(bool grey, int16_t value = 1100)
{
    auto dataset = std::make_shared<cVolumeAppDataset>();
    auto volume = std::make_shared<cUncompressedVolume>(
        grey ? cUncompressedVolume::kSigned16 : cUncompressedVolume::kRGB,
        zopMath::Vector3<uint32_t>{4, 4, 4}, zopMath::Vector3<int32_t>{0, 0, 0},
        Vector3<float>{100, 100, 100});
    if (grey)
    {
        // One value everywhere, so the expected pixel does not depend on where the slice samples
        // the volume.
        for (uint32_t z = 0; z < 4; ++z)
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 4; ++x)
                    volume->setVoxel(x, y, z, &value);
        volume->assignEmptyValue();
    }
    dataset->addColorVolume(volume, "colour", {}, 0, {1, 1, 1});
    dataset->setMaskVolume(std::make_shared<cUncompressedVolume>(
        cUncompressedVolume::kUnsigned16, zopMath::Vector3<uint32_t>{4, 4, 4},
        zopMath::Vector3<int32_t>{0, 0, 0}, Vector3<float>{100, 100, 100}));
    // Starts the section at the volume's centre without rotation, so every axis cuts through
    // voxels.
    dataset->setCrossSectionTransform({volume->getCenter(), {}});
    return dataset;
}

// The generators publish on their own threads; a ready image whose thread
// still runs counts as busy.
bool waitForImage(zopImaging::cCoordinatedSliceImageGenerator& generator)
{
    return waitFor([&] { return generator.isImageReady(); }) && generator.waitForCompletion(-1);
}

class CrossSectionScene : public testing::Test
{
protected:
    CrossSectionScene()
    {
        mScene->mViewChangedEvent.connect(this,
                                          [this](float angle, Vec2 offset, float, Vec2) {
                                              mViewChanges.push_back({angle, offset});
                                          });
        mScene->mActionStateEvent.connect(this, [this](CrossSectionActionState state)
                                          { mActionStates.push_back(state); });
    }

    // View width 200 world units over 800 x 600 points.
    void showDataset(std::shared_ptr<cVolumeAppDataset> dataset)
    {
        mDataset = std::move(dataset);
        // 200 units over 800 points give 0.25 world units per point, the scale behind the numbers
        // in the pointer and drag tests.
        mDataset->setViewWidth(200);
        mScene->setDataset(mDataset);
        mScene->setViewportSize(800, 600, 1);
    }

    // The slice workers' redraw requests reach the main loop, as in the program.
    cTestApplication mApplication;
    // Declared after the application, so the fixture releases the scene while the application
    // still exists.
    std::shared_ptr<cCrossSectionScene> mScene = std::make_shared<cCrossSectionScene>(0, 0, "");
    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::vector<std::pair<float, Vec2>> mViewChanges;
    std::vector<CrossSectionActionState> mActionStates;
};

} // namespace

TEST(WindowLevel, GreyValuesThroughTheWindowAndTheEmptyValueTransparent)
{
    // Level 1000 and width 200 span 900 to 1100: 900 gives 0, 1000 gives 127 (127.5 cut down),
    // 1100 gives 255 and 1101 is held at 255. The last value, -7, is passed as the empty value and
    // becomes fully transparent.
    int16_t const values[] = {900, 1000, 1100, 1101, -7};
    // The component type is unsigned, but setPixel() gets the address of a signed value. The
    // stored bits of -7 must be read as signed again to match the empty value.
    cImage source({5, 1}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
    for (unsigned x = 0; x < 5; ++x)
        source.setPixel(x, 0, &values[x]);
    // Deliberately the wrong size: the conversion has to resize the target to the source's 5
    // pixels.
    cImage target({1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    zopImaging::applyWindowLevel(source, target, 1000, 200, -7);
    ASSERT_EQ(target.getWidth(), 5u);
    uint8_t const expected[5][4] = {
        {0, 0, 0, 255}, {127, 127, 127, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}};
    for (unsigned x = 0; x < 5; ++x)
    {
        uint8_t pixel[4] = {};
        target.getPixel(x, 0, pixel);
        EXPECT_EQ(std::memcmp(pixel, expected[x], 4), 0) << "value " << values[x];
    }
}

TEST_F(CrossSectionScene, NodeTreeAndSliceIdentity)
{
    EXPECT_EQ(mScene->getRootNode()->getName().toStdString(), "Root");
    ASSERT_EQ(mScene->getRootNode()->getNodes().count(), 3u);
    EXPECT_EQ(mScene->getRootNode()->getNodes()[1]->getName().toStdString(), "Pins");
    EXPECT_EQ(mScene->getRootNode()->getNodes()[2]->getName().toStdString(), "Axes");
    auto const slice = mScene->getSliceVisualization()->getNode(0);
    EXPECT_EQ(slice->getName().toStdString(), "sagittal-color");
    EXPECT_EQ(slice->getHitObject(), 0);
    // Picks on the slice go through the scene's own validator, which turns them into label hits.
    EXPECT_EQ(slice->getHitTester().get(), mScene->getHitValidator().get());
    // Before a dataset is bound, the colour texture already holds an image one pixel wide.
    EXPECT_EQ(mScene->getSliceVisualization()->getColorImageTexture()->getImage()->getWidth(), 1u);
    EXPECT_EQ(mScene->getAxis(), 0);
}

TEST_F(CrossSectionScene, BindingADatasetMakesGeneratorsOnceAndKeepsThemDisabled)
{
    showDataset(makeDataset(false));
    // Kept to compare addresses: binding the same dataset again must leave this very generator in
    // place.
    auto* const color = mScene->getColorGenerator();
    ASSERT_NE(color, nullptr);
    ASSERT_NE(mScene->getMaskGenerator(), nullptr);
    EXPECT_EQ(color->getName().toStdString(), "Color-sagittal");
    EXPECT_EQ(mScene->getMaskGenerator()->getName().toStdString(), "Mask-sagittal");
    EXPECT_FALSE(mScene->hasGreyImage());
    EXPECT_FALSE(mScene->areGeneratorsEnabled());

    mScene->setDataset(mDataset);
    EXPECT_EQ(mScene->getColorGenerator(), color) << "the same dataset rebuilds nothing";
}

TEST_F(CrossSectionScene, EnabledGeneratorsSurviveAPassageWithoutDataset)
{
    showDataset(makeDataset(false));
    mScene->setGeneratorsEnabled(true);
    mScene->setDataset(nullptr);
    EXPECT_EQ(mScene->getColorGenerator(), nullptr);
    // Losing the dataset removes the generators, but the scene remembers that they were on and
    // switches on the new ones made for the next dataset.
    EXPECT_TRUE(mScene->isReenablingGenerators());

    mScene->setDataset(makeDataset(false));
    EXPECT_TRUE(mScene->areGeneratorsEnabled());
    EXPECT_TRUE(mScene->getMaskGenerator()->isEnabled());
    EXPECT_FALSE(mScene->isReenablingGenerators());
}

TEST_F(CrossSectionScene, WithoutViewportWidthANewDatasetLeavesTheGeneratorsDisabled)
{
    // No viewport size is set in this test, so the width is still 0.
    mScene->setDataset(makeDataset(false));
    mScene->setGeneratorsEnabled(true);
    mScene->setDataset(nullptr);
    ASSERT_TRUE(mScene->isReenablingGenerators());

    mScene->setDataset(makeDataset(false));
    EXPECT_FALSE(mScene->areGeneratorsEnabled());
    // The wish to switch the generators on again is used up here, not kept until a width arrives.
    EXPECT_FALSE(mScene->isReenablingGenerators());
}

TEST_F(CrossSectionScene, ColourVolumeIndexPastTheDatasetIsRefused)
{
    // The dataset has a single colour volume, so index 5 does not exist. The scene then makes no
    // generator at all, not even the one for labels.
    auto scene = std::make_shared<cCrossSectionScene>(1, 5, "");
    scene->setDataset(makeDataset(false));
    EXPECT_EQ(scene->getColorGenerator(), nullptr);
    EXPECT_EQ(scene->getMaskGenerator(), nullptr);
    // Enabling and rendering must both get by without generators.
    scene->setGeneratorsEnabled(true);
    scene->prepareForRender();

    showDataset(makeDataset(false));
    // A refused index leaves the old one in force.
    mScene->setColorVolumeIndex(3);
    EXPECT_EQ(mScene->getColorVolumeIndex(), 0u);
}

TEST_F(CrossSectionScene, SliceImagesCoverTheViewDiagonalInDevicePixels)
{
    mDataset = makeDataset(false);
    mDataset->setViewWidth(300);
    mScene->setViewportSize(800, 600, 2);
    EXPECT_EQ(mScene->getViewportSize().first, 0u) << "no dataset: the size is not kept";

    mScene->setDataset(mDataset);
    // Given again because the first call, made without a dataset, was dropped.
    mScene->setViewportSize(800, 600, 2);
    // The diagonal of 800 x 600 points is 1000, times 2 device pixels per point. A square of that
    // side covers the view at any rotation.
    EXPECT_EQ(mScene->getSliceImageSize(), (std::pair<uint32_t, uint32_t>{2000, 2000}));
    EXPECT_FLOAT_EQ(mScene->getWorldUnitsPerPoint(), 300.0f / 800);
    EXPECT_FLOAT_EQ(mScene->getWorldUnitsPerPixel(), 300.0f / 1600);
    EXPECT_EQ(mScene->getSectionTransform().getScaleFactor(), (Vector3<float>{300, 300, 1}));
}

TEST_F(CrossSectionScene, GreySliceShownThroughTheDatasetWindow)
{
    // 1100 is the upper edge of the window set below, 900 to 1100, so the slice starts out white.
    mDataset = makeDataset(true, 1100);
    mDataset->getWindowLevel().setValue(1000);
    mDataset->getWindowWidth().setValue(200);
    mScene->setDataset(mDataset);
    mScene->setViewportSize(8, 6, 1);
    ASSERT_TRUE(mScene->hasGreyImage());
    mScene->setGeneratorsEnabled(true);
    // Both images must have arrived before prepareForRender(), after which the texture's image
    // shows the converted slice.
    ASSERT_TRUE(waitForImage(*mScene->getColorGenerator()));
    ASSERT_TRUE(waitForImage(*mScene->getMaskGenerator()));
    mScene->prepareForRender();

    std::shared_ptr<cImage> const image = mScene->getSliceVisualization()->getColorImageTexture()->getImage();
    // The diagonal of 8 x 6 points at one pixel per point.
    ASSERT_EQ(image->getWidth(), 10u);
    uint8_t pixel[4] = {};
    image->getPixel(5, 5, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[3], 255);

    // A new window converts the same slice again.
    mScene->adjustWindow(100, 0);
    // Level 1100 puts the voxel value in the middle of the window, hence 127. The pointer fetched
    // earlier is read again, so the conversion has to write into the same image.
    image->getPixel(5, 5, pixel);
    EXPECT_EQ(pixel[0], 127);
}

TEST_F(CrossSectionScene, AdjustWindowClampsLevelAndWidth)
{
    showDataset(makeDataset(true));
    mDataset->getWindowLevel().setValue(0);
    mDataset->getWindowWidth().setValue(300);
    // Level and width are held to limits: 40000 stops at 32767, the largest 16-bit signed value.
    // Below, 300 - 500 would be negative and becomes 1, so the window keeps a width, and 32767 -
    // 70000 stops at -32768.
    mScene->adjustWindow(40000, 0);
    EXPECT_EQ(mDataset->getWindowLevel().getValue(), 32767);
    mScene->adjustWindow(0, -500);
    EXPECT_EQ(mDataset->getWindowWidth().getValue(), 1);
    mScene->adjustWindow(-70000, 0);
    EXPECT_EQ(mDataset->getWindowLevel().getValue(), -32768);

    // Without a grey image the window stays.
    auto colour = std::make_shared<cCrossSectionScene>(2, 0, "");
    auto rgb = makeDataset(false);
    rgb->getWindowLevel().setValue(5);
    colour->setDataset(rgb);
    colour->adjustWindow(10, 10);
    EXPECT_EQ(rgb->getWindowLevel().getValue(), 5);
}

TEST_F(CrossSectionScene, ViewOffsetWithinToleranceChangesNothing)
{
    showDataset(makeDataset(false));
    // The tolerance of 0.01 applies to x and y separately: this offset is about 0.014 long and
    // still changes nothing, whereas 0.011 along x alone counts.
    mScene->setViewRotationAndOffset({0.01f, 0.01f}, 0);
    EXPECT_TRUE(mViewChanges.empty());
    EXPECT_EQ(mScene->getViewOffset(), (Vec2{0, 0}));

    mScene->setViewRotationAndOffset({0.011f, 0}, 0);
    ASSERT_EQ(mViewChanges.size(), 1u);
    EXPECT_EQ(mViewChanges[0].second, (Vec2{0.011f, 0}));

    // Same offset as before, so the second event comes from the angle, which has no tolerance of
    // this kind.
    mScene->setViewRotationAndOffset({0.011f, 0}, 0.5f);
    EXPECT_EQ(mViewChanges.size(), 2u) << "any angle change counts";
    mScene->resetView();
    EXPECT_EQ(mScene->getViewRotation(), 0.0f);
}

TEST_F(CrossSectionScene, ViewToSectionFollowsOffsetAndRotation)
{
    showDataset(makeDataset(false));
    // 0.25 world units per point; pointer y grows downwards, section y upwards.
    EXPECT_EQ(mScene->viewToSection({400, 300}), (Vec2{0, 0}));
    // 40 points right of the centre and 20 above it, at 0.25 units per point.
    EXPECT_EQ(mScene->viewToSection({440, 280}), (Vec2{10, 5}));
    mScene->setViewRotationAndOffset({1, 2}, 0);
    // The view offset is subtracted: 10 - 1 and 5 - 2.
    EXPECT_EQ(mScene->viewToSection({440, 280}), (Vec2{9, 3}));
    mScene->setViewRotationAndOffset({0, 0}, 3.14159265f / 2);
    // With the view turned a quarter, 10 units to the right in the view are 10 units down in the
    // section. The comparison allows a small error because the float angle is not exactly a right
    // one.
    Vec2 const turned = mScene->viewToSection({440, 300});
    EXPECT_NEAR(turned.x, 0, 1e-4);
    EXPECT_NEAR(turned.y, -10, 1e-4);
}

TEST_F(CrossSectionScene, SliceNumberOnlyForAnAxisAlignedSection)
{
    auto scene = std::make_shared<cCrossSectionScene>(2, 0, "");
    cUncompressedVolume volume(cUncompressedVolume::kUnsigned16, {40, 40, 40}, {0, 0, 0}, {2, 2, 2});
    cCrossSectionScene::RigidTransform section{{10, 20, 30}, {}};
    // Axis 2 looks at z alone: 30 units at 2 units per voxel is slice 15.
    EXPECT_EQ(scene->getSliceNumber(volume, section, {2, 2, 2}), 15);
    section.setTranslation({10, 20, -30});
    // z = -30 lies before the first slice, and the number is held at 0.
    EXPECT_EQ(scene->getSliceNumber(volume, section, {2, 2, 2}), 0);

    section.setRotation(zopMath::QuaternionT<float>::fromAxisAngle({1, 0, 0}, 0.1f));
    // A tilted section cuts through many slices, so there is no single number and the result is
    // -1.
    EXPECT_EQ(scene->getSliceNumber(volume, section, {2, 2, 2}), -1);
}

TEST_F(CrossSectionScene, AxesHitTestBesideTheLinesAwayFromTheCrossing)
{
    showDataset(makeDataset(false));
    struct sCase
    {
        Vec2 mPoint;
        bool mHit;
        uint32_t mLine;
    };
    // The crossing point is the view's centre (400, 300).
    for (sCase const& c :
         {sCase{{403, 240}, true, 1}, sCase{{403, 260}, false, 2}, sCase{{460, 303}, true, 0},
          sCase{{340, 297}, true, 0}, sCase{{410, 240}, false, 2}})
    {
        // Starts one past the two lines, 0 and 1; after a miss it still has to be 2.
        uint32_t line = 2;
        int32_t part = kDragNone;
        EXPECT_EQ(mScene->hitTestAxes(c.mPoint, line, part), c.mHit) << c.mPoint.x << ", " << c.mPoint.y;
        EXPECT_EQ(line, c.mLine);
        EXPECT_EQ(part, c.mHit ? kDragLine : kDragNone);
    }
    mScene->setAxesVisible(false);
    EXPECT_FALSE(mScene->isOverAxis({403, 240}));
}

TEST_F(CrossSectionScene, HandlesSitAtTheViewEdges)
{
    showDataset(makeDataset(false));
    // Line 0's handles: 30 points long, at both ends of the visible width.
    uint32_t line = 2;
    int32_t part = kDragNone;
    EXPECT_TRUE(mScene->hitTestAxes({5, 300}, line, part));
    EXPECT_EQ(line, 0u);
    EXPECT_EQ(part, kDragHandle);
    EXPECT_TRUE(mScene->hitTestAxes({400, 590}, line, part));
    EXPECT_EQ(line, 1u);
    EXPECT_EQ(part, kDragHandle);
}

TEST_F(CrossSectionScene, ActionStatesForFreeSpaceEdgeAndLines)
{
    showDataset(makeDataset(false));
    // With false the pointer merely moves, so a hover state is reported. With true a drag begins
    // as well.
    EXPECT_EQ(mScene->updateActionState({10, 200}, false), kDragEdge) << "|10 - 400| > 360";
    EXPECT_EQ(mScene->updateActionState({500, 200}, true), kDragFree);
    EXPECT_EQ(mScene->getDragMode(), kDragFree);
    EXPECT_EQ(mScene->getPointerPart(), kDragNone);
    EXPECT_EQ(mScene->updateActionState({403, 240}, true), kDragLine);
    EXPECT_EQ(mScene->getDragAxis(), 1u);
    EXPECT_EQ(mScene->getPointerLine(), 1u);
    EXPECT_EQ(mScene->getPointerPart(), kDragLine);
    EXPECT_TRUE(mScene->isLineUpright(1));
    EXPECT_FALSE(mScene->isLineUpright(0));
    // Three calls give five events: the hover gives one, and each of the two calls that begin a
    // drag reports first what the pointer is over and then the start.
    EXPECT_EQ(mActionStates,
              (std::vector<CrossSectionActionState>{kActionOverEdge, kActionFree, kActionFreeBegins,
                                                    kActionOverAxis, kActionAxisBegins}));

    mScene->resetActionState();
    EXPECT_EQ(mScene->getDragMode(), kDragNone);
    // Cleared after the reset, so the list holds only what the calls below report.
    mActionStates.clear();
    mScene->setHandlesEnabled(false);
    mScene->setLinesEnabled(false);
    EXPECT_FALSE(mScene->isOverAxis({403, 240}));
    EXPECT_EQ(mScene->updateActionState({403, 240}, false), kDragFree);
    EXPECT_EQ(mActionStates, (std::vector<CrossSectionActionState>{kActionFree}));

    mScene->setFreeActionEnabled(false);
    // With free drags off too, nothing is left to start. No event is sent either, so the list
    // stays at one entry.
    EXPECT_EQ(mScene->updateActionState({403, 240}, true), kDragNone);
    EXPECT_EQ(mActionStates.size(), 1u);
}

TEST_F(CrossSectionScene, SmallRotationsAccumulateUntilTheyCount)
{
    showDataset(makeDataset(false));
    auto const before = mDataset->getCrossSectionTransform().getRotation();
    // Too small to be applied, but kept: the second call brings the sum to 0.0006, and the whole
    // sum is applied, not just the latest part.
    mScene->manipulate({0, 0}, 0.0003f, 1, false);
    EXPECT_EQ(mDataset->getCrossSectionTransform().getRotation(), before);
    mScene->manipulate({0, 0}, 0.0003f, 1, false);
    Vector3<float> axis;
    float angle = 0;
    mDataset->getCrossSectionTransform().getRotation().toAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 0.0006f, 1e-5f);
    // The sign is ignored because the same turn can be written about x or about -x.
    EXPECT_NEAR(std::fabs(axis.x), 1, 1e-4f) << "about the sagittal normal";
}

TEST_F(CrossSectionScene, ZoomKeepsTheViewWidthBetween20And1000)
{
    showDataset(makeDataset(false));
    mDataset->setViewWidth(30);
    // The zoom factor divides the width: 30 / 2 = 15 is raised to 20, 500 / 0.01 = 50000 is cut to
    // 1000, and 1000 / 1.25 = 800 is within the limits.
    mScene->manipulate({0, 0}, 0, 2, false);
    EXPECT_EQ(mDataset->getViewWidth(), 20);
    mDataset->setViewWidth(500);
    mScene->manipulate({0, 0}, 0, 0.01f, false);
    EXPECT_EQ(mDataset->getViewWidth(), 1000);
    mScene->manipulate({0, 0}, 0, 1.25f, false);
    EXPECT_EQ(mDataset->getViewWidth(), 800);
    EXPECT_FLOAT_EQ(mScene->getWorldUnitsPerPoint(), 1.0f) << "the layout follows the view width";
}

TEST_F(CrossSectionScene, DragsMoveTheSectionOrTheLine)
{
    showDataset(makeDataset(false));
    auto const start = mDataset->getCrossSectionTransform().getTranslation();
    // Free drag: 40 points right moves the section 10 world units against the pointer.
    mScene->manipulate({40, 0}, 0, 1, false);
    Vector3<float> const moved = mDataset->getCrossSectionTransform().getTranslation() - start;
    // 40 points are 10 units. The motion is given in section axes and has to be turned into world
    // axes before comparing.
    Vector3<float> const expected = mScene->getSectionRotation().rotateVector({-10, 0, 0});
    EXPECT_NEAR((moved - expected).length(), 0, 1e-3f);

    // Dragging the vertical line takes only the motion across it: the view
    // offset and the section move with the pointer, back to where they began.
    mScene->updateActionState({403, 240}, true);
    mScene->manipulate({40, 7}, 0, 1, false);
    // The 7 points along the line are ignored, and 40 points across it give an offset of 10. The
    // section moves by +10 as well, which cancels the -10 of the free drag above.
    EXPECT_EQ(mScene->getViewOffset(), (Vec2{10, 0}));
    ASSERT_EQ(mViewChanges.size(), 1u);
    EXPECT_NEAR((mDataset->getCrossSectionTransform().getTranslation() - start).length(), 0, 1e-3f);

    // A slice step goes back along the sagittal normal.
    mScene->moveSlice(2, true);
    EXPECT_NEAR(
        (mDataset->getCrossSectionTransform().getTranslation() - start - Vector3<float>{-2, 0, 0}).length(),
        0, 1e-3f);
}

TEST_F(CrossSectionScene, SagittalLineColoursByState)
{
    auto const& line0 = *mScene->getAxisMaterial(0);
    // At rest the line's blue of 0.7 is dimmed by another 0.7; in the handle state it shows the
    // full 0.7 and is almost opaque.
    EXPECT_EQ(line0.getDiffuseColor(), (Color{0, 0, 0.7f * 0.7f}));
    EXPECT_FLOAT_EQ(line0.getTransparency(), 0.7f);
    mScene->setAxisState(0, kDragHandle);
    EXPECT_EQ(line0.getDiffuseColor(), (Color{0, 0, 0.7f}));
    EXPECT_FLOAT_EQ(line0.getTransparency(), 0.01f);
    EXPECT_EQ(mScene->getAxisMaterial(1)->getDiffuseColor(), (Color{0, 0.7f * 0.7f, 0}));
    EXPECT_EQ(mScene->getFrameMaterial()->getDiffuseColor(), (Color{1, 0, 0}));

    // Maps a background colour to a brightness and a transparency for the lines. Black has no
    // entry, so the handle look from above stays.
    mScene->setAxisColorTable({{Color{1, 1, 1}, {0.5f, 0.2f}}});
    mScene->applyBackgroundColor({0, 0, 0});
    EXPECT_EQ(line0.getDiffuseColor(), (Color{0, 0, 0.7f})) << "a colour not in the table changes nothing";
    mScene->applyBackgroundColor({1, 1, 1});
    // White selects 0.5 and 0.2: the blue becomes 0.5 * 0.5 and the transparency 0.2, in place of
    // the handle look.
    EXPECT_EQ(line0.getDiffuseColor(), (Color{0, 0, 0.25f}));
    EXPECT_FLOAT_EQ(line0.getTransparency(), 0.2f);
}

TEST_F(CrossSectionScene, TextRegionsRequestRedraws)
{
    int redraws = 0;
    mScene->getPinsChangedEvent().connect(this, [&redraws](bool) { ++redraws; });
    // A null region is ignored and not listed.
    mScene->addTextRegion(nullptr);
    EXPECT_TRUE(mScene->getTextRegions().empty());

    auto region = std::make_shared<zopGraphics::cTextRegion>();
    mScene->addTextRegion(region);
    ASSERT_EQ(mScene->getTextRegions().size(), 1u);
    region->mChangedEvent.fire();
    // Exactly one redraw also shows that adding the region did not request one by itself.
    EXPECT_EQ(redraws, 1);
    mScene->removeTextRegion(region);
    // The test still owns the region and can fire its event, but removal must have cut the scene's
    // connection, so the count stays at 1.
    region->mChangedEvent.fire();
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(mScene->getTextRegions().empty());
}
