/*
 * Checks how a plane's draw state drives the display modes of its two faces, one coloured and one
 * showing the slice image, and how opacity, image outline and clipping depend on that state. A
 * shared fixture builds a fresh plane for each test and logs its draw and clip events as (new,
 * old) pairs. The tests step the plane through its states, read back the display modes or the
 * material, and compare the logs with what is expected, so an event that fires twice or not at all
 * fails too.
 */
#include "graphics/AppearanceNodes.h"
#include "graphics/cNode.h"
#include "volumeapp/cPlane.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using zopGraphics::cSliceVisualization;
using namespace zopVolumeApp;

namespace
{

// The cast is unchecked, so kFirstMaterial must name a cMaterial node. The value is the complement
// of opacity: an opacity of 0.75 shows up here as a transparency of 0.25 once it is applied.
float colorFaceTransparency(cPlane const& plane)
{
    return std::static_pointer_cast<zopGraphics::cMaterial>(
               plane.getNode(cSliceVisualization::kFirstMaterial))
        ->getTransparency();
}

struct PlaneFixture : ::testing::Test
{
    cPlane mPlane{2, zopMath::Color4<float>(0.2f, 0.4f, 0.6f, 0.25f), zopCore::cString("Transverse plane"),
                  zopCore::cString()};
    std::vector<std::tuple<int, int>> mDrawEvents;
    std::vector<std::tuple<int, int>> mClipEvents;

    PlaneFixture()
    {
        mPlane.mDrawStateEvent.addListener([this](cPlane&, PlaneDrawState now, PlaneDrawState old)
                                           { mDrawEvents.emplace_back(now, old); });
        mPlane.mClipStateEvent.addListener([this](cPlane&, PlaneClipState now, PlaneClipState old)
                                           { mClipEvents.emplace_back(now, old); });
    }
};

} // namespace

TEST_F(PlaneFixture, ConstructionNamesTheAxisAndHidesBothFaces)
{
    EXPECT_EQ(mPlane.getAxisName().toStdString(), "Axial");
    EXPECT_EQ(mPlane.getLabel().toStdString(), "Transverse plane");
    EXPECT_EQ(mPlane.getOpacity(), 0.25f);
    EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kColorRoot), cSliceVisualization::kHidden);
    EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kImageRoot), cSliceVisualization::kHidden);
    EXPECT_EQ(mPlane.getNode(0)->getName().toStdString(), "transverse-color");
    EXPECT_FALSE(mPlane.isDrawn());

    struct sCase
    {
        uint32_t mAxis;
        char const* mAxisName;
        char const* mFace;
        zopMath::Color4<float> mColor;
    };
    // Axis 5 lies outside the three named axes: its axis name falls back to "Axial" and its colour
    // to blue, while its face name gets no prefix and is just "-color".
    for (sCase const& c : {sCase{0, "Sagittal", "sagittal-color", zopMath::Color4<float>::kRed},
                           sCase{1, "Coronal", "coronal-color", zopMath::Color4<float>::kGreen},
                           sCase{5, "Axial", "-color", zopMath::Color4<float>::kBlue}})
    {
        cPlane plane(c.mAxis, zopMath::Color4<float>::kWhite, zopCore::cString(), zopCore::cString());
        EXPECT_EQ(plane.getAxisName().toStdString(), c.mAxisName);
        EXPECT_EQ(plane.getNode(0)->getName().toStdString(), c.mFace);
        EXPECT_EQ(cPlane::getAxisColor(c.mAxis).blue, c.mColor.blue);
        EXPECT_EQ(cPlane::getAxisColor(c.mAxis).red, c.mColor.red);
    }
}

TEST_F(PlaneFixture, DrawStatesSetTheFacesAndFireOnce)
{
    struct sCase
    {
        PlaneDrawState mState;
        int mColorFace;
        int mImageFace;
    };
    for (sCase const& c :
         {sCase{kPlaneOutline, cSliceVisualization::kOutline, cSliceVisualization::kHidden},
          sCase{kPlaneTranslucent, cSliceVisualization::kFilled, cSliceVisualization::kHidden},
          sCase{kPlaneSliceImage, cSliceVisualization::kHidden, cSliceVisualization::kImage},
          sCase{kPlaneNotDrawn, cSliceVisualization::kHidden, cSliceVisualization::kHidden}})
    {
        mPlane.setDrawState(c.mState);
        // The repeat must fire nothing, or the log below would hold more than its four entries.
        mPlane.setDrawState(c.mState);
        EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kColorRoot), c.mColorFace) << c.mState;
        EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kImageRoot), c.mImageFace) << c.mState;
    }
    EXPECT_EQ(mDrawEvents, (std::vector<std::tuple<int, int>>{{1, 0}, {2, 1}, {3, 2}, {0, 3}}));
}

TEST_F(PlaneFixture, OpacityReachesTheColourFaceOnlyWhenTranslucent)
{
    mPlane.setDrawState(kPlaneOutline);
    mPlane.setOpacity(0.75f);
    // While outlined, the plane keeps the new opacity but its colour face stays opaque; entering
    // the translucent state then applies it as 1 - 0.75 = 0.25.
    EXPECT_EQ(colorFaceTransparency(mPlane), 0.0f);
    mPlane.setDrawState(kPlaneTranslucent);
    EXPECT_FLOAT_EQ(colorFaceTransparency(mPlane), 0.25f);
    mPlane.setOpacity(0.5f);
    EXPECT_FLOAT_EQ(colorFaceTransparency(mPlane), 0.5f);

    mPlane.setImageOutline(true); // not in the image state: nothing
    EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kColorRoot), cSliceVisualization::kFilled);
    mPlane.setDrawState(kPlaneSliceImage);
    // Over the slice image the outline is drawn by the colour face, which this state otherwise
    // hides.
    mPlane.setImageOutline(true);
    EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kColorRoot), cSliceVisualization::kOutline);
    mPlane.setImageOutline(false);
    EXPECT_EQ(mPlane.getDisplayMode(cSliceVisualization::kColorRoot), cSliceVisualization::kHidden);
    // Three draw state changes, three events: opacity and image outline fire none.
    EXPECT_EQ(mDrawEvents.size(), 3u);
}

TEST_F(PlaneFixture, ClippingNeedsTheSliceImageAndOutlivesIt)
{
    for (PlaneDrawState state : {kPlaneNotDrawn, kPlaneOutline, kPlaneTranslucent})
    {
        mPlane.setDrawState(state);
        mPlane.setClipState(kPlaneClipFront);
        EXPECT_FALSE(mPlane.isClipping()) << state;
    }
    mPlane.setDrawState(kPlaneSliceImage);
    mPlane.setClipState(kPlaneClipFront);
    mPlane.setClipState(kPlaneClipBack);
    // Leaving the slice image keeps the clip state, and kPlaneNoClip is still accepted afterwards;
    // turning clipping on is what needs the image.
    mPlane.setDrawState(kPlaneOutline);
    EXPECT_EQ(mPlane.getClipState(), kPlaneClipBack);
    mPlane.setClipState(kPlaneNoClip);
    // The three refused requests left no entry, so the log starts with the first accepted one.
    EXPECT_EQ(mClipEvents, (std::vector<std::tuple<int, int>>{{1, 0}, {2, 1}, {0, 2}}));
}
