/*
 * Checks the geometry, label layout, visibility and edit icon of a graphical pin without drawing a
 * scene. Small helpers build a pin, its graphical counterpart and an empty mesh node to act as the
 * model. The tests then change one input at a time and read back transforms and enabled flags.
 * Label positions depend on the height of the rendered text, so label tests either render the text
 * first or fire the frame event by hand.
 */
#include "volumeapp/cGraphicalPin.h"

#include "graphics/RenderState.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"
#include "uibase/cImageButtonImageSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using zopMath::Vector3;
using zopVolumeApp::cGraphicalPin;
using zopVolumeApp::cPin;
using zopVolumeApp::PinPtr;
using zopVolumeApp::PinSetType;

constexpr float kTolerance = 1e-4f;

// Compares each component on its own with an absolute tolerance, so a failure names the axis that
// is off.
void expectNear(Vector3<float> const& actual, Vector3<float> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

PinPtr makePin(PinSetType type = zopVolumeApp::kPinSetTypeUser3D, bool visible = true)
{
    auto pin = std::make_shared<cPin>(type, 0, nullptr);
    pin->setVisible(visible);
    return pin;
}

std::shared_ptr<cGraphicalPin> makeGraphicalPin(PinPtr const& pin)
{
    return std::make_shared<cGraphicalPin>(pin, zopVolumeApp::kSceneObjectUser3DPin, false, "Pin");
}

std::shared_ptr<zopGraphics::cTriangleMeshNode> makeMeshNode()
{
    using Mesh = zopGraphics::cTriangleMeshNode::MeshPtr::element_type;
    return std::make_shared<zopGraphics::cTriangleMeshNode>(std::make_shared<Mesh>(), "Model");
}

// The label's rendered height in scene units.
float renderLabel(cGraphicalPin& graphicalPin, char const* text)
{
    // The order matters: the text is set, getTexture is called for its effect with the result
    // dropped, and the pixel size is read after that. Pixel height times the label's y size gives
    // scene units.
    zopGraphics::cText& label = *graphicalPin.getLabelNode();
    graphicalPin.setLabelText(text);
    label.getTexture();
    return static_cast<float>(label.getTexturePixelSize().y) * label.getSize().y;
}

TEST(GraphicalPinTest, NewPinGeometry)
{
    auto graphicalPin = makeGraphicalPin(makePin());
    EXPECT_FLOAT_EQ(graphicalPin->getHeadRadius(), 2.5f);
    EXPECT_FLOAT_EQ(graphicalPin->getStemRadius(), 0.5f);
    EXPECT_FLOAT_EQ(graphicalPin->getStemLength(), 12.5f);
    expectNear(graphicalPin->getHeadPosition(), {0.0f, 0.0f, 12.5f});
    // The stem transform follows the head offset: the stem is centred half way.
    auto stemTransform =
        std::dynamic_pointer_cast<zopGraphics::cTransform>(graphicalPin->findNode("Stem", false));
    ASSERT_NE(stemTransform, nullptr);
    // Adding the head offset of 12.5 must give 6.25, so the stem's own translation is -6.25 in z:
    // it is measured back from the head, not up from the tip.
    expectNear(stemTransform->getTranslation() + Vector3<float>(0.0f, 0.0f, 12.5f), {0.0f, 0.0f, 6.25f});
    EXPECT_FLOAT_EQ(graphicalPin->getLabelOffset(), 7.5f);
    EXPECT_EQ(graphicalPin->getColor().red, 1.0f);
    EXPECT_EQ(graphicalPin->getHitType(), 4);
}

TEST(GraphicalPinTest, LabelKeepsClearOfTheHead)
{
    auto graphicalPin = makeGraphicalPin(makePin());
    float const height = renderLabel(*graphicalPin, "Aorta");
    ASSERT_GT(height, 0.0f);
    struct sCase
    {
        float mOffset;
        float mDistance;
    };
    // Offsets shorter than the head radius of 2.5 are pushed out to it with their sign kept, so 1
    // becomes 2.5 and -1 becomes -2.5. Longer ones such as -3 stay as given.
    sCase const cases[] = {{7.5f, 7.5f}, {1.0f, 2.5f}, {-3.0f, -3.0f}, {-1.0f, -2.5f}};
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mOffset);
        graphicalPin->setLabelOffset(c.mOffset);
        // The text has already been rendered, so its height is known and the new offset is applied
        // at once.
        EXPECT_FALSE(graphicalPin->isLabelLayoutPending());
        // The distance runs to the near edge of the label, while the translation places its
        // centre, so half the height is added away from the head. With a height of 4, an offset of
        // 1 ends at 2.5 + 2 = 4.5 and -1 ends at -4.5.
        float const expected = c.mDistance + (c.mDistance > 0 ? height / 2.0f : -height / 2.0f);
        expectNear(graphicalPin->getLabelNode()->getTransform().getTranslation(), {0.0f, expected, 0.0f});
    }
}

TEST(GraphicalPinTest, UnrenderedLabelWaitsForItsText)
{
    auto graphicalPin = makeGraphicalPin(makePin());
    graphicalPin->setLabelText("Heart");
    graphicalPin->setLabelOffset(9.0f);
    // Nothing has rendered the text yet, so there is no height to lay the label out with and the
    // offset has to wait.
    EXPECT_TRUE(graphicalPin->isLabelLayoutPending());

    // The next frame lays the label out with the height of its rendered text.
    zopGraphics::RenderState state;
    graphicalPin->renderBegin.fire(*graphicalPin, state);
    EXPECT_FALSE(graphicalPin->isLabelLayoutPending());
    zopGraphics::cText const& label = *graphicalPin->getLabelNode();
    float const height = static_cast<float>(label.getTexturePixelSize().y) * label.getSize().y;
    ASSERT_GT(height, 0.0f);
    expectNear(label.getTransform().getTranslation(), {0.0f, 9.0f + height / 2.0f, 0.0f});
}

TEST(GraphicalPinTest, LabelSideFollowsTheTextNormal)
{
    PinPtr const pin = makePin();
    pin->setTextNormal({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    cGraphicalPin graphicalPin(pin, zopVolumeApp::kSceneObjectUser3DPin, true, "Pin");
    // The direction points against the text normal of +z, so the default offset of 7.5 changes
    // sign. Turning the direction back to +z below restores the positive side, which shows that
    // the side is chosen anew at each placement.
    graphicalPin.setPlacement({}, {0.0f, 0.0f, -1.0f}, {}, false);
    EXPECT_FLOAT_EQ(graphicalPin.getLabelOffset(), -7.5f);
    graphicalPin.setPlacement({}, {0.0f, 0.0f, 1.0f}, {}, false);
    EXPECT_FLOAT_EQ(graphicalPin.getLabelOffset(), 7.5f);
}

TEST(GraphicalPinTest, PlacementLaysTheStemAlongTheDirection)
{
    auto graphicalPin = makeGraphicalPin(makePin());
    graphicalPin->setPlacement({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {}, false);
    // The head sits one stem length along the direction from the placed point: 1 + 12.5 = 13.5 in
    // x, with y and z unchanged.
    expectNear(graphicalPin->getHeadPosition(), {13.5f, 2.0f, 3.0f});
    expectNear(graphicalPin->getPlacement().getTranslation(), {1.0f, 2.0f, 3.0f});
}

TEST(GraphicalPinTest, DisplayModes)
{
    struct sCase
    {
        int mPinMode;
        int mStemMode;
        bool mPinVisible;
        bool mShown;
        bool mStemShown;
    };
    // Pin mode 0 hides the pin, 1 shows it whatever its own flag says, and 2 follows that flag.
    // The stem modes work alike, but the last case shows that stem mode 2 follows the pin's flag
    // and not the shown state: the pin is forced on while its stem stays hidden.
    sCase const cases[] = {
        {0, 0, true, false, false}, {1, 1, false, true, true},   {2, 0, true, true, false},
        {2, 2, true, true, true},   {2, 2, false, false, false}, {1, 2, false, true, false},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mPinMode << "," << c.mStemMode << " visible " << c.mPinVisible);
        auto graphicalPin = makeGraphicalPin(makePin(zopVolumeApp::kPinSetTypeUser3D, c.mPinVisible));
        graphicalPin->setDisplayModes(c.mPinMode, c.mStemMode);
        EXPECT_EQ(graphicalPin->isEnabled(), c.mShown);
        EXPECT_EQ(graphicalPin->getStemNode()->isEnabled(), c.mStemShown);
    }
}

TEST(GraphicalPinTest, FollowsItsModelNode)
{
    auto node = makeMeshNode();
    node->getTransform().setTranslation(Vector3<float>(10.0f, 0.0f, 0.0f));
    auto graphicalPin = makeGraphicalPin(makePin(zopVolumeApp::kPinSetTypeUser3D, false));
    graphicalPin->setModelNode(node);
    graphicalPin->setPlacement({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, {}, true);
    // The position given is relative to the model, so the model's x of 10 is added to 1. When the
    // node moves to 20 the placement follows to 21 without another setPlacement, and the local
    // placement keeps the original values.
    expectNear(graphicalPin->getPlacement().getTranslation(), {11.0f, 2.0f, 3.0f});

    node->getTransform().setTranslation(Vector3<float>(20.0f, 0.0f, 0.0f));
    expectNear(graphicalPin->getPlacement().getTranslation(), {21.0f, 2.0f, 3.0f});
    expectNear(graphicalPin->getLocalPlacement().getTranslation(), {1.0f, 2.0f, 3.0f});

    // A user pin shows and hides with its model alone.
    EXPECT_TRUE(graphicalPin->isEnabled());
    node->setEnabled(false);
    EXPECT_FALSE(graphicalPin->isEnabled());
    node->setEnabled(true);
    EXPECT_TRUE(graphicalPin->isEnabled());

    // After detaching, the placement falls back to the local values, and moving the former model
    // no longer reaches the pin.
    graphicalPin->setModelNode(nullptr);
    node->getTransform().setTranslation(Vector3<float>(30.0f, 0.0f, 0.0f));
    expectNear(graphicalPin->getPlacement().getTranslation(), {1.0f, 2.0f, 3.0f});
}

TEST(GraphicalPinTest, DatasetPinNeedsItsOwnVisibilityAndItsModel)
{
    auto node = makeMeshNode();
    PinPtr const pin = makePin(zopVolumeApp::kPinSetTypeDataset, false);
    auto graphicalPin = makeGraphicalPin(pin);
    graphicalPin->setModelNode(node);
    EXPECT_FALSE(graphicalPin->isEnabled());
    pin->setVisible(true);
    // The pin's own flag is changed on the pin object, so the graphical pin is told to look at it
    // again. The model node's flag, by contrast, takes effect below with no such call.
    graphicalPin->updateVisibility();
    EXPECT_TRUE(graphicalPin->isEnabled());
    node->setEnabled(false);
    EXPECT_FALSE(graphicalPin->isEnabled());
}

TEST(GraphicalPinTest, EditIconShowsTheStateImage)
{
    auto image = []
    {
        // Each call makes a separate image, so the pointer comparisons below can tell which of the
        // four is shown.
        return std::make_shared<zopImaging::cImage>(0, zopImaging::cImage::Size(4, 4),
                                                    zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    };
    auto images = std::make_shared<zopUI::cImageButtonImageSet>(image(), image(), image(), image());
    auto graphicalPin = makeGraphicalPin(makePin());
    graphicalPin->setIconImages(images);
    EXPECT_EQ(graphicalPin->getLabelNode()->getIcon(), nullptr);
    graphicalPin->setIconVisible(true);
    EXPECT_EQ(graphicalPin->getLabelNode()->getIcon(), images->upImage());
    graphicalPin->setIconState(true, true);
    // With both arguments true the mouse-over state wins; the down image appears once the first
    // argument is false.
    EXPECT_EQ(graphicalPin->getIconState(), cGraphicalPin::kIconMouseOver);
    EXPECT_EQ(graphicalPin->getLabelNode()->getIcon(), images->mouseOverImage());
    graphicalPin->setIconState(false, true);
    EXPECT_EQ(graphicalPin->getLabelNode()->getIcon(), images->downImage());
    graphicalPin->setIconVisible(false);
    EXPECT_EQ(graphicalPin->getLabelNode()->getIcon(), nullptr);
}

} // namespace
