/*
 * Drives a pin manager with pointer hits and checks what placing, dragging and editing pins leave
 * behind in the pin sets, the scene and the manager's own state. The main fixture connects a small
 * dataset, a manager and one scene, and records the manager's edit events. A test typically points
 * at a hit, starts a placement or a drag, points again and ends the interaction, which commits or
 * drops the result. A committed placement stays pending until its edit is finished, whereas a
 * committed drag changes its pin at once. The second fixture works on models of a body dataset
 * shared by its whole suite, so it puts the model transforms back after each test.
 */
#include "volumeapp/cPinManager.h"

#include "BodyDataset.h"
#include "PinSceneFixtures.h"
#include "core/cExceptionBase.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cMeshNodeBase.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace zopVolumeApp;
using pinfixtures::TestPinScene;
using Vec3 = zopMath::Vector3<float>;
using HitPtr = std::shared_ptr<zopGraphics::NodeHit>;

// Object ids of the fixture's mask and models: 3 shows the heart (structure 7),
// 4 the liver (structure 9), 5 is an object of no structure. Object 40000
// shows the spleen (structure 11); its hits carry the id read as a signed
// 16-bit value, as the 3D scene tags its model nodes.
constexpr int64_t kHeartObject = 3;
constexpr int64_t kLiverObject = 4;
constexpr int64_t kNoStructureObject = 5;
// 40000 exceeds 32767, the largest signed 16-bit value, and wraps to 40000 - 65536 = -25536. The
// id has to be read as unsigned again before it matches the 40000 in the object id map.
constexpr int64_t kSpleenHitObject = int16_t(uint16_t(40000));

std::shared_ptr<cVolumeAppDataset> makeDataset()
{
    auto database = std::make_shared<zopMorphidex::cMorphidex>();
    database->addStructure(std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0));
    database->addStructure(std::make_shared<zopMorphidex::cStructure>(9, "Liver", "Liver", 0));
    database->addStructure(std::make_shared<zopMorphidex::cStructure>(11, "Spleen", "Spleen", 0));
    auto dataset = std::make_shared<cVolumeAppDataset>();
    dataset->initialize(database, nullptr, true);
    // The pairs run from structure id to object id, while hits are resolved the other way round: a
    // hit on object 4 must lead to structure 9. Object 5 is left out on purpose, which makes it
    // the object of no structure.
    dataset->getMorphidexStateModel()->setObjectIdMap({{7, 3}, {9, 4}, {11, 40000}});
    dataset->createDatasetPins();
    return dataset;
}

std::shared_ptr<zopGraphics::cNode> hitNode()
{
    return std::make_shared<zopGraphics::cSeparator>("Hit");
}

// The hit type defaults to 1, an ordinary model; the test for upright models passes 5 instead. The
// normal is fixed at +z.
HitPtr modelHit(int64_t object, Vec3 const& location, int type = 1)
{
    auto hit = std::make_shared<zopGraphics::MeshHit>(hitNode(), location, Vec3(0.0f, 0.0f, 1.0f), 1.0f);
    hit->setObject(object, type, 0);
    return hit;
}

// A hit on the section plane of the axis over the mask label.
HitPtr planeHit(uint16_t label, Vec3 const& location, int64_t axis = 2)
{
    auto hit = std::make_shared<PlaneHit>(hitNode(), location, Vec3(0.0f, 0.0f, 1.0f), 1.0f);
    // For a plane the object id is the axis number, not a mask object. What lies under the pointer
    // travels separately as the label below, and that is a mask label such as 4 for the liver, not
    // the structure id 9.
    hit->setObject(axis, 2, 0);
    hit->setStructureId(label);
    return hit;
}

float transparencyOf(cGraphicalPin const& graphicalPin)
{
    auto const material =
        std::dynamic_pointer_cast<zopGraphics::cMaterial>(graphicalPin.findNode("Head Color", true));
    // -1 equals none of the expected transparencies, so a missing material fails a comparison
    // instead of passing as opaque.
    return material ? material->getTransparency() : -1.0f;
}

// The arguments of one edit event, kept so that a test can count the events and look at them after
// the manager's call has returned.
struct sEditPinCall
{
    PinPtr mPin;
    PinSetType mType;
    std::shared_ptr<cPinScene> mScene;
    Vec3 mAnchor;
};

// A manager with the fixture dataset, shown by one 3D scene of direction mode 0 whose
// sets hang below a translation by (0, 0, 10).
class PinPlacementTest : public testing::Test
{
protected:
    PinPlacementTest()
    {
        // The lift keeps scene and group coordinates apart: a hit at z = 14 in the scene is z = 4
        // in the group. Without it a missing conversion would go unnoticed.
        auto lift = std::make_shared<zopGraphics::cTranslation>("Lift");
        lift->setTranslation({0.0f, 0.0f, 10.0f});
        mScene->mRoot->addNode(lift);
        mScene->mCamera = std::make_shared<zopGraphics::cCamera>(0, zopCore::cString("Camera"));
        mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
        mManager->setDataset(mDataset);
        mManager->getEditPinEvent().connect(
            this,
            [this](PinPtr pin, PinSetType type, std::shared_ptr<cPinScene> scene, Vec3 anchor) {
                mEditCalls.push_back({pin, type, scene, anchor});
            });
    }
    // Asks the manager on each call, so after a dataset switch it returns the set the manager
    // holds then. A test that needs the earlier set has to keep its own pointer.
    std::shared_ptr<cPinSet> userPins() const { return mManager->getPinSet(kPinSetTypeUser3D); }
    std::shared_ptr<zopGraphics::cSeparator> userGroup() const { return userPins()->getPinSetNode(mScene); }
    // Being shown takes two things: the interactive pin hangs in this scene's user group, and it
    // is enabled. The index is -1 when the node is not in the group.
    bool interactivePinShown() const
    {
        return userGroup()->indexOfNode(mManager->getInteractivePin().get()) >= 0 &&
               mManager->getInteractivePin()->isEnabled();
    }
    // Stands for one pointer move. The scene gets the hit as its hover and the manager gets it as
    // the hit that the next start or end of an interaction works with, so a test has to point
    // somewhere before it starts a placement or drag.
    void pointAt(HitPtr const& hit)
    {
        mScene->updatePinHover(hit, false);
        mManager->updateInteractivePin({kPinSetTypeDataset, kPinSetTypeUser3D}, mScene, mScene->mCamera,
                                       mScene->mRoot, hit);
    }
    // Adds a pin without any pointer interaction. It sits at the group's origin and points along
    // +z, which the drag tests rely on when they check whether it moved.
    PinPtr addUserPin(uint16_t structureId, char const* label)
    {
        return mManager->createPin(kPinSetTypeUser3D, structureId, label, {}, {0.0f, 0.0f, 1.0f}, nullptr);
    }

    std::shared_ptr<cVolumeAppDataset> mDataset = makeDataset();
    std::shared_ptr<cPinManager> mManager = std::make_shared<cPinManager>();
    // Must stay below mDataset: members are initialised in the order of their declaration, and
    // this initializer reads that pointer.
    std::shared_ptr<TestPinScene> mScene = std::make_shared<TestPinScene>(mDataset, 2, true, 0);
    std::vector<sEditPinCall> mEditCalls;
};

TEST_F(PinPlacementTest, InteractivePinIsMadeHiddenAndOutOfHitTesting)
{
    std::shared_ptr<cGraphicalPin> const pin = mManager->getInteractivePin();
    EXPECT_EQ(pin->getName(), "Interactive Pin");
    EXPECT_EQ(pin->getHitType(), 4);
    EXPECT_FALSE(pin->isEnabled());
    // The interactive pin is drawn at the pointer, so if it took part in hit testing it could
    // cover the very model or plane being aimed at.
    EXPECT_FALSE(pin->isHitTestingEnabled());
    EXPECT_EQ(pin->getInspectionFlags(), zopGraphics::cNode::kInspectionCollapsed);
    EXPECT_FLOAT_EQ(pin->getHeadRadius(), 3.0f);
    EXPECT_FLOAT_EQ(pin->getStemRadius(), 0.6f);
    EXPECT_FLOAT_EQ(pin->getStemLength(), 15.0f);
    EXPECT_EQ(pin->getPin()->getPinSetType(), kPinSetTypeUser3D);
    EXPECT_EQ(pin->getPin()->getStructureId(), 0);
}

TEST_F(PinPlacementTest, CommittedPlacementCreatesSelectsAndOpensTheEditorOnce)
{
    // In this mode a new pin is labelled with a number. Without the call the label is the
    // structure's name, as the \"Liver\" pin of the next test shows.
    mManager->setPinMode(1);
    // With 1, 2 and 4 taken, 3 is the lowest free number. The label \"03\" must not count as 3; if
    // labels were compared by value, the new pin would become 5.
    for (char const* label : {"1", "2", "4", "03"})
        addUserPin(7, label);
    mManager->setNewPinColor({0.0f, 0.0f, 1.0f});

    // The placement begins from this hit, so the interactive pin can be shown as soon as the
    // placement starts, before the pointer moves again.
    pointAt(modelHit(kHeartObject, {1.0f, 2.0f, 13.0f}));
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    EXPECT_TRUE(mManager->isInteractivePinActive());
    EXPECT_TRUE(interactivePinShown());
    EXPECT_EQ(mManager->getInteractivePin()->getColor(), (zopMath::Color3<float>{0.0f, 0.0f, 1.0f}));

    // While shown, the pin follows the pointer in its group's coordinates.
    pointAt(modelHit(kHeartObject, {1.0f, 2.0f, 14.0f}));
    // The manager keeps its last hit in the group's coordinates, not the scene's: the lift of 10
    // turns z = 14 into 4.
    EXPECT_EQ(mManager->getLastHit()->getLocation(), Vec3(1.0f, 2.0f, 4.0f));
    EXPECT_EQ(mManager->getInteractivePin()->getPlacement().getTranslation(), Vec3(1.0f, 2.0f, 4.0f));

    // The first flag commits the interaction at the last hit; false would drop it. The second lets
    // the scene supply the text direction, which makes a difference when a pin is dragged over a
    // plane.
    mManager->endPinInteraction(true, true);
    ASSERT_EQ(userPins()->getPins().size(), 5u);
    PinPtr const pin = userPins()->getPins().back();
    EXPECT_EQ(pin->getLabel(), "3");
    EXPECT_EQ(pin->getStructureId(), 7);
    ASSERT_TRUE(pin->getStructure());
    EXPECT_EQ(pin->getStructure()->getId(), 7);
    EXPECT_EQ(pin->getPosition(), Vec3(1.0f, 2.0f, 4.0f));
    EXPECT_EQ(pin->getColor(), (zopMath::Color3<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(pin->isVisible());

    EXPECT_EQ(mManager->getSelectedPin(), pin);
    // The pin is already a full member of the set while it is pending. Closing the edit keeps it
    // there, and only a delete takes it out again.
    EXPECT_EQ(mManager->getPendingPin(), pin);
    EXPECT_EQ(mManager->getPendingPinSet(), userPins());
    // Placing lasts longer than the interactive pin: it is still reported while the new pin's edit
    // is open and ends with finishPinEdit.
    EXPECT_TRUE(mManager->isPlacingPin());
    ASSERT_EQ(mEditCalls.size(), 1u);
    EXPECT_EQ(mEditCalls[0].mPin, pin);
    EXPECT_EQ(mEditCalls[0].mType, kPinSetTypeUser3D);
    EXPECT_EQ(mEditCalls[0].mScene, mScene);
    // An editor opened by a placement is anchored at the label of the drawn pin. One opened from a
    // hit is anchored at the hit's location instead.
    EXPECT_EQ(mEditCalls[0].mAnchor, userPins()->getGraphicalPin(pin, mScene)->getLabelAnchor());

    EXPECT_FALSE(mManager->isInteractivePinActive());
    EXPECT_FALSE(interactivePinShown());
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);
    EXPECT_TRUE(userPins()->getGraphicalPin(pin, mScene)->isEnabled());

    mManager->finishPinEdit(kPinEditClose);
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);
    EXPECT_FALSE(mManager->isPlacingPin());
    EXPECT_EQ(userPins()->getPins().size(), 5u);
}

TEST_F(PinPlacementTest, PlacementOnUprightModelsAndPlanes)
{
    // Type 5 marks an upright model. The text then stands along +y with +x as the side fallback,
    // although the hit's own normal is +z.
    pointAt(modelHit(kLiverObject, {}, 5));
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    mManager->endPinInteraction(true, true);
    PinPtr const upright = userPins()->getPins().back();
    EXPECT_EQ(upright->getLabel(), "Liver");
    EXPECT_EQ(upright->getTextNormal(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(upright->getTextSideFallback(), Vec3(1.0f, 0.0f, 0.0f));

    // On a plane the pin points along the scene's axis, toward the camera.
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    pointAt(planeHit(kHeartObject, {5.0f, 6.0f, 7.0f}));
    mManager->endPinInteraction(true, true);
    PinPtr const onPlane = userPins()->getPins().back();
    EXPECT_NE(onPlane, upright);
    EXPECT_EQ(onPlane->getStructureId(), 7);
    // The lift takes 10 off the height: 7 - 10 = -3.
    EXPECT_EQ(onPlane->getPosition(), Vec3(5.0f, 6.0f, -3.0f));
    EXPECT_EQ(onPlane->getDirection(), Vec3(0.0f, 0.0f, 1.0f));
    // The earlier pending pin was closed when the new one opened.
    EXPECT_EQ(mManager->getPendingPin(), onPlane);
    EXPECT_EQ(mEditCalls.size(), 2u);
}

// Releases over hits that are not of the expected record kind or over nothing
// create no pin and still take the interactive pin away.
TEST_F(PinPlacementTest, ReleaseOverAnyOtherHitCreatesNothing)
{
    // The entries are functions, so a hit is built only when its round of the loop asks for it.
    std::vector<std::function<HitPtr()>> const hits = {
        [] { return HitPtr(); },
        []
        {
            auto hit = std::make_shared<zopGraphics::GeometryHit>(hitNode(), Vec3(), Vec3(0, 0, 1), 1.0f);
            hit->setObject(0, 0, 0);
            return HitPtr(hit);
        },
        []
        {
            // A model's object type on a record that is no mesh hit.
            auto hit = std::make_shared<zopGraphics::GeometryHit>(hitNode(), Vec3(), Vec3(0, 0, 1), 1.0f);
            hit->setObject(kHeartObject, 1, 0);
            return HitPtr(hit);
        },
        []
        {
            // A plane's object type on a record that is no plane hit.
            auto hit = std::make_shared<zopGraphics::MeshHit>(hitNode(), Vec3(), Vec3(0, 0, 1), 1.0f);
            hit->setObject(kHeartObject, 2, 0);
            return HitPtr(hit);
        },
    };
    for (size_t i = 0; i < hits.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Each round starts over a valid model, so the placement really runs and the hit under the
        // release alone decides that no pin is made.
        pointAt(modelHit(kHeartObject, {}));
        mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
        pointAt(hits[i]());
        mManager->endPinInteraction(true, true);
        EXPECT_TRUE(userPins()->getPins().empty());
        EXPECT_FALSE(interactivePinShown());
        EXPECT_FALSE(mManager->isInteractivePinActive());
    }
    EXPECT_TRUE(mEditCalls.empty());
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);
}

TEST_F(PinPlacementTest, DragShowsTransparencyOverPlaneAreasWithoutStructure)
{
    PinPtr const pin = addUserPin(7, "A");
    std::shared_ptr<cGraphicalPin> const own = userPins()->getGraphicalPin(pin, mScene);
    struct sCase
    {
        uint16_t mLabel;
        float mTransparency;
    };
    // Label 5 belongs to no structure and label 0 to no object, so both show 0.8. The heart stands
    // between them to prove that the transparency is set anew for each drag and not carried over
    // from the one before.
    for (sCase const& c : {sCase{static_cast<uint16_t>(kNoStructureObject), 0.8f},
                           sCase{static_cast<uint16_t>(kHeartObject), 0.0f}, sCase{0, 0.8f}})
    {
        SCOPED_TRACE(c.mLabel);
        pointAt(planeHit(c.mLabel, {}));
        mManager->startPinDrag(pin, mScene);
        EXPECT_EQ(mManager->getDraggedPin(), pin);
        EXPECT_EQ(mManager->getDragPinSet(), userPins());
        EXPECT_FLOAT_EQ(transparencyOf(*mManager->getInteractivePin()), c.mTransparency);
        EXPECT_TRUE(interactivePinShown());
        // During a drag the pin's own drawing is hidden and the interactive pin stands in for it,
        // so the pin never appears twice.
        EXPECT_FALSE(own->isEnabled());
        // Ending with false leaves the pin as it was, which lets the next round drag the same one.
        mManager->endPinInteraction(false, true);
        EXPECT_TRUE(own->isEnabled());
        EXPECT_FALSE(interactivePinShown());
    }
    // A drag that starts over a model is drawn opaque again.
    pointAt(modelHit(kHeartObject, {}));
    mManager->startPinDrag(pin, mScene);
    EXPECT_FLOAT_EQ(transparencyOf(*mManager->getInteractivePin()), 0.0f);
    mManager->endPinInteraction(false, true);
    // The hits at the scene's origin lie at z = -10 in the group, so a drag committed by mistake
    // would show up here.
    EXPECT_EQ(pin->getPosition(), Vec3());
}

TEST_F(PinPlacementTest, ADatasetSwitchEndsARunningPlacementWithoutAPin)
{
    // Taken before the switch, because userGroup() asks for the current set and would no longer
    // lead to the node that held the interactive pin.
    std::shared_ptr<zopGraphics::cSeparator> const group = userGroup();
    pointAt(modelHit(kHeartObject, {}));
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    auto const droppedPins = userPins();
    mManager->setDataset(makeDataset());
    EXPECT_FALSE(mManager->isInteractivePinActive());
    EXPECT_EQ(mManager->getDragPinSet(), nullptr);
    EXPECT_EQ(group->indexOfNode(mManager->getInteractivePin().get()), -1);
    // The release still arrives after the switch. It finds no placement to commit and must add a
    // pin neither to the old set nor to the new one.
    mManager->endPinInteraction(true, true);
    EXPECT_TRUE(droppedPins->getPins().empty());
    EXPECT_TRUE(userPins()->getPins().empty());
}

TEST_F(PinPlacementTest, StartingADragCancelsAPlacement)
{
    PinPtr const pin = addUserPin(7, "A");
    pointAt(modelHit(kHeartObject, {}));
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    mManager->startPinDrag(pin, mScene);
    EXPECT_FALSE(mManager->isInteractivePinActive());
    EXPECT_EQ(mManager->getDraggedPin(), pin);
    // The two nodes are the drawing of the one pin and the interactive pin. A third would mean
    // that the cancelled placement had left something in the group.
    EXPECT_EQ(userGroup()->getNodes().count(), 2u);
    EXPECT_EQ(userPins()->getPins().size(), 1u);

    // A pin of no registered set is refused after the running drag ended.
    auto stray = std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr);
    try
    {
        mManager->startPinDrag(stray, mScene);
        FAIL() << "no exception";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "startPinDrag - Dragged pin not in set.");
    }
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);
    EXPECT_FALSE(interactivePinShown());
    EXPECT_TRUE(userPins()->getGraphicalPin(pin, mScene)->isEnabled());
}

TEST_F(PinPlacementTest, DragEndsMoveThePinToTheStructureUnderThePointer)
{
    struct sCase
    {
        char const* mName;
        // The availability set before the drag; the last two fields hold the structure id and
        // availability expected after it.
        bool mAvailable;
        HitPtr mHit;
        uint16_t mStructureId;
        bool mAvailableAfter;
    };
    // Over a plane without structure the earlier availability decides: a pin whose structure is
    // not available keeps id 7, while an available one falls back to 0 and becomes unavailable.
    // Over a structure the pin takes that structure's id and ends up available. Each hit is at z =
    // 11, which the lift turns into 1.
    std::vector<sCase> const cases = {
        {"plane without structure, pin not available", false, planeHit(kNoStructureObject, {1, 1, 11}), 7,
         false},
        {"plane without structure, pin available", true, planeHit(kNoStructureObject, {1, 1, 11}), 0, false},
        {"plane over the liver", false, planeHit(kLiverObject, {1, 1, 11}), 9, true},
        {"model of the liver", true, modelHit(kLiverObject, {1, 1, 11}), 9, true},
        {"model with an object id above 32767", true, modelHit(kSpleenHitObject, {1, 1, 11}), 11, true},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Each case drags a fresh pin, since a committed drag changes structure, availability and
        // position for good.
        PinPtr const pin = addUserPin(7, "A");
        pin->setStructureAvailable(c.mAvailable);
        pointAt(modelHit(kHeartObject, {}));
        mManager->startPinDrag(pin, mScene);
        pointAt(c.mHit);
        mManager->endPinInteraction(true, true);
        EXPECT_EQ(pin->getStructureId(), c.mStructureId);
        EXPECT_EQ(pin->isStructureAvailable(), c.mAvailableAfter);
        EXPECT_EQ(pin->getPosition(), Vec3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(mManager->getDraggedPin(), nullptr);
        EXPECT_TRUE(userPins()->getGraphicalPin(pin, mScene)->isEnabled());
    }
    // Moving an existing pin opens no editor, unlike placing a new one.
    EXPECT_TRUE(mEditCalls.empty());
}

TEST_F(PinPlacementTest, PlaneDragKeepsTheTextDirectionUnlessTheSceneGivesIt)
{
    for (bool useScene : {false, true})
    {
        SCOPED_TRACE(useScene);
        PinPtr const pin = addUserPin(7, "A");
        // A unit vector along none of the axes, so a direction derived from an axis cannot equal
        // it by chance.
        Vec3 const textDirection(0.6f, 0.8f, 0.0f);
        pin->setTextDirection(textDirection);
        pointAt(planeHit(kHeartObject, {}));
        mManager->startPinDrag(pin, mScene);
        // This plane has axis 0 while the scene has axis 2. The pin still ends up pointing along
        // +z, so the scene's own axis wins over that of the plane.
        pointAt(planeHit(kLiverObject, {2.0f, 2.0f, 12.0f}, 0));
        mManager->endPinInteraction(true, useScene);
        EXPECT_EQ(pin->getStructureId(), 9);
        EXPECT_EQ(pin->getDirection(), Vec3(0.0f, 0.0f, 1.0f));
        // The direction must survive exactly when the scene was not asked for one, hence the
        // negated flag.
        EXPECT_EQ(pin->getTextDirection() == textDirection, !useScene);
    }
}

TEST_F(PinPlacementTest, SceneWithoutAxisTakesTheAxisOfThePlaneUnderThePointer)
{
    auto scene = std::make_shared<TestPinScene>(mDataset, cPinScene::kNoAxis, true, 0);
    scene->mCamera = mScene->mCamera;
    using Directions = std::pair<Vec3, Vec3>;
    // With neither an axis of its own nor a hover, the scene yields a default pair, which callers
    // can take as having no direction.
    EXPECT_EQ(cPinManager::getSceneDirections(*scene), Directions());

    scene->updatePinHover(planeHit(kHeartObject, {}, 0), false);
    EXPECT_EQ(cPinManager::getSceneDirections(*scene), Directions({1, 0, 0}, {1, 0, 0}));
    scene->updatePinHover(planeHit(kHeartObject, {}, 1), false);
    EXPECT_EQ(cPinManager::getSceneDirections(*scene), Directions({0, 1, 0}, {0, 1, 0}));
    // A plane's object type on a record that is no plane hit gives no axis.
    auto other = std::make_shared<zopGraphics::GeometryHit>(hitNode(), Vec3(), Vec3(0, 0, 1), 1.0f);
    other->setObject(0, 2, 0);
    scene->updatePinHover(other, false);
    // The hover before this one gave axis 1, so the default pair also shows that an earlier axis
    // is not remembered.
    EXPECT_EQ(cPinManager::getSceneDirections(*scene), Directions());
    // A scene with its own axis keeps it.
    mScene->updatePinHover(planeHit(kHeartObject, {}, 0), false);
    EXPECT_EQ(cPinManager::getSceneDirections(*mScene), Directions({0, 0, 1}, {0, 0, 1}));
}

TEST_F(PinPlacementTest, EditPinAndFinishingTheEdit)
{
    PinPtr const datasetPin = std::make_shared<cPin>(kPinSetTypeDataset, 7, nullptr);
    mDataset->getDatasetPins()->addPin(datasetPin);
    mManager->editPin(datasetPin, mScene, nullptr);
    EXPECT_EQ(mManager->getPendingPin(), nullptr) << "dataset pins allow no edit icons";

    PinPtr const first = addUserPin(7, "A");
    PinPtr const second = addUserPin(9, "B");
    mManager->editPin(first, mScene, modelHit(kHeartObject, {4.0f, 5.0f, 6.0f}));
    ASSERT_EQ(mEditCalls.size(), 1u);
    EXPECT_EQ(mEditCalls[0].mAnchor, Vec3(4.0f, 5.0f, 6.0f));
    mManager->editPin(first, mScene, nullptr);
    // The pin is already pending, so asking to edit it again fires no second event.
    EXPECT_EQ(mEditCalls.size(), 1u);

    // An edit opened on the pending pin is closed with it.
    mManager->startPinEdit(first, mScene);
    first->setLabel("Changed");
    // While its edit is open, the set holds the pin; finishing the edit has to release it, even
    // when the pin is deleted.
    EXPECT_EQ(userPins()->getHeldPin(), first);
    mManager->finishPinEdit(kPinEditDelete);
    EXPECT_EQ(userPins()->getHeldPin(), nullptr);
    EXPECT_EQ(userPins()->getPins(), (std::vector<PinPtr>{second}));
    EXPECT_EQ(mManager->getSelectedPin(), nullptr);
    EXPECT_EQ(mManager->getPendingPin(), nullptr);
}

// Pins on the models of the generator's body dataset, one of them moved away
// from its place: pins are stored in the frame of the model they sit on.
class PinPlacementBodyTest : public testing::Test
{
protected:
    // The dataset is opened once and shared by the suite, so whatever a test changes in it would
    // reach the next one unless it is undone.
    static void SetUpTestSuite()
    {
        std::filesystem::path const phantom = bodydataset::phantomFolder();
        ASSERT_FALSE(phantom.empty()) << "QRX_PHANTOM_DIR is not set";
        sDataset =
            bodydataset::openBodyDataset(phantom, bodydataset::phantomDatabase(phantom), {.models = true});
        ASSERT_NE(sDataset, nullptr);
        sTruth = bodydataset::readJsonFile(phantom / "truth" / "phantom-body.json");
    }
    static void TearDownTestSuite() { sDataset.reset(); }

    PinPlacementBodyTest()
    {
        mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
        mManager->setDataset(sDataset);
    }
    // Closes an edit the test left open while the manager still has its dataset, then detaches the
    // dataset and puts the moved models back for the next test.
    ~PinPlacementBodyTest() override
    {
        mManager->finishPinEdit(kPinEditClose);
        mManager->setDataset(nullptr);
        sDataset->resetModelTransforms();
    }

    static inline std::shared_ptr<cVolumeAppDataset> sDataset;
    static inline json11::Json sTruth;
    std::shared_ptr<cPinManager> mManager = std::make_shared<cPinManager>();
    std::shared_ptr<TestPinScene> mScene = std::make_shared<TestPinScene>(sDataset, cPinScene::kNoAxis, true);
};

TEST_F(PinPlacementBodyTest, PinsLandInTheFrameOfTheirModelAndFollowItAfterADrag)
{
    // The second object: the first is the skin, which has no model of its own.
    json11::Json const& object = sTruth["objects"][1];
    auto const objectId = static_cast<uint16_t>(object["objectId"].int_value());
    std::shared_ptr<cModel> const model = sDataset->getModelForStructure(objectId);
    ASSERT_TRUE(model);
    auto const node = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model->getNode());
    ASSERT_TRUE(node);
    // Moves the model by 10 along x, so the hit below at x = 110 lies at 110 - 10 = 100 in the
    // model's own frame, where the pin is stored.
    sDataset->setModelTransform(sDataset->getModelIndexForStructure(objectId),
                                zopMath::RigidBodyTransformT<float>({10.0f, 0.0f, 0.0f}, {}));

    auto const hit = modelHit(objectId, {110.0f, 200.0f, 300.0f});
    // Feeds the manager directly, without a camera and without setting the scene's hover; a hit on
    // a model is enough for the placement.
    mManager->updateInteractivePin({kPinSetTypeUser3D}, mScene, nullptr, mScene->mRoot, hit);
    mManager->startPinPlacement(kPinSetTypeUser3D, mScene);
    mManager->endPinInteraction(true, true);
    std::shared_ptr<cPinSet> const userPins = mManager->getPinSet(kPinSetTypeUser3D);
    ASSERT_EQ(userPins->getPins().size(), 1u);
    PinPtr const pin = userPins->getPins()[0];
    EXPECT_EQ(pin->getStructureId(), object["structureId"].int_value());
    EXPECT_EQ(pin->getLabel().toStdString(), object["name"].string_value());
    EXPECT_EQ(pin->getPosition(), Vec3(100.0f, 200.0f, 300.0f));
    std::shared_ptr<cGraphicalPin> const graphicalPin = userPins->getGraphicalPin(pin, mScene);
    EXPECT_EQ(graphicalPin->getModelNode(), node);

    // A drag let go without a move leaves the drawing on its model.
    mManager->startPinDrag(pin, mScene);
    // For the length of the drag the drawing is detached from its model. Ending the drag has to
    // attach it again even when nothing is committed, or it would stop following the model.
    EXPECT_EQ(graphicalPin->getModelNode(), nullptr);
    mManager->endPinInteraction(false, true);
    EXPECT_EQ(graphicalPin->getModelNode(), node);
    // The placement is given in the scene: the stored x of 100 plus the model's shift of 10.
    EXPECT_EQ(graphicalPin->getPlacement().getTranslation(), Vec3(110.0f, 200.0f, 300.0f));
}

// A pin can be read only from a pin hit. Hits of another kind and a null hit both give null, so
// callers need no check of their own beforehand.
TEST(PinManagerHitTest, PinFromHitOnlyFromPinHits)
{
    auto pin = std::make_shared<cPin>(kPinSetTypeUser3D, 0, nullptr);
    auto pinHit = std::make_shared<PinHit>(hitNode(), Vec3(), Vec3(), 1.0f);
    pinHit->setPin(pin);
    EXPECT_EQ(cPinManager::getPinFromHit(pinHit), pin);
    EXPECT_EQ(cPinManager::getPinFromHit(modelHit(kHeartObject, {})), nullptr);
    EXPECT_EQ(cPinManager::getPinFromHit(nullptr), nullptr);
}

} // namespace
