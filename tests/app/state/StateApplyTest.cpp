/*
 * Captures a fake application into a cState, changes the application, applies the state and looks
 * at what came back. The application consists of the fake views, the property store, the pin
 * manager and the dataset; the state classes find them through cStateViews::set, global properties
 * and mServices, so SetUp must install them before a test captures or applies anything. One number
 * is spread over all of them by arrange, so a later 7 or 3 tells whether a value came from the
 * record or from the change made after it. The helper apply returns the answer that applyState
 * gave to its callback.
 */
#include "JsonText.h"
#include "StateFixture.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cState.h"
#include "app/state/cStateRecords.h"
#include "app/state/cStateViews.h"
#include "io/cPath.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quoravex;
using namespace zopVolumeApp;

namespace
{

// Views that keep what they are given, with the three section planes.
class cFakeViews : public cStateViews
{
public:
    sStateCamera getCamera() const override { return mCamera; }
    void setCamera(sStateCamera const& camera) override { mCamera = camera; }
    zopMath::Vector3<float> getCenterOfRotation() const override { return mCentre; }
    void setCenterOfRotation(zopMath::Vector3<float> const& centre) override { mCentre = centre; }
    float getSkinOpacity() const override { return mOpacity; }
    void setSkinOpacity(float opacity) override { mOpacity = opacity; }
    // An axis that was never set reads as 0, and the lookup adds no entry to the map.
    float getCrossSectionScale(int axis) const override { return mScales.count(axis) ? mScales.at(axis) : 0; }
    void setCrossSectionScale(int axis, float scale) override { mScales[axis] = scale; }
    sStateCamera getProsectionCamera() const override { return mProsectionCamera; }
    void setProsectionCamera(sStateCamera const& camera) override { mProsectionCamera = camera; }
    void resetProsectionView() override { ++mProsectionResets; }
    std::vector<std::shared_ptr<cPlane>> getPlanes() const override { return mPlanes; }

    sStateCamera mCamera;
    zopMath::Vector3<float> mCentre;
    float mOpacity = 0;
    std::map<int, float> mScales;
    sStateCamera mProsectionCamera;
    int mProsectionResets = 0;
    // Each plane sits at the index passed first to its constructor, so mPlanes[1] is plane 1
    // throughout the tests.
    std::vector<std::shared_ptr<cPlane>> mPlanes{
        std::make_shared<cPlane>(0, zopMath::Color4<float>(1, 0, 0, 1), "S", zopCore::cString()),
        std::make_shared<cPlane>(1, zopMath::Color4<float>(0, 1, 0, 1), "C", zopCore::cString()),
        std::make_shared<cPlane>(2, zopMath::Color4<float>(0, 0, 1, 1), "T", zopCore::cString())};
};

// A current dataset, the dataset and pin managers and fake views.
class StateApplyTest : public StateFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, so the pin features and the term database are in place before
        // anything is registered here.
        StateFixture::SetUp();
        cStateViews::set(mViews);
        mPinManager->addPinSet(mUserPins, kPinSetTypeUser3D);
        mServices->mPinManager = mPinManager;
        mServices->mDatasetManager = mDatasets;
        mServices.setCurrentDataset(mDataset);
    }
    void TearDown() override
    {
        // The property store is reached through static calls and does not belong to the test
        // object, so what arrange wrote would otherwise still be set for the next test.
        for (auto id : {QRXProperty::kModelTransform, QRXProperty::kSliceWidth})
            QRXPropertyStore::removeProperty(id);
        // Unregisters the fake views, so that a later test does not capture from or apply to them.
        cStateViews::set(nullptr);
        StateFixture::TearDown();
    }

    // Sets every captured value of the fake application.
    void arrange(float value)
    {
        // The numbers all follow from value: arrange(7) gives a camera x of 7, an opacity of 0.7,
        // scales of 7, 14 and 21 and a slice width of 700, none of which arrange(3) produces.
        mViews->mCamera = {{value, 0, 0}, {0, value, 0}, {0, 0, 1}, {value, value}};
        mViews->mCentre = {value, value, value};
        mViews->mOpacity = value / 10;
        mViews->mScales = {{0, value}, {1, 2 * value}, {2, 3 * value}};
        // Plane 1 alone gets a draw and a clip state; these are the same for any value, unlike the
        // numbers around them.
        mViews->mPlanes[1]->setDrawState(kPlaneSliceImage);
        mViews->mPlanes[1]->setClipState(kPlaneClipBack);
        QRXPropertyStore::setProperty(QRXProperty::kModelTransform,
                                      zopMath::RigidBodyTransformT<float>({value, 1, 2}, {0, 0, 0, 1}));
        QRXPropertyStore::setProperty(QRXProperty::kSliceWidth, value * 100);
        // The value becomes a 16-bit structure id, so arrange needs a whole number from 0 to 65535
        // for the pin to show it exactly.
        auto pin = std::make_shared<cPin>(kPinSetTypeUser3D, static_cast<uint16_t>(value), nullptr);
        pin->setVisible(true);
        // Emptying the set first leaves exactly one pin after each call, so the pin at index 0 is
        // the one from the latest arrange.
        mUserPins->removeAllPins();
        mUserPins->addPin(pin);
    }

    StateApplyResult apply(cState const& state, int options)
    {
        // The callback writes to these locals by reference, so it has to run before applyState
        // returns. The count catches a callback that never came, which would leave the starting
        // value looking like a real answer, and one that came twice.
        StateApplyResult result = DatasetNotFound;
        int calls = 0;
        state.applyState(
            [&](StateApplyResult answer)
            {
                result = answer;
                ++calls;
            },
            options, false);
        EXPECT_EQ(1, calls);
        return result;
    }

    std::shared_ptr<cFakeViews> mViews = std::make_shared<cFakeViews>();
    std::shared_ptr<cDatasetManager> mDatasets = std::make_shared<cDatasetManager>();
    std::shared_ptr<cPinManager> mPinManager = std::make_shared<cPinManager>();
    std::shared_ptr<cPinSet> mUserPins =
        std::make_shared<cPinSet>("User", kPinSetTypeUser3D, nullptr, nullptr);
    // The records test expects this identifier in the references of states made for the dataset.
    std::shared_ptr<cQuoravexDataset> mDataset = std::make_shared<cQuoravexDataset>(
        json11::Json::object{{"identifier", "qrm-test"}, {"datasetVersion", "1.0"}},
        zopIO::cPath("/nonexistent"));
};

// The record goes through JSON before it is applied, so a part lost in writing or reading fails
// here just like one lost in capturing or applying.
TEST_F(StateApplyTest, CaptureWriteReadAndApplyRestoresTheApplication)
{
    arrange(7);
    auto captured = std::make_shared<cState>();
    int changes = 0;
    // The masks of successive events are combined, and the check below looks at bit 16 alone, so
    // further bits do no harm.
    captured->mChangeEvent.connect(&changes, [&](int mask) { changes |= mask; });
    captured->saveState();
    EXPECT_EQ(kStateReady, captured->getStatus());
    EXPECT_EQ(16, changes & 16); // 128 too when the clock moved since the record was made
    EXPECT_EQ(nullptr, captured->getProsectionState());

    auto restored = std::make_shared<cState>(captured->outputJSON(OutputAll));
    arrange(3);
    // Both arrange calls set the same draw state, so it has to be changed by hand for its return
    // to prove anything.
    mViews->mPlanes[1]->setDrawState(kPlaneNotDrawn);
    EXPECT_EQ(Applied, apply(*restored, ApplyAllButSwitch));
    EXPECT_EQ(7, mViews->mCamera.mPosition.x);
    EXPECT_EQ(7, mViews->mCentre.z);
    // 7 / 10 has no exact binary form, so this check allows for rounding, while the whole numbers
    // are compared exactly.
    EXPECT_FLOAT_EQ(0.7f, mViews->mOpacity);
    EXPECT_EQ(21, mViews->mScales[2]);
    EXPECT_EQ(kPlaneSliceImage, mViews->mPlanes[1]->getDrawState());
    EXPECT_EQ(kPlaneClipBack, mViews->mPlanes[1]->getClipState());
    EXPECT_EQ(7,
              QRXPropertyStore::getProperty<zopMath::RigidBodyTransformT<float>>(QRXProperty::kModelTransform)
                  .getTranslation()
                  .x);
    EXPECT_EQ(700, QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth));
    ASSERT_EQ(1u, mUserPins->getPins().size());
    EXPECT_EQ(7, mUserPins->getPins()[0]->getStructureId());
}

TEST_F(StateApplyTest, OptionsSelectTheParts)
{
    arrange(7);
    auto captured = std::make_shared<cState>();
    captured->saveState();
    // Takes out the planes that saveState captured, so that ApplyPlanes meets a state without that
    // part.
    captured->setPlanesState(nullptr);

    arrange(3);
    EXPECT_EQ(Applied, apply(*captured, Apply3D | ApplyPlanes));
    EXPECT_EQ(7, mViews->mCamera.mPosition.x);
    // 300 is 3 * 100 from the second arrange: the record holds 700, but the cross-section was not
    // among the options. The pin below stays at 3 for the same reason.
    EXPECT_EQ(300, QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth));
    EXPECT_EQ(3, mUserPins->getPins()[0]->getStructureId());
    // No planes part: every plane hidden, unclipped, its view reset.
    EXPECT_EQ(kPlaneNotDrawn, mViews->mPlanes[1]->getDrawState());
    EXPECT_EQ(kPlaneNoClip, mViews->mPlanes[1]->getClipState());
    EXPECT_EQ(0, mViews->mScales[2]);

    // With the features off, ApplyUserPins leaves the pin at 3 although the record holds one for
    // structure 7. ApplyProsection still acts without a prosection in the record: it resets that
    // view once.
    QRXPropertyStore::setProperty(QRXProperty::kPinFeatures, false);
    EXPECT_EQ(Applied, apply(*captured, ApplyUserPins | ApplyProsection));
    EXPECT_EQ(3, mUserPins->getPins()[0]->getStructureId());
    EXPECT_EQ(1, mViews->mProsectionResets);
}

// A state that names only the camera (a share link, a built-in bookmark) has
// no cross-section part: the views keep their width instead of shrinking their
// slices to nothing, and the section stays where it is instead of jumping to
// the volume's corner, where the cross-section views show nothing.
TEST_F(StateApplyTest, AStateWithoutACrossSectionPartKeepsTheCrossSection)
{
    arrange(7);
    // The second text has an mpr part, but with no transform and a width of 0, and it must be
    // treated like the first, which has no such part.
    for (char const* text : {R"({"version": "3.0", "state": {"3D": {"skinOpacity": 0.5}}})",
                             R"({"version": "3.0", "state": {"mpr": {"viewWidthMM": 0}}})"})
    {
        cState cameraOnly(parseJson(text));
        // A missing part and a part without a transform are equally good here; what must not
        // happen is that reading makes up a transform.
        std::shared_ptr<cMPRState> const mpr = cameraOnly.getMPRState();
        ASSERT_FALSE(mpr && mpr->mTransform) << text;
        EXPECT_EQ(Applied, apply(cameraOnly, ApplyAllButSwitch)) << text;
        EXPECT_EQ(700, QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth)) << text;
        // {7, 1, 2} is the translation that arrange(7) stored, so the section has not moved.
        EXPECT_EQ(
            (zopMath::Vector3<float>{7, 1, 2}),
            QRXPropertyStore::getProperty<zopMath::RigidBodyTransformT<float>>(QRXProperty::kModelTransform)
                .getTranslation())
            << text;
        // Written again, it still names no transform.
        std::shared_ptr<cMPRState> const again = cState(cameraOnly.outputJSON(OutputAll)).getMPRState();
        EXPECT_FALSE(again && again->mTransform) << text;
    }
}

// Goes through the three answers: an empty record is NotApplied and leaves the camera at 3, and an
// unknown dataset gives DatasetNotFound with SwitchDataset but Applied without it.
TEST_F(StateApplyTest, OnlyReadyStatesOfKnownDatasetsApply)
{
    auto empty = std::make_shared<cState>();
    arrange(3);
    EXPECT_EQ(NotApplied, apply(*empty, ApplyAllButSwitch));
    EXPECT_EQ(3, mViews->mCamera.mPosition.x);

    auto elsewhere = std::make_shared<cState>(
        parseJson(R"({"version": "3.0", "state": {"dataset": {"identifier": "unknown", "version": "1"}}})"));
    EXPECT_EQ(DatasetNotFound, apply(*elsewhere, ApplyAllButSwitch | SwitchDataset));

    // Without the switch the state lands on the current dataset.
    EXPECT_EQ(Applied, apply(*elsewhere, ApplyAllButSwitch));
    int applied = 0;
    // Connected after two earlier applications of the same state, so the count covers the last
    // call alone.
    elsewhere->mAppliedEvent.connect(&applied, [&] { ++applied; });
    elsewhere->applyState([](StateApplyResult) {}, false, false);
    EXPECT_EQ(1, applied);
}

TEST_F(StateApplyTest, DatasetsKeepStatesAsRecords)
{
    cStateRecords records;
    arrange(7);
    auto left = std::dynamic_pointer_cast<cStateRecord>(records.capture());
    ASSERT_TRUE(left);
    arrange(3);
    bool done = false;
    // done is a local variable read right after the call, so the record must report its end before
    // apply returns.
    left->apply(false, [&] { done = true; });
    EXPECT_TRUE(done);
    // Applied this way, the record brings back the cross-section but not the camera: the width is
    // 700 from the capture, while the camera keeps the 3 from the second arrange.
    EXPECT_EQ(3, mViews->mCamera.mPosition.x);
    EXPECT_EQ(700, QRXPropertyStore::getProperty<float>(QRXProperty::kSliceWidth));

    auto initial = createInitialState(*mDataset, false);
    EXPECT_EQ(kStateReady, initial->getStatus());
    EXPECT_EQ("qrm-test", initial->getDatasetReference().getIdentifier());
    ASSERT_TRUE(initial->getAnatomyState());

    // The JSON names no dataset, so the identifier found below can only come from the dataset
    // passed to fromJSON.
    auto configured = std::dynamic_pointer_cast<cStateRecord>(
        records.fromJSON(parseJson(R"({"version": "3.0", "name": "Default"})"), *mDataset));
    EXPECT_EQ("Default", configured->getState()->getName());
    EXPECT_EQ("qrm-test", configured->getState()->getDatasetReference().getIdentifier());
}

// The fake views could still supply a camera, but without a current dataset saveState leaves the
// state empty and makes no 3D part.
TEST_F(StateApplyTest, NothingIsCapturedWithoutADataset)
{
    mServices.setCurrentDataset(nullptr);
    cState state;
    state.saveState();
    EXPECT_EQ(kStateEmpty, state.getStatus());
    EXPECT_EQ(nullptr, state.get3DState());
}

} // namespace
