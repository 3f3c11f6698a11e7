/*
 * Checks how the pin manager follows the dataset it is given and how pins created through it are
 * labelled, placed and highlighted. A fixture connects to the manager's added and removed events
 * and writes them to one list of strings, so a test can compare both the kinds of events and their
 * order. Each dataset comes from a small helper that builds a new term database, so two calls give
 * unrelated datasets. The last test uses a pin set directly, without the manager, and walks a
 * database whose structures are each other's parent.
 */
#include "volumeapp/cPinManager.h"

#include "PinSceneFixtures.h"
#include "graphics/cTriangleMeshNode.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using pinfixtures::TestPinScene;
using zopVolumeApp::cPinManager;
using zopVolumeApp::cPinSet;
using zopVolumeApp::cVolumeAppDataset;
using zopVolumeApp::PinPtr;
using zopVolumeApp::PinSetType;

// A dataset over a term database of the heart (7) and the liver (9), each
// structure its own object.
std::shared_ptr<cVolumeAppDataset> makeDataset()
{
    auto database = std::make_shared<zopMorphidex::cMorphidex>();
    database->addStructure(std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0));
    database->addStructure(std::make_shared<zopMorphidex::cStructure>(9, "Liver", "Liver", 0));
    auto dataset = std::make_shared<cVolumeAppDataset>();
    // The structures must be in the database before this call, which makes the identity map that
    // gives them their objects. The cyclic test at the end adds its structures afterwards on
    // purpose, and they get none.
    dataset->initialize(database, nullptr, true);
    dataset->createDatasetPins();
    return dataset;
}

class PinManagerDatasetTest : public testing::Test
{
protected:
    PinManagerDatasetTest()
    {
        mManager.getPinSetAddedEvent().connect(this, [this](std::shared_ptr<cPinSet> pinSet, PinSetType type)
                                               { log("added", pinSet, type); });
        mManager.getPinSetRemovedEvent().connect(
            this, [this](std::shared_ptr<cPinSet> pinSet, PinSetType type) { log("removed", pinSet, type); });
    }

    void log(char const* what, std::shared_ptr<cPinSet> const& pinSet, PinSetType type)
    {
        // Writes the type as its number, so registering the user's set reads "added:3:User3DPins".
        // The tests compare the whole list, so an additional event or a different order fails
        // them.
        mEvents.push_back(std::string(what) + ":" + std::to_string(type) + ":" +
                          pinSet->getName().toStdString());
    }

    cPinManager mManager;
    std::vector<std::string> mEvents;
};

TEST_F(PinManagerDatasetTest, DatasetSwitchReplacesTheDatasetsSets)
{
    auto first = makeDataset();
    mManager.setDataset(first);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"added:1:DatasetPins", "added:3:User3DPins"}));
    EXPECT_EQ(mManager.getPinSet(zopVolumeApp::kPinSetTypeDataset), first->getDatasetPins());
    // Holding the old set here also keeps its address in use, so the inequality check after the
    // switch cannot be fooled by a new set allocated in the same place.
    std::shared_ptr<cPinSet> const firstUserPins = mManager.getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    EXPECT_TRUE(firstUserPins->areEditIconsAllowed());
    EXPECT_EQ(firstUserPins->getDataset(), first);

    mEvents.clear();
    // Setting the dataset that is already current must do nothing. If the sets were registered
    // again, the user's pins would be lost and listeners would see needless events.
    mManager.setDataset(first);
    EXPECT_TRUE(mEvents.empty());

    mManager.setDataset(makeDataset());
    // Both old sets are announced as removed before the first new one is added, so a listener
    // never sees sets of two datasets side by side.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"removed:1:DatasetPins", "removed:3:User3DPins",
                                                 "added:1:DatasetPins", "added:3:User3DPins"}));
    EXPECT_NE(mManager.getPinSet(zopVolumeApp::kPinSetTypeUser3D), firstUserPins);

    mEvents.clear();
    mManager.setDataset(nullptr);
    EXPECT_EQ(mEvents, (std::vector<std::string>{"removed:1:DatasetPins", "removed:3:User3DPins"}));
}

TEST_F(PinManagerDatasetTest, CreatedPinsSitInTheirModelsFrame)
{
    mManager.setDataset(makeDataset());
    mManager.setNewPinColor({0.0f, 1.0f, 0.0f});
    using Mesh = zopGraphics::cTriangleMeshNode::MeshPtr::element_type;
    auto node = std::make_shared<zopGraphics::cTriangleMeshNode>(std::make_shared<Mesh>(), "Heart");
    // The pin point below is given in the scene and stored relative to this node: with the node
    // moved to x = 10, the point (11, 2, 3) becomes (1, 2, 3).
    node->getTransform().setTranslation(zopMath::Vector3<float>(10.0f, 0.0f, 0.0f));

    // The empty label asks for a default one, which comes from structure 7 and reads "Heart".
    PinPtr const named = mManager.createPin(zopVolumeApp::kPinSetTypeUser3D, 7, "", {11.0f, 2.0f, 3.0f},
                                            {0.0f, 0.0f, 1.0f}, node);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getLabel(), "Heart");
    EXPECT_NE(named->getStructure(), nullptr);
    EXPECT_TRUE(named->isVisible());
    EXPECT_TRUE(named->isTextVisible());
    EXPECT_EQ(named->getColor().green, 1.0f);
    EXPECT_EQ(named->getPosition(), zopMath::Vector3<float>(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(mManager.getPinSet(zopVolumeApp::kPinSetTypeUser3D)->getPins().size(), 1u);

    // A label that is passed in wins over the structure's name "Liver", and without a node the
    // point is stored unchanged.
    PinPtr const custom = mManager.createPin(zopVolumeApp::kPinSetTypeUser3D, 9, "Mine", {1.0f, 1.0f, 1.0f},
                                             {0, 0, 1}, nullptr);
    EXPECT_EQ(custom->getLabel(), "Mine");
    EXPECT_EQ(custom->getPosition(), zopMath::Vector3<float>(1.0f, 1.0f, 1.0f));
    // The dataset registered sets of types 1 and 3 only, so there is no prosection set to take the
    // pin and the result is null.
    EXPECT_EQ(mManager.createPin(zopVolumeApp::kPinSetTypeProsection, 7, "", {}, {0, 0, 1}, nullptr),
              nullptr);

    // With structure id 0 and no structure object there is no name to fall back on, so the label
    // stays empty.
    auto unnamed = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
    EXPECT_EQ(mManager.makePinLabel(unnamed, 0, {zopVolumeApp::kPinSetTypeUser3D}), "");
}

// A new pin is named after its structure even in a language the term database
// holds no names in (its English name), so that it never shows without a label.
TEST_F(PinManagerDatasetTest, ANewPinInALanguageWithoutNamesTakesTheEnglishName)
{
    mManager.setDataset(makeDataset());
    zopVolumeApp::cPin::setLanguage(zopMorphidex::kLanguageOther);
    PinPtr const pin =
        mManager.createPin(zopVolumeApp::kPinSetTypeUser3D, 9, "", {}, {0.0f, 0.0f, 1.0f}, nullptr);
    // The language is static and shared by all pins. It is put back before the assertions because
    // a failing ASSERT_NE leaves the test at once, and later tests would then run in the wrong
    // language.
    zopVolumeApp::cPin::setLanguage(zopMorphidex::kLanguageEnglish);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->getLabel(), "Liver");
}

TEST_F(PinManagerDatasetTest, SelectionHighlightsThePin)
{
    auto dataset = makeDataset();
    mManager.setDataset(dataset);
    auto scene = std::make_shared<TestPinScene>(dataset, 3, false);
    // The scene wants shared ownership, but the manager is a member of the fixture. The empty
    // deleter keeps the last shared pointer from deleting it.
    auto manager = std::shared_ptr<cPinManager>(&mManager, [](cPinManager*) {});
    scene->initializePins(manager, {zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D});
    PinPtr const first = mManager.createPin(zopVolumeApp::kPinSetTypeUser3D, 7, "", {}, {0, 0, 1}, nullptr);
    PinPtr const second = mManager.createPin(zopVolumeApp::kPinSetTypeUser3D, 9, "", {}, {0, 0, 1}, nullptr);
    std::shared_ptr<cPinSet> const userPins = mManager.getPinSet(zopVolumeApp::kPinSetTypeUser3D);

    mManager.selectPin(first);
    // Selection enlarges the head by half, from 2.5 to 3.75. Selecting another pin, or null,
    // brings the previous head back to 2.5 without a separate call to deselect it.
    EXPECT_FLOAT_EQ(userPins->getGraphicalPin(first, scene)->getHeadRadius(), 3.75f);
    mManager.selectPin(second);
    EXPECT_FLOAT_EQ(userPins->getGraphicalPin(first, scene)->getHeadRadius(), 2.5f);
    EXPECT_FLOAT_EQ(userPins->getGraphicalPin(second, scene)->getHeadRadius(), 3.75f);
    mManager.selectPin(nullptr);
    EXPECT_FLOAT_EQ(userPins->getGraphicalPin(second, scene)->getHeadRadius(), 2.5f);

    // A dataset switch drops the selected pin's set, and the selection with it.
    std::vector<PinPtr> selections;
    // Connected only now, so the selections made above are not recorded and the list holds just
    // the selection of the first pin and the null that follows the switch.
    mManager.getSelectedPinChangedEvent().connect(this,
                                                  [&selections](PinPtr pin) { selections.push_back(pin); });
    mManager.selectPin(first);
    mManager.setDataset(makeDataset());
    EXPECT_EQ(mManager.getSelectedPin(), nullptr);
    EXPECT_EQ(mManager.getSelectedPinSet(), nullptr);
    EXPECT_EQ(selections, (std::vector<PinPtr>{first, nullptr}));
    // The handler writes to a local vector, while the manager lives on in the fixture until after
    // the test body. It is disconnected before that vector goes away.
    mManager.getSelectedPinChangedEvent().disconnect(this);
    // Dropping the sets drops their drawings, which hold the scene.
    mManager.setDataset(nullptr);
}

TEST(PinModelTest, TheWalkUpTheAnatomyEndsInACyclicDatabase)
{
    auto database = std::make_shared<zopMorphidex::cMorphidex>();
    auto dataset = std::make_shared<cVolumeAppDataset>();
    dataset->initialize(database, nullptr, true);
    // Added after the identity map was made: neither structure has an object.
    auto first = std::make_shared<zopMorphidex::cStructure>(21, "First", "First", 0);
    auto second = std::make_shared<zopMorphidex::cStructure>(22, "Second", "Second", 0);
    database->addStructure(first);
    database->addStructure(second);
    // Makes 21 the parent of 22 and 22 the parent of 21. Looking for a model from 21 leads to 22
    // and back to 21 without meeting an object, so the search has to stop by itself and report no
    // model and object id 0.
    zopMorphidex::cStructure::addChild(1, first, second);
    zopMorphidex::cStructure::addChild(1, second, first);

    cPinSet pinSet("User3DPins", zopVolumeApp::kPinSetTypeUser3D, nullptr, dataset);
    auto pin = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 21, first);
    pin->setStructureAvailable(true);
    EXPECT_EQ(pinSet.getPinModel(pin), nullptr);
    EXPECT_EQ(pinSet.getStructureModelTransform(21).mObjectId, 0);
}

} // namespace
