#include "GpuDevice.h"
#include "PinSceneFixtures.h"
#include "SceneRendering.h"
#include "graphics/HitRecords.h"
#include "graphics/HitTesting.h"
#include "graphics/ShapeNodes.h"
#include "graphics/cText.h"
#include "uibase/ManipulationEventArg.h"
#include "uibase/cImageButtonImageSet.h"
#include "volumeapp/PinHit.h"
#include "volumeapp/PlaneHit.h"
#include "volumeapp/cGraphicalPin.h"
#include "volumeapp/cPinHitValidator.h"
#include "volumeapp/cPinManager.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>

namespace
{

using namespace zopVolumeApp;
using pinfixtures::makePin;
using pinfixtures::makeSet;
using pinfixtures::TestPinScene;
using Vec3 = zopMath::Vector3<float>;
using HitPtr = std::unique_ptr<zopGraphics::GeometryHit>;

constexpr uint16_t kStructureA = 17;
constexpr uint16_t kStructureB = 42;

// A point of a scene and the direction a pick ray looks back along.
struct sTarget
{
    Vec3 mPoint;
    Vec3 mNormal;
};

std::shared_ptr<zopImaging::cImage> iconImage()
{
    return std::make_shared<zopImaging::cImage>(0, zopImaging::cImage::Size(8, 8),
                                                zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
}

// A pointer step: the primary mouse button unless told otherwise.
zopUI::ManipulationEventArg pointer(int32_t state, int32_t button = zopUI::kButtonLeft, uint8_t fingers = 0)
{
    zopUI::ManipulationEventArg event;
    event.state = state;
    event.mouseButtonType = button;
    event.fingerCount = fingers;
    event.sourceType = fingers > 0 ? zopUI::kSourceGesture : zopUI::kSourceMouse;
    return event;
}

// Two pins side by side, both standing up along +y with labelled heads: A in the
// dataset's set, B in the user's set with an edit icon at the end of its label.
// One frame is drawn through the headless renderer, which renders the labels and
// lays them out beside the heads; picks then go through the renderer's hit test.
class PinPickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        try
        {
            mRenderer = std::make_unique<zopRenderTool::cHeadlessRenderer>();
        }
        catch (std::exception const& error)
        {
            QRX_SKIP_WITHOUT_GPU(error.what());
        }
        mA = labelledPin(kPinSetTypeDataset, {-40.0f, 0.0f, 0.0f}, kStructureA, "Aorta");
        mB = labelledPin(kPinSetTypeUser3D, {40.0f, 0.0f, 0.0f}, kStructureB, "Heart");
        mDatasetPins->addPins({mA});
        mUserPins->addPins({mB});
        mManager->addPinSet(mDatasetPins, kPinSetTypeDataset);
        mManager->addPinSet(mUserPins, kPinSetTypeUser3D);
        mScene->initializePins(mManager, {kPinSetTypeDataset, kPinSetTypeUser3D});
        auto images =
            std::make_shared<zopUI::cImageButtonImageSet>(iconImage(), iconImage(), iconImage(), iconImage());
        graphicalPin(mB).setIconImages(images);
        graphicalPin(mB).setIconVisible(true);

        zopRenderTool::sRenderSettings settings;
        settings.width = 160;
        settings.height = 120;
        ASSERT_NE(mRenderer->render(mScene->mRoot, settings), nullptr);
        ASSERT_GT(graphicalPin(mB).getLabelNode()->getIconSize(), 0);
    }

    static PinPtr labelledPin(PinSetType type, Vec3 const& position, uint16_t structure, char const* label)
    {
        PinPtr pin = makePin(type, position);
        pin->setStructureId(structure);
        pin->setLabel(label);
        pin->setTextVisible(true);
        pin->setDirection({0.0f, 1.0f, 0.0f});
        return pin;
    }

    cGraphicalPin& graphicalPin(PinPtr const& pin) const
    {
        return *(pin == mA ? mDatasetPins : mUserPins)->getGraphicalPin(pin, mScene);
    }

    // The point of the pin's label at the texture coordinate (u, v), seen from the
    // front of the label.
    sTarget labelTarget(PinPtr const& pin, float u, float v) const
    {
        cGraphicalPin const& drawn = graphicalPin(pin);
        zopGraphics::cText const& label = *drawn.getLabelNode();
        zopMath::Vector2<uint32_t> const pixels = label.getTexturePixelSize();
        Vec3 const onQuad{(u - 0.5f) * static_cast<float>(pixels.x) * label.getSize().x,
                          (v - 0.5f) * static_cast<float>(pixels.y) * label.getSize().y, 0.0f};
        Vec3 const inHead =
            label.getTransform().transformPoint(onQuad) + Vec3(0.0f, 0.0f, drawn.getStemLength());
        cGraphicalPin::Placement const placement = drawn.getPlacement();
        return {placement.transformPoint(inHead),
                placement.transformVector(label.getTransform().transformVector({0.0f, 0.0f, 1.0f}))};
    }

    sTarget headTarget(PinPtr const& pin) const { return {graphicalPin(pin).getHeadPosition(), {0, 0, 1}}; }

    // The icon square at the end of the label: its centre in texture coordinates.
    sTarget iconTarget(PinPtr const& pin) const
    {
        zopGraphics::cText const& label = *graphicalPin(pin).getLabelNode();
        auto const width = static_cast<float>(label.getTexturePixelSize().x);
        float const iconCentre = width - 8.0f - static_cast<float>(label.getIconSize()) / 2.0f;
        return labelTarget(pin, iconCentre / width, 0.5f);
    }

    HitPtr pick(sTarget const& target)
    {
        return mRenderer->getRenderer().hitTest(mScene->mRoot, target.mPoint + target.mNormal * 50.0f,
                                                target.mNormal * -100.0f, zopGraphics::kHitTestOwnTesters);
    }

    std::shared_ptr<zopGraphics::NodeHit> hoverAt(sTarget const& target, bool pressed)
    {
        std::shared_ptr<zopGraphics::NodeHit> hit = pick(target);
        mScene->updatePinHover(hit, pressed);
        return hit;
    }

    std::unique_ptr<zopRenderTool::cHeadlessRenderer> mRenderer;
    std::shared_ptr<cPinManager> mManager = std::make_shared<cPinManager>();
    std::shared_ptr<TestPinScene> mScene = std::make_shared<TestPinScene>(nullptr, cPinScene::kNoAxis, false);
    std::shared_ptr<cPinSet> mDatasetPins = makeSet(kPinSetTypeDataset, "DatasetPins");
    std::shared_ptr<cPinSet> mUserPins = makeSet(kPinSetTypeUser3D, "User3DPins");
    PinPtr mA;
    PinPtr mB;
};

TEST_F(PinPickTest, PicksNameThePinAndThePartHit)
{
    HitPtr const head = pick(headTarget(mA));
    auto const* headHit = dynamic_cast<PinHit const*>(head.get());
    ASSERT_NE(headHit, nullptr);
    EXPECT_EQ(headHit->getPin(), mA);
    EXPECT_EQ(headHit->getObject(), kStructureA);
    EXPECT_EQ(headHit->getType(), cPinManager::getSceneObjectType(kPinSetTypeDataset));
    EXPECT_EQ(headHit->getIndex(), kPinHitHead);
    EXPECT_EQ(headHit->getLabelPoint(), (zopMath::Point2<int>{-1, -1}));
    EXPECT_NEAR(headHit->getDistance(), 50.0f - graphicalPin(mA).getHeadRadius(), 1e-3f);

    zopGraphics::cText const& label = *graphicalPin(mB).getLabelNode();
    auto const width = static_cast<int>(label.getTexturePixelSize().x);
    auto const height = static_cast<int>(label.getTexturePixelSize().y);
    // Image rows run from the top: a quarter down the label from its top edge.
    HitPtr const text = pick(labelTarget(mB, 0.25f, 0.75f));
    auto const* textHit = dynamic_cast<PinHit const*>(text.get());
    ASSERT_NE(textHit, nullptr);
    EXPECT_EQ(textHit->getPin(), mB);
    EXPECT_EQ(textHit->getObject(), kStructureB);
    EXPECT_EQ(textHit->getType(), cPinManager::getSceneObjectType(kPinSetTypeUser3D));
    EXPECT_EQ(textHit->getIndex(), kPinHitLabel);
    EXPECT_NEAR(textHit->getLabelPoint().x, width / 4, 1);
    EXPECT_NEAR(textHit->getLabelPoint().y, height / 4, 1);

    // The icon square sits 8 pixels in from the right, top and bottom edges.
    HitPtr const icon = pick(iconTarget(mB));
    auto const* iconHit = dynamic_cast<PinHit const*>(icon.get());
    ASSERT_NE(iconHit, nullptr);
    EXPECT_EQ(iconHit->getPin(), mB);
    EXPECT_EQ(iconHit->getIndex(), kPinHitEditIcon);
    zopMath::Point2<int> const point = iconHit->getLabelPoint();
    int const iconSize = label.getIconSize();
    EXPECT_GE(point.x, width - 8 - iconSize);
    EXPECT_LT(point.x, width - 8);
    EXPECT_GE(point.y, 8);
    EXPECT_LT(point.y, 8 + iconSize);

    std::unique_ptr<kwrGeometry::HitInfo> const copy = iconHit->clone();
    auto const* copied = dynamic_cast<PinHit const*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getPin(), mB);
    EXPECT_EQ(copied->getLabelPoint(), point);
    EXPECT_EQ(copied->getNode(), graphicalPin(mB).getLabelNode());
}

TEST_F(PinPickTest, StemCarriesThePinsTypeButNoPin)
{
    cGraphicalPin& drawn = graphicalPin(mA);
    Vec3 const stemMiddle = drawn.getPlacement().transformPoint({0.0f, 0.0f, drawn.getStemLength() / 2.0f});
    HitPtr const through = pick({stemMiddle, {0, 0, 1}});
    EXPECT_EQ(dynamic_cast<PinHit const*>(through.get()), nullptr);

    // A raw record on the stem, as the hit walk tags it below the pin.
    std::shared_ptr<zopGraphics::NodeHit> stemHit =
        drawn.getStemNode()->makeGeometryHit(stemMiddle, {0, 0, 1}, nullptr, 10.0f);
    stemHit->setObject(drawn.getHitObject(), drawn.getHitType(), 0);
    hoverAt(headTarget(mA), false);
    mScene->updatePinHover(stemHit, false);
    EXPECT_FLOAT_EQ(drawn.getHeadRadius(), cGraphicalPin::kDefaultHeadRadius);

    // A press there belongs to the pin but drags nothing.
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan)), 1);
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);
    EXPECT_FALSE(mManager->isInteractivePinActive());
}

TEST_F(PinPickTest, ValidatorDropsRecordsItCannotPlace)
{
    cGraphicalPin& drawn = graphicalPin(mB);
    zopGraphics::cRenderer& renderer = mRenderer->getRenderer();
    cPinHitValidator& validator = *cPinHitValidator::getShared();
    auto const rawHit = [](std::shared_ptr<zopGraphics::cNode> const& node) {
        return node->makeGeometryHit({}, {0, 0, 1}, nullptr, 1.0f);
    };

    // A label record that is no text hit.
    EXPECT_EQ(validator.validateHit(rawHit(drawn.getLabelNode()), renderer, mScene->mRoot), nullptr);
    // A head tested from a root that does not hold its pin.
    auto const elsewhere = std::make_shared<zopGraphics::cSeparator>("Elsewhere");
    EXPECT_EQ(validator.validateHit(rawHit(drawn.getHeadNode()), renderer, elsewhere), nullptr);
    // A head tested on its own, with no graphical pin above it.
    EXPECT_EQ(validator.validateHit(rawHit(drawn.getHeadNode()), renderer, drawn.getHeadNode()), nullptr);
    // A record without a node, and none at all.
    EXPECT_EQ(
        validator.validateHit(std::make_unique<zopGraphics::GeometryHit>(nullptr), renderer, mScene->mRoot),
        nullptr);
    EXPECT_EQ(validator.validateHit(nullptr, renderer, mScene->mRoot), nullptr);
    // The same head record below the scene's root is the pin's.
    HitPtr const valid = validator.validateHit(rawHit(drawn.getHeadNode()), renderer, mScene->mRoot);
    ASSERT_NE(dynamic_cast<PinHit const*>(valid.get()), nullptr);
    EXPECT_EQ(static_cast<PinHit const&>(*valid).getPin(), mB);
}

TEST_F(PinPickTest, HoverFollowsThePointerAcrossSets)
{
    cGraphicalPin const& a = graphicalPin(mA);
    cGraphicalPin const& b = graphicalPin(mB);
    hoverAt(headTarget(mA), false);
    EXPECT_FLOAT_EQ(a.getHeadRadius(), 7.5f);

    // Straight from A's head onto B's label: A returns to normal.
    hoverAt(labelTarget(mB, 0.25f, 0.5f), false);
    EXPECT_FLOAT_EQ(a.getHeadRadius(), cGraphicalPin::kDefaultHeadRadius);
    EXPECT_FLOAT_EQ(b.getColor().green, 0.5f);

    // On B's edit icon: the mouse-over image while resting, pressed while held.
    hoverAt(iconTarget(mB), false);
    EXPECT_EQ(b.getIconState(), cGraphicalPin::kIconMouseOver);
    hoverAt(iconTarget(mB), true);
    EXPECT_EQ(b.getIconState(), cGraphicalPin::kIconPressed);

    // A selected A keeps its selection look when the pointer leaves it for B.
    mManager->selectPin(mA);
    hoverAt(headTarget(mA), false);
    hoverAt(headTarget(mB), false);
    EXPECT_FLOAT_EQ(a.getHeadRadius(), 3.75f);
    EXPECT_FLOAT_EQ(b.getHeadRadius(), 7.5f);
    EXPECT_EQ(b.getIconState(), cGraphicalPin::kIconNormal);
}

TEST_F(PinPickTest, PointerOnAHeadDragsThePinUntilReleased)
{
    hoverAt(headTarget(mA), false);
    // Hovering, other buttons and two fingers are the view's own navigation.
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan, zopUI::kButtonNone)), 0);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan, zopUI::kButtonRight)), 0);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan, zopUI::kButtonNone, 2)), 0);
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);

    Vec3 const position = mA->getPosition();
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan)), 1);
    EXPECT_EQ(mManager->getDraggedPin(), mA);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationChanged)), 2);

    // Let go over a section plane where the mask names no structure.
    auto plane =
        std::make_shared<PlaneHit>(std::make_shared<zopGraphics::cRectangle>(), Vec3(), Vec3(0, 0, 1), 20.0f);
    plane->setLocation({5.0f, 5.0f, 0.0f});
    plane->setObject(2, 2, 0);
    // The view tells the manager and the scene where the pointer is.
    mManager->updateInteractivePin(mScene->getPinSetTypes(), mScene, nullptr, mScene->mRoot, plane);
    mScene->updatePinHover(plane, false);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationEnded)), 1);
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);
    EXPECT_FALSE(mManager->isInteractivePinActive());
    EXPECT_EQ(mA->getPosition(), position);
    EXPECT_TRUE(mDatasetPins->contains(mA));

    // Nothing runs any more.
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationChanged)), 0);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationEnded)), 0);
}

TEST_F(PinPickTest, PressOnALabelOrOffThePinsStartsNoDrag)
{
    hoverAt(labelTarget(mB, 0.25f, 0.5f), false);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan, zopUI::kButtonNone, 1)), 1);
    hoverAt(iconTarget(mB), true);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan)), 1);
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);
    EXPECT_FALSE(mManager->isInteractivePinActive());

    // A head under the pointer whose set was dropped since is no pin to drag.
    hoverAt(headTarget(mA), false);
    mManager->removePinSet(kPinSetTypeDataset);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan)), 1);
    EXPECT_EQ(mManager->getDraggedPin(), nullptr);

    auto model =
        std::make_shared<zopGraphics::NodeHit>(std::make_shared<zopGraphics::cSphere>(), Vec3(), 5.0f);
    model->setObject(kStructureA, 1, 1);
    mScene->updatePinHover(model, false);
    EXPECT_EQ(mScene->handlePinPointer(pointer(zopUI::kManipulationBegan)), 0);
}

} // namespace
