/*
 * Checks what shape, camera, vertex, mesh collection and text nodes report about themselves, and
 * when a text node redraws its image. The textual tests compare describe(prefix, separator) and
 * getProperties with literal strings, so number formatting, label spacing and line order are all
 * part of what is tested. The text tests share a fixture that counts the change events of the
 * node's image. A relevant change only marks the node dirty and the next getTexture draws, so a
 * test calls getTexture before comparing a new pixel size.
 */
#include "graphics/ShapeNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"
#include "imaging/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace zopGraphics;
using zopCore::cString;

namespace
{

// Returns the value of the first property with this name. The "(absent)" text keeps a missing
// property apart from one with an empty value and reads clearly in a failed comparison.
cString propertyValue(cNode const& node, char const* name, bool detailed = false)
{
    for (cNode::Property const& property : node.getProperties(detailed))
        if (property.first == cString(name))
            return property.second;
    return "(absent)";
}

TEST(ShapeNodes, DescribeAndListTheirDimensions)
{
    struct Case
    {
        std::shared_ptr<cNode> node;
        char const* description;
        char const* key;
        char const* value;
    };
    auto cylinder = std::make_shared<cCylinder>("c");
    cylinder->setHeight(2.5f);
    auto pyramid = std::make_shared<cPyramid>();
    pyramid->setBase({2, 3});
    // The prefix starts each line and the separator stands only between lines, so the cylinder's
    // two lines hold one bar and none at the end. Except for the cylinder's height and the
    // pyramid's base, the sizes are the defaults.
    Case const cases[] = {
        {std::make_shared<cSphere>(), ">  radius:     0.50", "radius", "0.50"},
        {std::make_shared<cCircle>(), ">  radius:     0.50", "radius", "0.50"},
        {cylinder, ">  height:     2.50|>  radius:     0.50", "height", "2.50"},
        {std::make_shared<cCone>(), ">  height:     1.00|>  radius:     0.50", "radius", "0.50"},
        {std::make_shared<cRectangle>(), ">  halfExtents:     (0.50, 0.50)", "halfExtents", "(0.50, 0.50)"},
        {std::make_shared<cCube>(), ">  halfExtents:     (0.50, 0.50, 0.50)", "halfExtents",
         "(0.50, 0.50, 0.50)"},
        {pyramid, ">  height:     1.00|>  base:     2.00 x 3.00", "base", "2.00 x 3.00"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(cNode::getTypeName(c.node->getType()).toStdString());
        EXPECT_EQ(c.node->describe(">", "|"), cString(c.description));
        EXPECT_EQ(propertyValue(*c.node, c.key), cString(c.value));
        EXPECT_EQ(propertyValue(*c.node, "nodeType"), cNode::getTypeName(c.node->getType()));
    }
}

TEST(ShapeNodes, CameraVisualizationBaseFollowsTheViewAngle)
{
    cCameraVisualization visualization;
    EXPECT_EQ(visualization.getBaseSize(), (zopMath::Vector2<float>{1, 1}));
    EXPECT_EQ(visualization.describe("", "|"), cString("  height:     1.00|  camera:     "));
    auto camera = std::make_shared<cCamera>(cCamera::Orthographic, "eye");
    // The angle is set on an orthographic camera and still decides the base: 2 * height 2 * tan(45
    // degrees) gives 4 on both sides.
    camera->setPerspectiveViewAngle(std::numbers::pi_v<float> / 2);
    visualization.setCamera(camera);
    visualization.setHeight(2);
    EXPECT_NEAR(visualization.getBaseSize().x, 4.0f, 1e-5f);
    EXPECT_NEAR(visualization.getBaseSize().y, 4.0f, 1e-5f);
    EXPECT_EQ(propertyValue(visualization, "camera"), cString("eye"));
}

TEST(ShapeNodes, VertexCoordinatesListCountsOnlyInDetail)
{
    cVertexCoordinates coordinates;
    // One coordinate and no tangent: the two lists are counted separately and may differ in
    // length.
    coordinates.getCoordinates().append({1, 2, 3});
    EXPECT_EQ(coordinates.describe("", "|"), cString("  vertex coordinate count: 1|  tangent count: 0"));
    EXPECT_EQ(propertyValue(coordinates, "vertex coordinate count"), cString("(absent)"));
    EXPECT_EQ(propertyValue(coordinates, "vertex coordinate count", true), cString("1"));
    EXPECT_EQ(propertyValue(coordinates, "tangent count", true), cString("0"));
    EXPECT_EQ(cVertexColors().getType(), kVertexColorsNode);
}

std::shared_ptr<cTriangleMeshNode> namedMesh(int i)
{
    return std::make_shared<cTriangleMeshNode>(std::make_shared<kwrGeometry::cTriangleMesh>(),
                                               cString::format("m%d", i));
}

TEST(MeshCollection, DescribesAtMostTenMeshes)
{
    cStateInvariantMeshCollection collection("set");
    EXPECT_EQ(collection.describe(">", "|"), cString(">  mesh count: 0|"));
    // The members' descriptions follow with a tab after the prefix.
    cString expected = ">  mesh count: 10|";
    for (int i = 0; i < 10; ++i)
    {
        auto const mesh = namedMesh(i);
        mesh->setTriangleRenderLimit(i + 1);
        collection.getMeshes().append(mesh);
        expected += mesh->describe(">\t", "|") + "|";
    }
    EXPECT_EQ(collection.describe(">", "|"), expected);
    auto const eleventh = namedMesh(10);
    // None of the first ten limits, 1 to 10, contains the digits 99, so finding them would mean
    // that the eleventh mesh had been described.
    eleventh->setTriangleRenderLimit(99);
    collection.getMeshes().append(eleventh);
    cString const eleven = collection.describe(">", "|");
    // The header ">  mesh count: 10|" is 18 characters long, so substring(18) leaves just the text
    // of the ten members. The "showing" remark appears only beyond ten.
    EXPECT_EQ(eleven, cString(">  mesh count: 11 (showing 10)|") + expected.substring(18));
    EXPECT_FALSE(eleven.contains("99"));
}

TEST(MeshCollection, HasContextObjectsThroughItsMembersAndReleasesThem)
{
    struct cMarker : cNodeContextObject
    {
        void release(int) override { ++released; }
        int released = 0;
    };
    cStateInvariantMeshCollection collection;
    auto member = namedMesh(0);
    collection.getMeshes().append(namedMesh(1));
    // The mesh that gets the marker is second, so the collection has to look past a first member
    // that holds nothing.
    collection.getMeshes().append(member);
    EXPECT_FALSE(collection.hasContextObjects());
    auto marker = std::make_shared<cMarker>();
    member->setContextObject(marker);
    EXPECT_TRUE(collection.hasContextObjects());
    // Releasing has to call release once on the object and also detach it, or the collection would
    // go on reporting context objects. The test's own shared pointer keeps the marker readable
    // afterwards.
    collection.releaseContextObjects(0);
    EXPECT_EQ(marker->released, 1);
    EXPECT_FALSE(collection.hasContextObjects());
}

// A text node counts its renderings through its image's change event.
class TextNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mText.getTexture(); // a new node is clean: nothing rendered
        // Connected after the first getTexture, so that creating the texture is not counted. The
        // fixture's address is the key with which TearDown removes the handler before the captured
        // pointer goes stale.
        mText.getTexture()->getImage()->mChangedEvent.connect(
            this, [this](zopImaging::cImage*, unsigned, unsigned) { ++mImageChanges; });
    }
    void TearDown() override { mText.getTexture()->getImage()->mChangedEvent.disconnect(this); }

    static std::shared_ptr<zopImaging::cImage> icon()
    {
        return std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{8, 8},
                                                    zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    }

    // Has to stay declared before mText, because members are initialised in order and mText is
    // bound to the node owned here.
    std::shared_ptr<cText> mTextNode = std::make_shared<cText>("label");
    cText& mText = *mTextNode;
    int mImageChanges = 0;
};

TEST_F(TextNodeTest, RendersOnceAfterAChangeAndOnlyWhenAsked)
{
    EXPECT_FALSE(mText.isDirty());
    EXPECT_TRUE(mText.isTextureCurrent());
    EXPECT_EQ(mText.getTexturePixelSize(), (zopMath::Vector2<uint32_t>{0, 0}));

    mText.setText("Hello");
    EXPECT_TRUE(mText.isDirty());
    EXPECT_EQ(mImageChanges, 0);
    mText.getTexture();
    // One rendering may raise several change events, so the count after the first is remembered
    // and compared later, not expected to be 1.
    int const afterFirst = mImageChanges;
    EXPECT_GT(afterFirst, 0);
    EXPECT_FALSE(mText.isDirty());
    zopMath::Vector2<uint32_t> const size = mText.getTexturePixelSize();
    EXPECT_GT(size.x, size.y);
    EXPECT_GT(size.y, 8u);
    mText.getTexture();
    EXPECT_EQ(mImageChanges, afterFirst);

    // Size and backface flags leave the texture valid; the font does not.
    mText.setSize({2, 2});
    mText.setBackfaceVisible(true);
    mText.setBackfaceText(true);
    EXPECT_FALSE(mText.isDirty());
    // The font is changed directly and not through a setter of the node, so the node has to learn
    // of the change from the font itself.
    mText.getTextRegion().getFont()->setSize(40);
    EXPECT_TRUE(mText.isDirty());
    EXPECT_GT(mText.getTexturePixelSize().y, 0u);
    mText.getTexture();
    EXPECT_GT(mText.getTexturePixelSize().y, size.y);
}

TEST_F(TextNodeTest, AnEmptyTextGivesAnEmptyImageOnceOrAnIconSquare)
{
    // Draws a real text first, so that the size 0 x 0 below comes from drawing the empty text and
    // not from the initial state.
    mText.setText("x");
    mText.getTexture();
    mText.setText("");
    mText.getTexture();
    EXPECT_EQ(mText.getTexturePixelSize(), (zopMath::Vector2<uint32_t>{0, 0}));
    // Nothing to show is what the empty image shows: no rendering on every request.
    EXPECT_FALSE(mText.isDirty());
    int const changes = mImageChanges;
    mText.getTexture();
    EXPECT_EQ(mImageChanges, changes);

    mText.setIcon(icon());
    EXPECT_TRUE(mText.isDirty());
    mText.getTexture();
    zopMath::Vector2<uint32_t> const square = mText.getTexturePixelSize();
    EXPECT_EQ(square.x, square.y);
    EXPECT_EQ(static_cast<int32_t>(square.x), mText.getIconSize() + 16);
    EXPECT_TRUE(mText.getText().isEmpty());
    // The icon square is as high as a line of text in the default font, which a second node
    // without an icon provides for comparison.
    cText wy;
    wy.setText("Wy");
    wy.getTexture();
    EXPECT_EQ(square.y, wy.getTexturePixelSize().y);
}

TEST_F(TextNodeTest, IconHitsLieInTheRightSquare)
{
    mText.getTextRegion().getFont()->setSize(32); // the icon square is the text height less 16
    mText.setText("A longer label");
    mText.setIcon(std::make_shared<zopImaging::cMultipleResolutionImage>(*icon()));
    mText.getTexture();
    ASSERT_GT(mText.getIconSize(), 8);
    float const width = static_cast<float>(mText.getTexturePixelSize().x);
    // The icon square, icon size + 16 pixels wide, lies at the right end; this is its left edge as
    // a fraction of the width. With a width of 200 and an icon size of 24 it would be (200 - 40) /
    // 200 = 0.8, so 0.81 hits the icon and 0.78 does not.
    float const iconStart = (width - static_cast<float>(mText.getIconSize() + 16)) / width;
    auto const hitAt = [&](float x) { return mText.makeTextHit({0, 0, 0}, {x, 0.5f}, nullptr, 1.0f); };
    EXPECT_TRUE(hitAt(0.999f)->isIconHit());
    EXPECT_TRUE(hitAt(iconStart + 0.01f)->isIconHit());
    EXPECT_FALSE(hitAt(iconStart - 0.02f)->isIconHit());
    auto const hit = hitAt(0.25f);
    EXPECT_EQ(hit->getTextureCoordinate(), (zopMath::Vector2<float>{0.25f, 0.5f}));
    EXPECT_EQ(getTextNode(*hit).get(), &mText);
    hit->reset();
    EXPECT_FALSE(hit->isIconHit());
}

TEST(TextNode, TakesARegionAndListsItsText)
{
    auto text = std::make_shared<cText>();
    cTextRegion region;
    region.setText("Label");
    auto font = std::make_shared<cFont>("DejaVu Sans", 20, true, false);
    region.setFont(font);
    text->setTextRegion(region);
    EXPECT_TRUE(text->isDirty());
    EXPECT_EQ(text->getText(), cString("Label"));
    text->getTexture();
    EXPECT_FALSE(text->isDirty());
    font->setItalic(true); // the region's new font is listened to
    EXPECT_TRUE(text->isDirty());
    EXPECT_EQ(text->describe("", "|"), cString());
    EXPECT_EQ(propertyValue(*text, "text"), cString("Label"));
    EXPECT_EQ(propertyValue(*text, "backfaceVisible"), cString("false"));
    ASSERT_EQ(text->getAttachedNodes().size(), 1u);
    EXPECT_EQ(text->getAttachedNodes()[0], text->getTexture());
}

} // namespace
