/*
 * Tests how a scene follows the pin sets of a manager, which pins it draws near the cross-section
 * planes, and how it highlights the pin under the pointer. A test registers sets with the manager,
 * initialises the scene with the set types it should show, and then reads the result from the
 * scene graph or from the graphical pin that a set keeps for that scene. The fixture records the
 * values of the scene's pins-changed event, so tests clear that log before the step they want to
 * observe.
 */
#include "volumeapp/cPinScene.h"

#include "PinSceneFixtures.h"
#include "graphics/ShapeNodes.h"
#include "graphics/cText.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace zopVolumeApp;
using pinfixtures::makePin;
using pinfixtures::makeSet;
using pinfixtures::TestPinScene;

class PinSceneTest : public testing::Test
{
protected:
    PinSceneTest()
    {
        // The planes' frame sits at (0, 0, 100): plane distances are measured from there.
        mDataset->setCrossSectionTransform({{0.0f, 0.0f, 100.0f}, {}});
        mScene->getPinsChangedEvent().connect(this, [this](bool value) { mPinsChanged.push_back(value); });
    }
    std::shared_ptr<cVolumeAppDataset> mDataset = std::make_shared<cVolumeAppDataset>();
    std::shared_ptr<cPinManager> mManager = std::make_shared<cPinManager>();
    // Axis 2 with followsModels off; the dataset is declared first because this initialiser uses
    // it.
    std::shared_ptr<TestPinScene> mScene = std::make_shared<TestPinScene>(mDataset, 2, false);
    std::vector<bool> mPinsChanged;
};

TEST_F(PinSceneTest, FollowsTheManagersSetsOfItsKinds)
{
    mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
    // Codes 3 and 4 stand for the dataset and 3D user types here; the pin hits built further down
    // carry 4 by default for that reason.
    EXPECT_EQ(mScene->getPinObjectCodes(), (std::vector<int>{3, 4}));

    auto user = makeSet(kPinSetTypeUser3D, "User3DPins");
    user->addPins({makePin(kPinSetTypeUser3D, {}), makePin(kPinSetTypeUser3D, {})});
    auto prosection = makeSet(kPinSetTypeProsection, "ProsectionPins");
    mManager->addPinSet(user, kPinSetTypeUser3D);
    mManager->addPinSet(prosection, kPinSetTypeProsection);

    // Two sets were registered, but the scene was initialised without the prosection type, so only
    // the user set gets a group under the root.
    ASSERT_EQ(mScene->mRoot->getNodes().count(), 1u);
    auto group = user->getPinSetNode(mScene);
    EXPECT_EQ(mScene->mRoot->getNode(0), group);
    EXPECT_EQ(group->getName(), "User3DPins");
    EXPECT_EQ(group->getNodes().count(), 2u);
    EXPECT_EQ(prosection->getPinSetNode(mScene), nullptr);

    // Registering the sets may already have logged events; after this, an entry can only come from
    // the added pin.
    mPinsChanged.clear();
    user->addPin(makePin(kPinSetTypeUser3D, {}));
    EXPECT_EQ(group->getNodes().count(), 3u);
    EXPECT_FALSE(mPinsChanged.empty());

    // The group pointer is kept across the removal on purpose: the group must leave the root and
    // also lose its own children, and the set must forget the scene.
    mManager->removePinSet(kPinSetTypeUser3D);
    EXPECT_TRUE(mScene->mRoot->getNodes().isEmpty());
    EXPECT_TRUE(group->getNodes().isEmpty());
    EXPECT_EQ(user->getPinSetNode(mScene), nullptr);
    mPinsChanged.clear();
    // The set lives on outside the manager, but its changes must no longer reach the scene.
    user->addPin(makePin(kPinSetTypeUser3D, {}));
    EXPECT_TRUE(mPinsChanged.empty());
}

TEST_F(PinSceneTest, ShowsSetsRegisteredBeforeInitialisation)
{
    auto dataset = makeSet(kPinSetTypeDataset, "DatasetPins");
    dataset->addPin(makePin(kPinSetTypeDataset, {}));
    mManager->addPinSet(dataset, kPinSetTypeDataset);
    // Here the set exists before the scene knows its manager, so initialisation itself has to pick
    // up registered sets instead of waiting for an added event.
    mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
    ASSERT_NE(dataset->getPinSetNode(mScene), nullptr);
    EXPECT_EQ(dataset->getPinSetNode(mScene)->getNodes().count(), 1u);
    EXPECT_TRUE(mScene->showsPinSetType(kPinSetTypeDataset));
    EXPECT_FALSE(mScene->showsPinSetType(kPinSetTypeProsection));
}

// Pins at a distance from the transverse plane: shown up to 5.0, the stem up to 1.0.
TEST_F(PinSceneTest, PlaneRuleShowsPinsNearThePlane)
{
    struct sCase
    {
        float mDistance;
        int mPinMode;
        int mStemMode;
        bool mShown;
        bool mStemShown;
    };
    // Both limits are inclusive and apply on either side of the plane: 5.0 and -5.0 still show the
    // pin, 5.1 does not. Mode 2 goes with an enabled node and mode 0 with a disabled one. At 1.1
    // the head stays while the stem goes.
    sCase const cases[] = {
        {0.0f, 2, 2, true, true},   {1.0f, 2, 2, true, true},   {-1.0f, 2, 2, true, true},
        {1.1f, 2, 0, true, false},  {4.9f, 2, 0, true, false},  {5.0f, 2, 0, true, false},
        {-5.0f, 2, 0, true, false}, {5.1f, 0, 0, false, false}, {-5.1f, 0, 0, false, false},
    };
    auto user = makeSet(kPinSetTypeUser3D, "User3DPins");
    std::vector<PinPtr> pins;
    // The offsets 7 and -3 lie within the plane and must not count. Measured from the frame's
    // origin, even the first pin would be about 7.6 away and hidden, while its distance along axis
    // 2 is 0.
    for (sCase const& c : cases)
        pins.push_back(makePin(kPinSetTypeUser3D, {7.0f, -3.0f, 100.0f + c.mDistance}));
    user->addPins(pins);
    mManager->addPinSet(user, kPinSetTypeUser3D);
    mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
    mPinsChanged.clear();

    mScene->updateVisiblePinVisibilityForPlane(*mDataset, 2, false);

    // One event covers the whole pass over nine pins, not one for each pin.
    EXPECT_EQ(mPinsChanged, std::vector<bool>{false});
    for (size_t i = 0; i < pins.size(); ++i)
    {
        SCOPED_TRACE(cases[i].mDistance);
        auto graphicalPin = user->getGraphicalPin(pins[i], mScene);
        ASSERT_NE(graphicalPin, nullptr);
        EXPECT_EQ(graphicalPin->getPinDisplayMode(), cases[i].mPinMode);
        EXPECT_EQ(graphicalPin->getStemDisplayMode(), cases[i].mStemMode);
        EXPECT_EQ(graphicalPin->isEnabled(), cases[i].mShown);
        EXPECT_EQ(graphicalPin->getStemNode()->isEnabled(), cases[i].mStemShown);
    }
}

TEST_F(PinSceneTest, PlaneRuleTakesTheNearestPlaneAndSparesProsectionPins)
{
    auto user = makeSet(kPinSetTypeUser3D, "User3DPins");
    // Relative to the frame this pin is at (0.5, 40, 40). Axes 1 and 2 are 40 away, but axis 0 is
    // only 0.5 away, which is inside both the pin and the stem limit, so the nearest plane
    // decides.
    PinPtr const nearSagittal = makePin(kPinSetTypeUser3D, {0.5f, 40.0f, 140.0f});
    PinPtr const unavailable = makePin(kPinSetTypeUser3D, {0.0f, 0.0f, 100.0f});
    unavailable->setStructureAvailable(false);
    user->addPins({nearSagittal, unavailable});
    auto prosection = makeSet(kPinSetTypeProsection, "ProsectionPins");
    // Lies 800 along axis 2 and 90 along the others, far beyond the limit of 5.0, yet it must stay
    // drawn because the plane rule leaves prosection pins out.
    PinPtr const farProsectionPin = makePin(kPinSetTypeProsection, {90.0f, 90.0f, 900.0f});
    prosection->addPin(farProsectionPin);
    mManager->addPinSet(user, kPinSetTypeUser3D);
    mManager->addPinSet(prosection, kPinSetTypeProsection);
    mScene->initializePins(mManager, {kPinSetTypeUser3D, kPinSetTypeProsection});

    mScene->updateVisiblePinVisibilityForPlanes(*mDataset, {2, 1, 0}, false);
    EXPECT_EQ(user->getGraphicalPin(nearSagittal, mScene)->getPinDisplayMode(), 2);
    EXPECT_EQ(user->getGraphicalPin(nearSagittal, mScene)->getStemDisplayMode(), 2);
    EXPECT_EQ(prosection->getGraphicalPin(farProsectionPin, mScene)->getPinDisplayMode(), 2);
    EXPECT_TRUE(prosection->getGraphicalPin(farProsectionPin, mScene)->isEnabled());

    // Without planes every pin is drawn as far as its structure is available.
    mScene->updateVisiblePinVisibilityForPlanes(*mDataset, {}, false);
    EXPECT_EQ(user->getGraphicalPin(unavailable, mScene)->getPinDisplayMode(), 0);
    EXPECT_EQ(user->getGraphicalPin(nearSagittal, mScene)->getPinDisplayMode(), 2);
}

TEST_F(PinSceneTest, NearestPlaneAxisAndSignedDistance)
{
    // Relative to the frame at z = 100 the pin is at (3, -3, -2). The signed distance along axis 2
    // is therefore -2, and the unsigned one is 2.
    PinPtr const pin = makePin(kPinSetTypeUser3D, {3.0f, -3.0f, 98.0f});
    EXPECT_FLOAT_EQ(mScene->getPinPlaneDistance(pin, 2, true), -2.0f);
    EXPECT_FLOAT_EQ(mScene->getPinPlaneDistance(pin, 2, false), 2.0f);
    EXPECT_FLOAT_EQ(mScene->getPinPlaneDistance(pin, 1, false), 3.0f);
    EXPECT_EQ(mScene->getNearestPlaneAxis(pin, {0, 1, 2}), 2u);
    // Axes 1 and 0 are both 3 away; on a tie the axis listed first wins, so the order of the list
    // matters.
    EXPECT_EQ(mScene->getNearestPlaneAxis(pin, {1, 0}), 1u);
    // With no planes to choose from the answer is 3, one past the last axis, so callers must not
    // use it as an index unchecked.
    EXPECT_EQ(mScene->getNearestPlaneAxis(pin, {}), 3u);
}

TEST_F(PinSceneTest, VisibilityUpdateWithoutSetsOnlyFires)
{
    // Before initialisation the update does nothing at all; once a manager is attached it fires
    // even though no set is registered.
    mScene->updateVisiblePinVisibilityForPlanes(*mDataset, {2}, false);
    EXPECT_TRUE(mPinsChanged.empty());
    mScene->initializePins(mManager, {kPinSetTypeUser3D});
    mScene->updateVisiblePinVisibilityForPlanes(*mDataset, {2}, false);
    EXPECT_EQ(mPinsChanged, std::vector<bool>{false});
}

// A hit on a part of a pin (index 1 head, 2 label, 3 edit icon).
std::shared_ptr<zopGraphics::NodeHit> pinHit(PinPtr const& pin, int index, int type = 4)
{
    auto hit = std::make_shared<PinHit>(std::make_shared<zopGraphics::cSphere>(), zopMath::Vector3<float>(),
                                        zopMath::Vector3<float>(0, 0, 1), 1.0f);
    // The type selects the kind of object that was hit and the index the part of the pin, which is
    // what picks the highlight.
    hit->setObject(0, type, index);
    hit->setPin(pin);
    return hit;
}

std::shared_ptr<zopGraphics::NodeHit> otherHit(int type)
{
    // This is a plain NodeHit, so even with type 4 there is no pin to read from it; the hover code
    // must not rely on the type alone.
    auto hit = std::make_shared<zopGraphics::NodeHit>(std::make_shared<zopGraphics::cSphere>(),
                                                      zopMath::Vector3<float>(), 1.0f);
    hit->setObject(0, type, 1);
    return hit;
}

TEST_F(PinSceneTest, HoverHighlightsThePinUnderThePointer)
{
    auto user = makeSet(kPinSetTypeUser3D, "User3DPins");
    PinPtr const a = makePin(kPinSetTypeUser3D, {});
    PinPtr const b = makePin(kPinSetTypeUser3D, {});
    user->addPins({a, b});
    mManager->addPinSet(user, kPinSetTypeUser3D);
    mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
    // Looks the graphical pin up afresh on each call. The radii tell the states apart: 2.5 at
    // rest, 3.75 selected, 7.5 with the pointer on the head.
    auto radius = [&](PinPtr const& pin) { return user->getGraphicalPin(pin, mScene)->getHeadRadius(); };

    mScene->updatePinHover(pinHit(a, kPinHitHead), false);
    EXPECT_FLOAT_EQ(radius(a), 7.5f);
    mManager->selectPin(a);
    // Moving from the selected A to B's label keeps A selected.
    mScene->updatePinHover(pinHit(b, kPinHitLabel), false);
    // A falls back to the selected size of 3.75, not to 2.5, because leaving a pin restores its
    // selection look.
    EXPECT_FLOAT_EQ(radius(a), 3.75f);
    EXPECT_TRUE(user->getGraphicalPin(b, mScene)->getLabelNode()->isEnabled());
    EXPECT_EQ(user->getGraphicalPin(b, mScene)->getColor().green, 0.5f);
    // The second argument is the pressed state of the pointer: the same icon hit shows as pressed
    // with true and as mouse-over with false.
    mScene->updatePinHover(pinHit(b, kPinHitEditIcon), true);
    EXPECT_EQ(user->getGraphicalPin(b, mScene)->getIconState(), cGraphicalPin::kIconPressed);
    mScene->updatePinHover(pinHit(b, kPinHitEditIcon), false);
    EXPECT_EQ(user->getGraphicalPin(b, mScene)->getIconState(), cGraphicalPin::kIconMouseOver);

    // A model hit leaves B normal; a pin-typed hit of another kind and a stem
    // hit without a pin are skipped.
    mScene->updatePinHover(otherHit(1), false);
    EXPECT_FLOAT_EQ(radius(b), 2.5f);
    EXPECT_EQ(user->getGraphicalPin(b, mScene)->getIconState(), cGraphicalPin::kIconNormal);
    mScene->updatePinHover(otherHit(4), false);
    mScene->updatePinHover(pinHit(nullptr, kPinHitHead), false);
    EXPECT_FLOAT_EQ(radius(a), 3.75f);
    EXPECT_FLOAT_EQ(radius(b), 2.5f);

    // Switching highlighting off only stops the drawing change; the hit itself is still stored and
    // can be read back.
    mScene->setHoverHighlighting(false);
    mScene->updatePinHover(pinHit(b, kPinHitHead), false);
    EXPECT_FLOAT_EQ(radius(b), 2.5f);
    EXPECT_EQ(mScene->getHoverHit()->getIndex(), kPinHitHead);
    mManager->selectPin(nullptr);
}

} // namespace
