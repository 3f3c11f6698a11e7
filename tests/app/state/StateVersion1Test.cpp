/*
 * Covers the reading of version 1.0 documents into current state records. The first tests call the
 * conversion functions for the camera and the cross-section directly and compare them with worked
 * numbers. The later ones pass whole JSON documents through cState, including damaged and extreme
 * ones, and check the status, the converted parts and the written result. Once converted, a record
 * has to write a document that reads back to itself.
 */
#include "JsonText.h"
#include "StateFixture.h"

#include "app/state/LegacyState.h"
#include "app/state/cState.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quoravex;

namespace
{

class StateVersion1Test : public StateFixture
{
};

// One row of the camera table: the old document's values and the camera expected from them. The
// window size, scale and opacity are the same for all rows and are given in the loop.
struct sCameraCase
{
    char const* mDataset;
    int mAngle;
    zopMath::Point2<int> mLocation;
    zopMath::Vector3<float> mPosition;
    // Expected both as the camera's target and as its centre of rotation.
    zopMath::Vector3<float> mTarget;
};

// Compares each axis by itself, with room for float rounding and for the shortened decimals in the
// table.
void expectNear(zopMath::Vector3<float> const& expected, zopMath::Vector3<float> const& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 0.02f);
    EXPECT_NEAR(expected.y, actual.y, 0.02f);
    EXPECT_NEAR(expected.z, actual.z, 0.02f);
}

TEST_F(StateVersion1Test, CameraConversionUsesTheSceneConstants)
{
    // The second row turns the first by 90 degrees about the target. The camera's offset from it,
    // (-20.8, 2436.32), becomes (-2436.32, -20.8), which gives x = 281.44 - 2436.32 = -2154.88 and
    // y = 163.68 - 20.8 = 142.88. A location of 10 moves camera and target together, mostly along
    // x or along z. The unknown name has no scene of its own: camera and target coincide, and the
    // angle has no effect.
    sCameraCase const cases[] = {
        {"QRM-2", 0, {0, 0}, {260.64f, 2600.0f, 625.0f}, {281.44f, 163.68f, 938.0f}},
        {"qrm", 90, {0, 0}, {-2154.88f, 142.88f, 625.0f}, {281.44f, 163.68f, 938.0f}},
        {"qrf", 0, {0, 0}, {532.16f, 296.64f, 1471.68f}, {266.08f, 148.32f, 735.84f}},
        {"qrf", 180, {0, 0}, {0.0f, 1776.88f, 1471.68f}, {266.08f, 148.32f, 735.84f}},
        {"qrm", 0, {10, 0}, {270.64f, 2600.085f, 625.0f}, {291.44f, 163.765f, 938.0f}},
        {"qrm", 0, {0, 10}, {260.64f, 2600.0f, 635.0f}, {281.44f, 163.68f, 948.0f}},
        {"other", 45, {3, 4}, {0, 0, 4}, {0, 0, 4}},
    };
    for (sCameraCase const& c : cases)
    {
        SCOPED_TRACE(std::string(c.mDataset) + " " + std::to_string(c.mAngle));
        c3DState camera = legacyCamera(c.mDataset, c.mAngle, c.mLocation, {800, 600}, 2.0f, 0.25f);
        expectNear(c.mPosition, camera.mCamera.mPosition);
        expectNear(c.mTarget, camera.mCamera.mTarget);
        expectNear(c.mTarget, camera.mCenterOfRotation);
        // The window is divided by the scale: 800 / 2 = 400 and 600 / 2 = 300.
        EXPECT_EQ(400, camera.mCamera.mViewPlaneDimensions.x);
        EXPECT_EQ(300, camera.mCamera.mViewPlaneDimensions.y);
        EXPECT_EQ(0.25f, camera.mSkinOpacity);
    }
    // A missing or broken scale never divides into infinities.
    for (float scale : {0.0f, -2.0f, NAN})
        EXPECT_EQ(800, legacyCamera("qrm", 0, {0, 0}, {800, 600}, scale, 1).mCamera.mViewPlaneDimensions.x);
}

TEST_F(StateVersion1Test, CrossSectionConversionFollowsTheVolume)
{
    zopMath::cBoundingBox<float> bounds({0, 0, 0}, {500, 300, 1800});
    // The numbers work out as follows: the width is 800 / 2 * 0.5 = 200, x is 250 + 4 * 0.5 = 252,
    // y is 150 - 2 * 0.25 = 149.5 and z is 10 * 2 = 20. The location's y is subtracted, and the
    // centre's z of 900 does not enter the result.
    cMPRState narrow = legacyMPRState(10, {4, 2}, 800, 2.0f, {0.5f, 0.25f, 2.0f}, {250, 150, 900}, bounds);
    EXPECT_EQ(200, narrow.mViewWidth);
    EXPECT_EQ((zopMath::Vector3<float>{252, 149.5f, 20}), narrow.mTransform->getTranslation());
    // The width never exceeds the volume, and a broken scale never divides by 0.
    EXPECT_EQ(500, legacyMPRState(0, {0, 0}, 8000, 0.0f, {1, 1, 1}, {0, 0, 0}, bounds).mViewWidth);
}

TEST_F(StateVersion1Test, OldStatesReadIntoTheCurrentFormat)
{
    cState state(parseJson(R"({"version": "1.0", "id": "ABC", "name": "Old", "identifier": "IGNORED",
        "state": {"dataset": {"identifier": "qrm-body", "version": "1"},
                  "anatomy": {"visible": {"left": [1]}},
                  "dissection": {"angle": 90, "view": {"scale": 0, "location": {"x": 0, "y": 0},
                                                       "component size": {"width": 800, "height": 600},
                                                       "opacity": 0.5}},
                  "planes": [{"type": "axial", "state": "clip"}], "view": "3d"}})"));
    EXPECT_EQ(kStateReady, state.getStatus());
    EXPECT_EQ("3.0", state.getVersion().toString());
    EXPECT_EQ("Old", state.getName());
    // The new record has an identifier of its own; neither "id" nor "identifier" of the old
    // document is taken over.
    EXPECT_EQ(36, state.getIdentifier().length());
    // The old id lives on as the name of the thumbnail file.
    EXPECT_EQ("ABC.png", state.getThumbnailURI().toString());
    EXPECT_EQ("qrm-body", state.getDatasetReference().getIdentifier());
    // The same position as the 90 degree row of the camera table, so "qrm-body" is matched to the
    // scene of "qrm".
    expectNear({-2154.88f, 142.88f, 625.0f}, state.get3DState()->mCamera.mPosition);
    // The document's scale is 0, so the width of 800 stays undivided.
    EXPECT_EQ(800, state.get3DState()->mCamera.mViewPlaneDimensions.x);
    EXPECT_TRUE(state.getPlanesState()->mPlanes.empty());
    EXPECT_EQ(nullptr, state.getMPRState()); // no dataset manager knows the dataset
    EXPECT_EQ(5, state.getViewState()->getViewKind());
    EXPECT_EQ("3.0", state.outputJSON(0)["version"].string_value());

    // This id would give "../x.png", a path outside the folder of the thumbnails, so no thumbnail
    // is set.
    cState unsafeId(parseJson(R"({"version": "1.0", "id": "../x"})"));
    EXPECT_TRUE(unsafeId.getThumbnailURI().isEmpty());
}

// Saved once, an old state is in the current format: reading and saving that
// again writes the same document, so a bookmark does not change each time it
// is stored.
TEST_F(StateVersion1Test, ASavedOldStateSavesTheSameAgain)
{
    // In turn: a complete document, huge numbers, wrong types throughout, a scale near zero, a
    // state that is not an object, and no state. In the fourth, 1e9 / 1e-40 would be 1e49, past
    // the largest float of about 3.4e38, and JSON has no way to write infinity.
    char const* const documents[] = {
        R"({"version": "1.0", "id": "ABC", "name": "Old", "description": "Heart",
            "state": {"dataset": {"identifier": "qrm-body", "version": "1"},
                      "anatomy": {"visible": {"left": [1]}},
                      "dissection": {"angle": 90, "view": {"scale": 2, "location": {"x": 3, "y": 4},
                                                           "component size": {"width": 800, "height": 600},
                                                           "opacity": 0.5}},
                      "volume": {"offset z": 10, "view": {"scale": 1, "location": {"x": 1, "y": 2},
                                                          "component size": {"width": 400, "height": 300}}},
                      "view": "3d"}})",
        R"({"version": "1.0", "id": "1e9", "state": {"dataset": {"identifier": "qrf", "version": "1e9"},
            "dissection": {"angle": 1e9, "view": {"scale": 1e9, "location": {"x": 1e9, "y": -1e9},
                                                  "component size": {"width": 1e9, "height": 1e9},
                                                  "opacity": 1e9}},
            "volume": {"offset z": 1e9}}})",
        R"({"version": "1.0", "id": [1], "name": 7, "description": null,
            "state": {"dataset": "qrm", "anatomy": [], "dissection": {"angle": "x", "view": {"scale": -1,
                      "location": 5, "component size": {"width": 0, "height": -3}, "opacity": -2}},
                      "planes": {"axial": 1}, "volume": [], "view": 4, "views": [{"name": "3d"}]}})",
        R"({"version": "1.0", "state": {"dataset": {"identifier": "qrm"}, "dissection": {"view": {"scale": 1e-40,
            "component size": {"width": 1e9, "height": 1e9}}}, "anatomy": {"visible": "all"}}})",
        R"({"version": "1.0", "state": []})",
        R"({"version": "1.0"})",
    };
    for (char const* document : documents)
    {
        SCOPED_TRACE(document);
        cState first(parseJson(document));
        // Damaged parts do not make a document unusable; the record still becomes ready.
        ASSERT_EQ(kStateReady, first.getStatus());
        // The first written result is the reference. Converting the old document a second time
        // would not do, as a conversion gives the record a new identifier.
        json11::Json const saved = first.outputJSON(OutputAll);
        EXPECT_EQ(saved.dump(), cState(saved).outputJSON(OutputAll).dump());
    }
    // The cross-section part, which needs a known dataset's volume, likewise.
    zopMath::cBoundingBox<float> const bounds({0, 0, 0}, {1e9f, 1e9f, 1e9f});
    cState withSection(parseJson(R"({"version": "1.0"})"));
    // Extreme on purpose: 1e9 / 1e-9 is 1e18, far beyond a 32-bit integer until the volume's width
    // limits it.
    withSection.setMPRState(std::make_shared<cMPRState>(legacyMPRState(
        1000000000, {-1000000000, 1000000000}, 1000000000, 1e-9f, {3, 0.5f, 7}, {1, 2, 3}, bounds)));
    json11::Json const saved = withSection.outputJSON(OutputAll);
    EXPECT_EQ(saved.dump(), cState(saved).outputJSON(OutputAll).dump());
}

TEST_F(StateVersion1Test, AFailedSectionMakesTheRecordUnusable)
{
    // Takes away a service the conversion depends on, so it fails although the document itself is
    // sound.
    mServices->mMorphidex.reset();
    std::string text = R"({"name":"Old","version":"1.0"})";
    cState state(parseJson(text));
    EXPECT_EQ(kStateUnusable, state.getStatus());
    EXPECT_EQ(kStateDetailVersion1Section, state.getStatusDetail());
    EXPECT_EQ("Old", state.getName());
    // The record writes the document as it was read, still at version 1.0, so saving it after a
    // failed conversion loses nothing. The text goes through the parser first because dump()
    // settles spacing and key order.
    EXPECT_EQ(parseJson(text).dump(), state.outputJSON(OutputAll).dump());
}

} // namespace
