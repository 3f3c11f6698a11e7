/*
 * Checks the nodes that hold drawing state: transforms, materials, render options and lights. Most
 * tests follow one pattern: connect a counter or a list of codes to a node's change event, call
 * setters, and compare what arrived. A setter given the value already held must stay silent, so
 * the expected lists also pin down the default values. The describe and property texts are
 * compared literally, including spacing and number of decimals. The transform tests also work out
 * mapped points, which fixes the order in which the parts of a transform apply.
 */
#include "graphics/AppearanceNodes.h"
#include "graphics/LightNodes.h"
#include "graphics/TransformComposition.h"
#include "graphics/TransformNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zopGraphics;
using Vec = zopMath::Vector3<float>;
using Color = zopMath::Color3<float>;

namespace
{

// Compares with a fixed tolerance because the angles are rounded floats: a quarter turn given as
// 1.5707964 leaves a tiny remainder where the exact result is 0.
void expectNear(Vec const& actual, Vec const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

std::vector<zopCore::cString> keys(cNode::PropertyList const& properties)
{
    std::vector<zopCore::cString> result;
    for (auto const& property : properties)
        result.push_back(property.first);
    return result;
}

} // namespace

TEST(TransformNodesTest, VectorSettersCompareRelatively)
{
    cTranslation translation;
    int fired = 0;
    translation.changed.connect(&fired, [&](cTranslation&) { ++fired; });
    translation.setTranslation({1, 1, 1});
    translation.setTranslation({1, 1, 1});
    translation.setTranslation({1.0000001f, 1, 1});
    EXPECT_EQ(fired, 1);
    translation.setTranslation({1.001f, 1, 1});
    EXPECT_EQ(fired, 2);

    cRotation rotation;
    int turned = 0;
    rotation.changed.connect(&turned, [&](cRotation&) { ++turned; });
    rotation.setRotation({0.00005f, 0, 0, 1});
    EXPECT_EQ(turned, 0);
    // The tiny turn is not just left unreported, it is not stored either: the rotation is still
    // exactly the identity.
    EXPECT_EQ(rotation.getRotation(), zopMath::QuaternionT<float>::identity);
    rotation.setRotation(zopMath::QuaternionT<float>::fromAxisAngle({0, 0, 1}, 0.5f));
    EXPECT_EQ(turned, 1);
}

TEST(TransformNodesTest, PointMappingInBothOrders)
{
    cTransform transform;
    transform.setCenter({1, 0, 0});
    transform.setScaleFactor({2, 2, 2});
    transform.setTranslation(Vec{0, 0, 5});
    // In the default order the centre leaves no trace in the result: x is 2 * 2 = 4, and the
    // translation adds 5 in z.
    expectNear(transform.transformPoint({2, 0, 0}), {4, 0, 5});
    transform.setOperationsOrder(zopMath::TransformT<float>::kScaleRotate);
    // Now the scaling is done about the centre at x = 1, so x becomes (2 - 1) * 2 + 1 = 3.
    expectNear(transform.transformPoint({2, 0, 0}), {3, 0, 5});
    EXPECT_EQ(transform.getProperties(false).back(), cNode::Property("operationsOrder", "ScaleRotate"));
}

TEST(TransformNodesTest, LookAtAimsTheZAxisAwayFromTheTarget)
{
    cTransform transform;
    // The arguments are the eye, the target and the up direction. The eye becomes the translation.
    // The view runs along +X, so the local Z axis has to end up at -X.
    transform.lookAt({0, 0, 5}, {5, 0, 5}, {0, 1, 0});
    auto const& q = transform.getRotation();
    expectNear(transform.getTranslation(), {0, 0, 5});
    expectNear(q.rotateVector({0, 0, 1}), {-1, 0, 0});
    expectNear(q.rotateVector({0, 1, 0}), {0, 1, 0});

    // The up vector must not be parallel to the view. Here (0, 1, 0) would be, and would leave the
    // roll undetermined, hence -Z. The target is 3 units away, yet the axes keep unit length.
    transform.lookAt({0, 0, 0}, {0, -3, 0}, {0, 0, -1}); // looking down, up along -Z
    auto const& r = transform.getRotation();
    expectNear(r.rotateVector({0, 0, 1}), {0, 1, 0});
    expectNear(r.rotateVector({0, 1, 0}), {0, 0, -1});
}

TEST(TransformNodesTest, DescriptionsAndAxes)
{
    cTranslation translation;
    translation.setTranslation({1, 2, 3});
    translation.setTriangleRenderLimit(5);
    // The triangle limit set above does not appear in the dump.
    EXPECT_EQ(translation.dumpTree(), "Translation\r\n  translation:  (1.000, 2.000, 3.000)\r\n");
    EXPECT_FALSE(translation.getAxes().isEnabled());
    EXPECT_EQ(translation.getAxes().getThickness(), 2);

    cTransform transform;
    // The number before the @ is the w of the quaternion and not an angle: the identity prints
    // 1.00, where its angle would be 0. No separator follows the last line.
    EXPECT_EQ(transform.describe("", "|"),
              "  center:  (0.000, 0.000, 0.000)|  translation:  (0.000, 0.000, 0.000)|"
              "  rotation:  1.00 @ (0.00, 0.00, 0.00)|  scaleFactor:  (1.000, 1.000, "
              "1.000)|  scaleOrientation:  1.00 @ (0.00, 0.00, 0.00)");
    // operationsOrder is listed here although the description above leaves it out.
    EXPECT_EQ(
        keys(transform.getProperties(false)),
        (std::vector<zopCore::cString>{"nodeType", "enabled", "hitTestingEnabled", "center", "translation",
                                       "rotation", "scaleFactor", "scaleOrientation", "operationsOrder"}));
}

TEST(TransformNodesTest, CompositionHelpers)
{
    zopMath::TransformT<float> outer;
    outer.setTranslation(Vec{1, 0, 0});
    zopMath::TransformT<float> inner;
    inner.setRotation(Vec{0, 0, 1}, 1.5707964f);
    // The path runs from the outermost transform to the innermost.
    std::vector<zopMath::TransformT<float>> const path{outer, inner};

    Vec point{1, 0, 0};
    // With true, the innermost transform applies first: the quarter turn takes (1, 0, 0) to (0, 1,
    // 0), then the shift gives (1, 1, 0). The opposite order would give (0, 2, 0).
    mapThroughTransforms(point, path, true);
    expectNear(point, {1, 1, 0});
    // With false, the inverses apply in the reverse order, which brings the point back to its
    // start.
    mapThroughTransforms(point, path, false);
    expectNear(point, {1, 0, 0});
    mapThroughTransforms(point, {}, true);
    expectNear(point, {1, 0, 0});
    expectNear(rotatedZAxis(inner), {0, 0, 1});
    zopMath::TransformT<float> tilted;
    tilted.setRotation(Vec{1, 0, 0}, 1.5707964f);
    // A quarter turn about X carries +Z to -Y, whereas the turn about Z before it left the axis in
    // place.
    expectNear(rotatedZAxis(tilted), {0, -1, 0});
}

TEST(AppearanceNodesTest, MaterialEventsAndText)
{
    cMaterial material;
    std::vector<uint32_t> codes;
    material.materialChanged.connect(&codes, [&](cMaterial&, uint32_t code) { codes.push_back(code); });
    material.setColor({1, 1, 1});
    material.setDiffuseColor({1, 1, 1});
    // The material starts out white, so neither call changes anything.
    EXPECT_TRUE(codes.empty());
    material.setColor({1, 0, 0});
    material.setTransparency(0.5f);
    material.setShininess(NAN);
    material.setShininess(0.25f);
    material.setHighlightColor({1, 1, 0, 1});
    // setColor sets diffuse and ambient together and so sends two codes, 0 and 1. Transparency
    // sends 4. Shininess sends 5 twice, as going to NaN and leaving it both count as changes. The
    // highlight colour sends nothing.
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, 1, 4, 5, 5}));
    EXPECT_EQ(material.describe("", "|"),
              "  diffuse:  (1.000, 0.000, 0.000)|  ambient:  (1.000, 0.000, 0.000)|"
              "  specular: (0.000, 0.000, 0.000)|  emissive: (0.000, 0.000, 0.000)|"
              "  shininess:     0.25|  transparency:  0.50");
    EXPECT_EQ(material.getProperties(false).back(), cNode::Property("transparency", "0.50"));
}

TEST(AppearanceNodesTest, OptionNames)
{
    cRenderOption option;
    EXPECT_EQ(option.describe("", "|"), "  renderMode: Polygonal|  LineWidth: 0.0|  PointSize: 0.0");
    option.setRenderMode(cRenderOption::kLinePoints);
    option.setLineWidth(1.5f);
    auto const properties = option.getProperties(false);
    EXPECT_EQ(properties[properties.size() - 3], cNode::Property("renderMode", "LinePoints"));
    EXPECT_EQ(properties[properties.size() - 2], cNode::Property("LineWidth", "1.5"));

    cFaceRenderOption face;
    EXPECT_EQ(face.describe("", "|"), "  faceCulling: None|  faceLighting: Front");
    face.setFaceLighting(cFaceRenderOption::kUnlit);
    face.setFaceCulling(cFaceRenderOption::kCullCCW);
    // The text shown for kUnlit is "Both", which differs from the enumerator's name.
    EXPECT_EQ(face.getProperties(false).back(), cNode::Property("faceLighting", "Both"));
    EXPECT_EQ(face.describe("", "|"), "  faceCulling: CCW|  faceLighting: Both");
}

TEST(LightNodesTest, DefaultsEventsAndText)
{
    cSpotLight spot;
    EXPECT_EQ(spot.getCutoffAngle(), 1.5707964f);
    EXPECT_EQ(spot.getSpotExponent(), 1);
    EXPECT_EQ(spot.getDiffuseIntensity(), 0.8f);
    EXPECT_EQ(spot.getType(), kSpotLightNode);
    std::vector<uint32_t> codes;
    spot.lightChanged.connect(&codes, [&](cLight&, uint32_t code) { codes.push_back(code); });
    spot.setDiffuseIntensity(0.8f);
    spot.setDiffuseIntensity(0.5f);
    spot.setDirection({0, 0, 1});
    spot.setDirection({0, 1, 0});
    spot.setLocation({1, 0, 0});
    spot.setColor({1, 0, 0});
    // Six calls give four codes: the repeated intensity 0.8 and the direction (0, 0, 1), which the
    // light already has, are silent. The rest are 1 for intensity, 3 for direction, 4 for location
    // and 0 for colour.
    EXPECT_EQ(codes, (std::vector<uint32_t>{1, 3, 4, 0}));

    cDirectionalLight directional;
    int fired = 0;
    directional.lightChanged.connect(&fired, [&](cLight&, uint32_t) { ++fired; });
    directional.setDirection({1, 0, 0});
    // A directional light starts with (1, 0, 0), unlike the spot light, so this call changes
    // nothing.
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(directional.describe("", "|"),
              "  color:  (1.000, 1.000, 1.000)|  diffuseIntensity:  0.800|"
              "  specularIntensity: 1.000|  direction:  (1.000, 0.000, 0.000)");
    EXPECT_EQ(keys(spot.getProperties(false)).back(), "spot exponent");
}
