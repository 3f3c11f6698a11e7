/*
 * Drives cDatasetTransforms through its public calls and checks the transform it stores against
 * the events it fires. The fixture hands it eight disabled nodes and connects recorders to three
 * events, so a test makes a call and then reads the recorded lists, the stored transform or the
 * node. Several tests clear the lists after their setup, so that just the call under test is left
 * in them. The cross section cases cover tolerance, clamping and translation frames; the model
 * cases cover composing, resetting, indices out of range and reloading.
 */
#include "volumeapp/cDatasetTransforms.h"

#include "core/cMutex.h"
#include "graphics/TransformNodes.h"
#include "math/QuaternionT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using zopMath::QuaternionT;
using zopMath::Vector3;
using zopVolumeApp::cDatasetTransforms;
using RigidTransform = cDatasetTransforms::RigidTransform;
using Transform = zopMath::TransformT<float>;

namespace
{

constexpr float kPi = 3.14159265f;

// A small rotation about x whose relative quaternion has vector part (x, 0, 0).
QuaternionT<float> tinyRotation(float x)
{
    return {x, 0, 0, std::sqrt(1 - x * x)};
}

void expectNear(Vector3<float> const& actual, Vector3<float> const& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

struct sModelEvent
{
    unsigned mIndex;
    Vector3<float> mTranslation;
    Vector3<float> mPrevious;
};

// Transforms over eight model nodes, with every event recorded.
class DatasetTransforms : public testing::Test
{
protected:
    DatasetTransforms()
    {
        // The nodes live on the heap, so the raw pointers stay valid while mNodes grows. They
        // start disabled so that an enabled node later shows that a transform reached it.
        std::vector<zopGraphics::cTransform*> pointers;
        for (int i = 0; i < 8; ++i)
        {
            mNodes.push_back(std::make_unique<zopGraphics::cTransform>());
            mNodes.back()->setEnabled(false);
            pointers.push_back(mNodes.back().get());
        }
        mTransforms.setModelNodes(pointers);
        mTransforms.getCrossSectionEvent().connect(
            this,
            [this](RigidTransform const& current, RigidTransform const& previous) {
                mCrossSections.push_back({current.getTranslation(), previous.getTranslation()});
            });
        mTransforms.getModelTransformEvent().connect(
            this,
            [this](unsigned index, RigidTransform const& t, Transform const& previous) {
                mModelEvents.push_back({index, t.getTranslation(), previous.getTranslation()});
            });
        mTransforms.getTransformedModelsEvent().connect(this,
                                                        [this](bool any) { mTransformed.push_back(any); });
    }

    static RigidTransform at(float x, float y, float z) { return {{x, y, z}, QuaternionT<float>()}; }

    // Must stand before mTransforms, whose initializer uses it: members are built in declaration
    // order and destroyed in reverse, so the lock outlives its user.
    zopCore::cMutex mLock;
    cDatasetTransforms mTransforms{mLock};
    std::vector<std::unique_ptr<zopGraphics::cTransform>> mNodes;
    std::vector<std::pair<Vector3<float>, Vector3<float>>> mCrossSections;
    std::vector<sModelEvent> mModelEvents;
    std::vector<bool> mTransformed;
};

TEST_F(DatasetTransforms, CrossSectionIgnoresChangesWithinTheStepTolerance)
{
    struct sCase
    {
        Vector3<float> mTranslation;
        QuaternionT<float> mRotation;
        bool mApplied;
    };
    // With a step of 2.0 the translation limit is 0.02: 0.01 is dropped and 0.05 goes through. The
    // two rotations lie on either side of their limit, with vector parts of 0.00005 and 0.0002.
    sCase const cases[] = {
        {{0.01f, 0, 0}, {}, false}, // within 0.01 x step 2.0
        {{0, 0, 0.05f}, {}, true},  // beyond it
        {{}, tinyRotation(0.00005f), false},
        {{}, tinyRotation(0.0002f), true},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mApplied);
        // The reset passes through the same tolerance; it works because a case that was applied
        // lies beyond it and an ignored one left the default in place. The list is cleared
        // afterwards because the reset can fire too.
        mTransforms.setCrossSectionTransform(RigidTransform());
        mTransforms.setTranslationStep(2.0f);
        mCrossSections.clear();

        int ownEvents = 0;
        mTransforms.getCrossSectionTransform().getChangeEvent().connect(this, [&](RigidTransform const&)
                                                                        { ++ownEvents; });
        mTransforms.setCrossSectionTransform({c.mTranslation, c.mRotation});
        // ownEvents ends with this pass, so its listener must go before the next one connects
        // under the same key.
        mTransforms.getCrossSectionTransform().getChangeEvent().disconnect(this);

        EXPECT_EQ(mCrossSections.size(), c.mApplied ? 1u : 0u);
        EXPECT_EQ(ownEvents, c.mApplied ? 1 : 0);
        RigidTransform const& current = mTransforms.getCrossSectionTransform();
        EXPECT_EQ(current.getTranslation(), c.mApplied ? c.mTranslation : Vector3<float>());
        EXPECT_EQ(current.getRotation(), c.mApplied ? c.mRotation : QuaternionT<float>());
    }
}

TEST_F(DatasetTransforms, CrossSectionEventCarriesTheTransformBeforeTheChange)
{
    mTransforms.setCrossSectionTransform(at(1, 2, 3));
    mTransforms.setCrossSectionTransform(at(4, 5, 6));
    ASSERT_EQ(mCrossSections.size(), 2u);
    EXPECT_EQ(mCrossSections[1].first, (Vector3<float>{4, 5, 6}));
    EXPECT_EQ(mCrossSections[1].second, (Vector3<float>{1, 2, 3}));
}

TEST_F(DatasetTransforms, TranslatingTheCrossSectionStaysInsideTheColourVolume)
{
    // A volume of 0..10 in every axis, turned a quarter about z around its centre.
    zopVolumeApp::sColorVolumePlacement volume{{{0, 0, 0}, {10, 10, 10}}, {5, 5, 5}, Transform()};
    volume.mTransform.setRotation(QuaternionT<float>::fromAxisAngle({0, 0, 1}, kPi / 2));
    mTransforms.setColorVolumePlacement(volume);
    mTransforms.setCrossSectionTransform(at(5, 5, 5));

    struct sCase
    {
        // 1 moves along the world axes, 0 along the cross section's own axes.
        int mFrame;
        Vector3<float> mOffset;
        bool mClamped;
        Vector3<float> mExpected;
    };
    // Each offset is added to (5, 5, 5). In the second case z becomes -15 and is clamped to 0,
    // while x and y stay, because the turn about z leaves that axis alone.
    sCase const cases[] = {
        {1, {2, 0, 0}, false, {7, 5, 5}},
        {1, {0, 0, -20}, true, {5, 5, 0}},
        // x of 9 maps to y of 9 in the turned volume: inside; y of 9 maps to x of 1.
        {1, {4, 4, 0}, false, {9, 9, 5}},
        // y of 25 lands at x = -15 in the world: clamped to 0, back to y = 10.
        {1, {0, 20, 0}, true, {5, 10, 5}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mExpected.x + 10 * c.mExpected.y + 100 * c.mExpected.z);
        mTransforms.setCrossSectionTransform(at(5, 5, 5));
        EXPECT_EQ(mTransforms.translateCrossSection(c.mFrame, c.mOffset), c.mClamped);
        expectNear(mTransforms.getCrossSectionTransform().getTranslation(), c.mExpected);
    }
}

TEST_F(DatasetTransforms, TranslatingInTheCrossSectionsOwnAxesRotatesTheOffset)
{
    mTransforms.setCrossSectionTransform({{0, 0, 0}, QuaternionT<float>::fromAxisAngle({0, 0, 1}, kPi / 2)});
    // In frame 0 the quarter turn sends the offset (1, 0, 0) to (0, 1, 0). In frame 1 the offset
    // is added unturned, which gives (1, 1, 0). No volume is placed here, and neither move reports
    // clamping.
    EXPECT_FALSE(mTransforms.translateCrossSection(0, {1, 0, 0}));
    expectNear(mTransforms.getCrossSectionTransform().getTranslation(), {0, 1, 0});
    EXPECT_FALSE(mTransforms.translateCrossSection(1, {1, 0, 0}));
    expectNear(mTransforms.getCrossSectionTransform().getTranslation(), {1, 1, 0});
}

TEST_F(DatasetTransforms, SettingTheSameModelTransformTwiceFiresOnce)
{
    mTransforms.setModelTransform(3, at(1, 2, 3));
    mTransforms.setModelTransform(3, at(1, 2, 3));

    ASSERT_EQ(mModelEvents.size(), 1u);
    EXPECT_EQ(mModelEvents[0].mIndex, 3u);
    EXPECT_EQ(mModelEvents[0].mPrevious, Vector3<float>());
    EXPECT_EQ(mTransformed, std::vector<bool>{true});
    ASSERT_EQ(mTransforms.getTransformedModelIds().count(), 1u);
    EXPECT_EQ(mTransforms.getTransformedModelIds()[0], 3u);
    EXPECT_TRUE(mNodes[3]->isEnabled());
    EXPECT_EQ(mNodes[3]->getTranslation(), (Vector3<float>{1, 2, 3}));
    EXPECT_EQ(mTransforms.getModelTransform(3).getTranslation(), (Vector3<float>{1, 2, 3}));
}

TEST_F(DatasetTransforms, TransformModelComposesWithTheCurrentTransform)
{
    mTransforms.setModelTransform(2, {{1, 0, 0}, QuaternionT<float>::fromAxisAngle({0, 0, 1}, kPi / 2)});
    Transform step;
    step.setTranslation(1, 0, 0);
    // The origin goes to (1, 0, 0) by the step, to (0, 1, 0) by the turn and to (1, 1, 0) by the
    // move; the opposite order would give (2, 0, 0).
    mTransforms.transformModel(2, step);
    // The step applies first, then the quarter turn and the move by (1, 0, 0).
    expectNear(mTransforms.getModelTransform(2).getTranslation(), {1, 1, 0});
    EXPECT_EQ(mModelEvents.size(), 2u);
}

TEST_F(DatasetTransforms, IndicesOutsideTheModelsAreIgnored)
{
    // The nodes have indices 0 to 7, so 8 is the first one outside. Writes change and report
    // nothing, and a read returns the default translation.
    mTransforms.setModelTransform(8, at(1, 0, 0));
    mTransforms.transformModel(8, Transform());
    EXPECT_TRUE(mModelEvents.empty());
    EXPECT_TRUE(mTransformed.empty());
    EXPECT_TRUE(mTransforms.getTransformedModelIds().isEmpty());
    EXPECT_EQ(mTransforms.getModelTransform(8).getTranslation(), Vector3<float>());
}

TEST_F(DatasetTransforms, ResettingOneModelReportsWhetherOthersRemainTransformed)
{
    mTransforms.setModelTransform(5, at(0, 0, 4));
    mTransforms.setModelTransform(3, at(0, 2, 0));
    mModelEvents.clear();
    mTransformed.clear();

    mTransforms.resetModelTransform(5);
    ASSERT_EQ(mModelEvents.size(), 1u);
    EXPECT_EQ(mModelEvents[0].mIndex, 5u);
    EXPECT_EQ(mModelEvents[0].mTranslation, Vector3<float>());
    EXPECT_EQ(mModelEvents[0].mPrevious, (Vector3<float>{0, 0, 4}));
    EXPECT_FALSE(mNodes[5]->isEnabled());
    // Model 3 is still transformed, so the flag stays true until the reset of the last one below.
    EXPECT_EQ(mTransformed, std::vector<bool>{true});

    mTransforms.resetModelTransform(3);
    EXPECT_EQ(mTransformed, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mTransforms.getTransformedModelIds().isEmpty());
}

TEST_F(DatasetTransforms, ResettingAllModels)
{
    // With nothing transformed there are no model events, but the call still reports false once.
    mTransforms.resetModelTransforms();
    EXPECT_TRUE(mModelEvents.empty());
    EXPECT_EQ(mTransformed, std::vector<bool>{false});

    mTransforms.setModelTransform(6, at(1, 0, 0));
    mTransforms.setModelTransform(1, at(2, 0, 0));
    mModelEvents.clear();
    mTransformed.clear();
    mTransforms.resetModelTransforms();

    // Events come in index order, 1 before 6, although 6 was set first, and a single false covers
    // the whole reset instead of one per model.
    ASSERT_EQ(mModelEvents.size(), 2u);
    EXPECT_EQ(mModelEvents[0].mIndex, 1u);
    EXPECT_EQ(mModelEvents[1].mIndex, 6u);
    EXPECT_EQ(mTransformed, std::vector<bool>{false});
    EXPECT_FALSE(mNodes[6]->isEnabled());
    EXPECT_EQ(mNodes[6]->getTranslation(), Vector3<float>());
    EXPECT_EQ(mTransforms.getModelTransform(6).getTranslation(), Vector3<float>());
}

TEST_F(DatasetTransforms, StoredTransformsOutliveUnloadingAndApplyAgain)
{
    mTransforms.setModelTransform(4, at(0, 3, 0));
    // An empty node list stands for unloading: the transforms are kept by index, apart from the
    // nodes, so model 4 can still be read.
    mTransforms.setModelNodes({});
    EXPECT_EQ(mTransforms.getModelTransform(4).getTranslation(), (Vector3<float>{0, 3, 0}));

    zopGraphics::cTransform reloaded[5];
    // Five nodes are just enough for index 4 to exist again; once the transforms are reapplied,
    // the new node holds the stored one and is enabled.
    mTransforms.setModelNodes({&reloaded[0], &reloaded[1], &reloaded[2], &reloaded[3], &reloaded[4]});
    mTransforms.reapplyModelTransforms();
    EXPECT_EQ(reloaded[4].getTranslation(), (Vector3<float>{0, 3, 0}));
    EXPECT_TRUE(reloaded[4].isEnabled());
}

} // namespace
