/*
 * Checks the scene that shows prosections: the turned space its contents hang in, the pin sets it
 * takes from a pin manager, ray picking, and the camera range. Pin sets and pickable nodes hang
 * below the space node, so their coordinates are the prosection's and not the world's, and picking
 * has to carry its ray through the inverse transform. The last test joins the scene to a loaded
 * prosection and repeats load, show and unload to see that nothing is left behind.
 */
#include "PickingRenderer.h"
#include "ProsectionFixtures.h"
#include "TempFolder.h"

#include "graphics/HitRecords.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cHitTester.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using namespace zopVolumeApp;
using Vec3 = zopMath::Vector3<float>;

namespace
{

// Takes over its node's hit test: answers with a hit on its node and keeps the
// ray as it arrives in the node's frame.
class cRecordingTester : public zopGraphics::cHitTester
{
public:
    bool handlesHitTest() const override { return true; }
    // Answers any ray with distance 1, so a hit shows that the ray reached the node and not that
    // it met geometry. The two vectors come in the frame of the node, here below the turned space.
    HitPtr ownRayTest(std::shared_ptr<zopGraphics::cNode> const& node, zopMath::TransformT<float> const&,
                      Vec3 const& localOrigin, Vec3 const& localDirection, zopGraphics::sRay const&) override
    {
        mLocalOrigin = localOrigin;
        mLocalDirection = localDirection;
        return std::make_unique<zopGraphics::GeometryHit>(node, localOrigin, Vec3(0, 0, 1), 1.0f);
    }
    Vec3 mLocalOrigin;
    Vec3 mLocalDirection;
};

void expectNear(Vec3 const& actual, Vec3 const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::shared_ptr<cPinSet> makeSet(PinSetType type, char const* name)
{
    return std::make_shared<cPinSet>(name, type, std::make_shared<cPinStateApplier>(true), nullptr);
}

// A camera at (0, 0, 100) looking down -z.
std::shared_ptr<zopGraphics::cCamera> frontCamera()
{
    auto camera = std::make_shared<zopGraphics::cCamera>(0, zopCore::cString("Camera"));
    camera->setPosition({0, 0, 100});
    return camera;
}

} // namespace

TEST(ProsectionScene, SpaceTurnsProsectionZIntoWorldY)
{
    auto scene = std::make_shared<cProsectionScene>();
    EXPECT_EQ(scene->getRootNode()->getName(), zopCore::cString("Prosection Scene"));
    ASSERT_EQ(scene->getRootNode()->getNodes().count(), 1u);
    EXPECT_EQ(scene->getRootNode()->getNode(0), scene->getSpaceNode());
    EXPECT_EQ(scene->getSpaceNode()->getName(), zopCore::cString("Prosection Space"));

    expectNear(scene->getSpaceTransform().transformPoint({0, 0, 1}), {0, 1, 0});
    expectNear(scene->getInverseSpaceTransform().transformPoint({0, 1, 0}), {0, 0, 1});
    // The round trip shows that the two transforms undo each other; the two checks before it fix
    // the direction of the turn.
    expectNear(scene->getInverseSpaceTransform().transformPoint(
                   scene->getSpaceTransform().transformPoint({2, -3, 5})),
               {2, -3, 5});
    EXPECT_EQ(scene->getAxis(), 3);
    EXPECT_EQ(scene->getPinDirectionMode(), 2);
    EXPECT_EQ(scene->getDataset(), nullptr);
    EXPECT_FALSE(scene->isFollowingModels());
}

TEST(ProsectionScene, ProsectionPinSetsHangInsideTheSpace)
{
    auto manager = std::make_shared<cPinManager>();
    auto scene = std::make_shared<cProsectionScene>();
    // The scene takes the two listed types and leaves the dataset type out. The pins are set up
    // before any set is added, so sets have to be picked up as the manager receives them.
    scene->initializePins(manager, {kPinSetTypeProsection, kPinSetTypeUserProsection});

    auto prosection = makeSet(kPinSetTypeProsection, "ProsectionPins");
    auto user = makeSet(kPinSetTypeUserProsection, "UserProsectionPins");
    auto dataset = makeSet(kPinSetTypeDataset, "DatasetPins");
    manager->addPinSet(prosection, kPinSetTypeProsection);
    // Sits between the two accepted sets, so the user set landing at index 1 shows that this one
    // left no gap.
    manager->addPinSet(dataset, kPinSetTypeDataset);
    manager->addPinSet(user, kPinSetTypeUserProsection);

    auto const& pinsNode = scene->getPinsNode();
    ASSERT_EQ(scene->getSpaceNode()->getNodes().count(), 1u);
    EXPECT_EQ(scene->getSpaceNode()->getNode(0), pinsNode);
    EXPECT_EQ(pinsNode->getName(), zopCore::cString("Pins"));
    ASSERT_EQ(pinsNode->getNodes().count(), 2u);
    EXPECT_EQ(pinsNode->getNode(0), prosection->getPinSetNode(scene));
    EXPECT_EQ(pinsNode->getNode(1), user->getPinSetNode(scene));
    EXPECT_EQ(dataset->getPinSetNode(scene), nullptr);

    // Removal closes the gap: the user set moves from index 1 to 0.
    manager->removePinSet(kPinSetTypeProsection);
    ASSERT_EQ(pinsNode->getNodes().count(), 1u);
    EXPECT_EQ(pinsNode->getNode(0), user->getPinSetNode(scene));
    manager->removePinSet(kPinSetTypeUserProsection);
    EXPECT_TRUE(pinsNode->getNodes().isEmpty());
}

TEST(ProsectionScene, PicksThroughTheSpaceAndMissesWithAnEmptyHit)
{
    auto scene = std::make_shared<cProsectionScene>();
    auto camera = frontCamera();
    cPickingRenderer renderer;
    zopMath::Dimension2<int> const viewport{200, 100};

    Vec3 start;
    Vec3 end;
    // (100, 50) is the centre of a 200 x 100 viewport. A miss still returns a hit object, with no
    // node and the largest float as distance, and still fills in start and end.
    auto miss = scene->hitTest(renderer, *camera, {100, 50}, viewport, start, end);
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->getNode(), nullptr);
    EXPECT_EQ(miss->getDistance(), std::numeric_limits<float>::max());
    // The centre pixel's ray runs from near to far along -z.
    EXPECT_NEAR(start.x, 0, 1e-3f);
    EXPECT_NEAR(start.y, 0, 1e-3f);
    EXPECT_GT(start.z, end.z);

    auto tester = std::make_shared<cRecordingTester>();
    auto target = std::make_shared<zopGraphics::cSeparator>("Target");
    // The separator has no geometry of its own; the tester is what makes it answer.
    target->setHitTester(tester);
    scene->getSpaceNode()->addNode(target);
    // Same camera and pixel as the miss above, so the start point found there also describes this
    // ray.
    auto hit = scene->hitTest(renderer, *camera, {100, 50}, viewport);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getNode(), target);
    // Inside the space the world's -z view runs along the prosection's y axis.
    expectNear(tester->mLocalOrigin, scene->getInverseSpaceTransform().transformPoint(start));
    Vec3 direction = tester->mLocalDirection;
    // Only the direction is compared, so its length is taken out first: world (0, 0, -1) becomes
    // (0, 1, 0) in the space.
    direction.normalize();
    expectNear(direction, {0, 1, 0});
}

TEST(ProsectionScene, ConfigureCameraSetsTheViewRange)
{
    zopGraphics::cCamera fresh(0, zopCore::cString("Fresh"));
    cProsectionScene::configureCamera(fresh);
    EXPECT_EQ(fresh.getNearDistance(), 1.0f);
    EXPECT_EQ(fresh.getFarDistance(), 5000.0f);

    // Already configured (near raised to far x 0.001): nothing moves.
    zopGraphics::cCamera configured(0, zopCore::cString("Configured"));
    configured.setFarDistance(5000);
    configured.setNearDistance(5);
    int changes = 0;
    // Connected after the setup, so the count covers configureCamera alone. A near distance of 5
    // is 5000 x 0.001 and must survive, though a fresh camera gets 1.
    configured.cameraChanged.connect(&changes, [&](zopGraphics::cCamera*) { ++changes; });
    cProsectionScene::configureCamera(configured);
    EXPECT_EQ(configured.getNearDistance(), 5.0f);
    EXPECT_EQ(configured.getFarDistance(), 5000.0f);
    EXPECT_EQ(changes, 0);
}

// A prosection's pins reach the scenes that start showing them once it is
// loaded; unloading drops the drawings and the listener, so loads repeat.
TEST(ProsectionScene, LoadedProsectionNamesItsPinsInEachScene)
{
    TempFolder folder;
    folder.write("p/a.obj", prosectionFixtures::objTetrahedra({0}));
    folder.write("p/pins.json", R"({"pins": [{"label": {"name": "Apex"}, "position": [0, 0, 1]},
                                             {"label": {"name": "Base"}, "position": [1, 0, 0]}]})");
    std::string error;
    auto document = json11::Json::parse(R"({"models": [{"name": "a.obj"}], "pins": "pins.json"})", error);
    // The document comes from memory, while a.obj and pins.json are looked up in p/ and the last
    // argument names the surrounding dataset folder.
    cProsection prosection(document, zopIO::cUNCPath(folder.path("p/")), zopIO::cPath(folder.path()));
    auto const& pinSet = prosection.getPinSet();
    ASSERT_NE(pinSet, nullptr);

    auto manager = std::make_shared<cPinManager>();
    auto scene = std::make_shared<cProsectionScene>();
    scene->initializePins(manager, {kPinSetTypeProsection, kPinSetTypeUserProsection});
    // The second round meets whatever the first left behind, so unload has to restore the starting
    // state.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(prosection.load(nullptr, false));
        EXPECT_TRUE(pinSet->areGraphicalPinsEnabled());
        // Showing the set after load matters: the naming listener is in place by then and names
        // the drawings as the scene starts showing them.
        manager->addPinSet(pinSet, kPinSetTypeProsection);
        auto const& pins = pinSet->getPins();
        ASSERT_EQ(pins.size(), 2u);
        for (auto const& pin : pins)
        {
            EXPECT_TRUE(pin->isVisible());
            EXPECT_FALSE(pin->isTextVisible());
            auto graphicalPin = pinSet->getGraphicalPin(pin, scene);
            ASSERT_NE(graphicalPin, nullptr);
            EXPECT_EQ(graphicalPin->getName(), zopCore::cString("Prosection Pin ") + pin->getLabel());
        }
        EXPECT_EQ(pinSet->getGraphicalPin(pins[0], scene)->getName(),
                  zopCore::cString("Prosection Pin Apex"));
        manager->removePinSet(kPinSetTypeProsection);
        prosection.unload();
        EXPECT_FALSE(pinSet->areGraphicalPinsEnabled());
    }

    // With the pins wired by the caller, no listener names them.
    ASSERT_TRUE(prosection.load(nullptr, true));
    manager->addPinSet(pinSet, kPinSetTypeProsection);
    // A listener left over from the two earlier loads would name this pin "Prosection Pin Apex"
    // instead of the default "Pin".
    EXPECT_EQ(pinSet->getGraphicalPin(pinSet->getPins()[0], scene)->getName(), zopCore::cString("Pin"));
}
