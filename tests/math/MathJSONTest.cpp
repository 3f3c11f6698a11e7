/*
 * Checks the conversion of vectors, points, colours, sizes, rectangles and transforms to and from
 * JSON. Writers offer an object form and an array form, and the readers tell them apart by
 * themselves. Round trips go through text, so they also cover the digits written. Readers report
 * no errors: missing or unusable entries take default values, which the later tests fix.
 */
#include "math/MathJSON.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

using namespace zopMath;
using json11::Json;

namespace
{

Json parse(std::string const& text)
{
    std::string error;
    Json json = Json::parse(text, error);
    EXPECT_EQ(error, "");
    return json;
}

// Writes, dumps to text and parses again, as a file would.
Json throughText(Json const& json)
{
    return parse(json.dump());
}

} // namespace

TEST(MathJSONTest, Vector3WritesBothFormsExactly)
{
    EXPECT_EQ(zopIO::vector3ToJSON({1, 2, 3}, false).dump(), R"({"x": 1, "y": 2, "z": 3})");
    EXPECT_EQ(zopIO::vector3ToJSON({1, 2, 3}, true).dump(), "[1, 2, 3]");
    // The number must be the float widened exactly; rounding it to a neat 0.1 would change the
    // value.
    EXPECT_EQ(zopIO::vector3ToJSON({0.1f, 0, 0}, true)[0].number_value(), static_cast<double>(0.1f));
}

TEST(MathJSONTest, WritersReadBackThroughTheirReaders)
{
    // 1e-3f has no exact binary form, so it comes back equal only if enough digits are written.
    // The other components are exact.
    Vector3<float> const v(1.5f, -2.25f, 1e-3f);
    Point2<float> const p{-4.5f, 0.125f};
    Color4<unsigned char> const c(12, 0, 255, 128);
    for (bool asArray : {false, true})
    {
        SCOPED_TRACE(asArray ? "array" : "object");
        EXPECT_EQ(zopUtilities::jsonToVector3(throughText(zopIO::vector3ToJSON(v, asArray))), v);
        EXPECT_EQ(zopUtilities::jsonToPoint2(throughText(zopUtilities::point2ToJSON(p, asArray))), p);
        EXPECT_EQ(zopUtilities::jsonToColor4(throughText(zopUtilities::color4ToJSON(c, asArray))), c);
    }
}

TEST(MathJSONTest, RigidBodyTransformReadsBackInAllFourForms)
{
    // Half of 2.5 radians has a cosine of about 0.32, so w is positive. That matters because q and
    // -q are the same rotation, yet the checks below compare each component.
    RigidBodyTransformT<float> const t({1, -2, 3}, QuaternionT<float>::fromAxisAngle({1, 2, 2}, 2.5f));
    for (bool axisAngle : {false, true})
        for (bool asArrays : {false, true})
        {
            SCOPED_TRACE(std::to_string(axisAngle) + std::to_string(asArrays));
            Json const json = throughText(zopUtilities::rigidBodyTransformToJSON(t, axisAngle, asArrays));
            EXPECT_EQ(json["translation"].is_array(), asArrays);
            // In the quaternion forms the lookup of "angle" gives null, which is not a number, so
            // this tells the two forms apart.
            EXPECT_EQ(json["rotation"]["angle"].is_number(), axisAngle);
            RigidBodyTransformT<float> const read = zopUtilities::jsonToRigidBodyTransform(json);
            EXPECT_EQ(read.getTranslation(), t.getTranslation());
            // The rotation is compared loosely because the axis-angle form passes through degrees
            // and trigonometric functions, while the translation is written directly and must
            // match exactly.
            EXPECT_NEAR(read.getRotation().x, t.getRotation().x, 1e-6f);
            EXPECT_NEAR(read.getRotation().y, t.getRotation().y, 1e-6f);
            EXPECT_NEAR(read.getRotation().z, t.getRotation().z, 1e-6f);
            EXPECT_NEAR(read.getRotation().w, t.getRotation().w, 1e-6f);
        }
}

TEST(MathJSONTest, AxisAngleFormUsesDegrees)
{
    // The angle is in radians in code and in degrees in JSON, so a quarter turn is written as 90.
    RigidBodyTransformT<float> const t(
        {}, QuaternionT<float>::fromAxisAngle({0, 0, 1}, std::numbers::pi_v<float> / 2));
    Json const json = zopUtilities::rigidBodyTransformToJSON(t, true, false);
    EXPECT_NEAR(json["rotation"]["angle"].number_value(), 90, 1e-4);
    EXPECT_EQ(json["rotation"]["axis"]["z"].number_value(), 1);

    // The axis has length 2 and must be normalised: half of 180 degrees gives a sine of 1, so x is
    // 1 and w is 0. Used as given, the axis would make x equal to 2.
    QuaternionT<float> const q =
        zopUtilities::jsonToQuaternion(parse(R"({"angle": 180, "axis": [2, 0, 0]})"));
    EXPECT_NEAR(q.x, 1, 1e-6f);
    EXPECT_NEAR(q.w, 0, 1e-6f);
}

TEST(MathJSONTest, ReadersTreatMissingAndDamagedEntriesAsZero)
{
    // The text "3" is not converted to a number, so z is zero just like the missing y.
    EXPECT_EQ(zopUtilities::jsonToVector3(parse(R"({"x": 1, "z": "3"})")), Vector3<float>(1, 0, 0));
    EXPECT_EQ(zopUtilities::jsonToVector3(parse("[4]")), Vector3<float>(4, 0, 0));
    EXPECT_EQ(zopUtilities::jsonToQuaternion(parse("[1, 2, 3, 4]")), QuaternionT<float>(1, 2, 3, 4));
    // Whole numbers are cut toward zero, so -2.7 becomes -2 and not -3.
    EXPECT_EQ(zopUtilities::jsonToDimension2(parse("[640.9, -2.7]")), (Dimension2<int>{640, -2}));
    EXPECT_EQ(zopUtilities::jsonToDimension2(parse(R"({"width": 3})")), (Dimension2<int>{3, 0}));
    // 4e12 does not fit an int and is held at the largest one.
    EXPECT_EQ(zopUtilities::jsonToRectangle(parse(R"({"x": 1, "y": 2, "width": 30, "height": 4e12})")),
              (Rectangle<int>{1, 2, 30, 2147483647}));
    EXPECT_EQ(zopUtilities::jsonToRectangle(parse("[5, 6, 7, 8]")), (Rectangle<int>{5, 6, 7, 8}));
}

TEST(MathJSONTest, ColourChannelsAreTruncatedAndClamped)
{
    // Channels are clamped rather than wrapped: as a plain byte 256 would turn into 0, and the 300
    // below into 44.
    EXPECT_EQ(zopUtilities::jsonToColor3(parse("[256, -1, 12.9]")), Color3<unsigned char>(255, 0, 12));
    EXPECT_EQ(zopUtilities::jsonToColor3(parse(R"({"red": 300, "green": 44, "blue": 0})")),
              Color3<unsigned char>(255, 44, 0));
    // A missing alpha means opaque, 255, unlike other missing entries, which become 0.
    EXPECT_EQ(zopUtilities::jsonToColor4(parse(R"({"red": 1, "green": 2, "blue": 3})")),
              Color4<unsigned char>(1, 2, 3, 255));
    EXPECT_EQ(zopUtilities::jsonToColor4(parse("[1, 2, 3, 999]")), Color4<unsigned char>(1, 2, 3, 255));
}

TEST(MathJSONTest, RigidBodyTransformIgnoresCentreAndKeepsIdentityForMissingParts)
{
    // The unused "center" must not shift the translation. The missing rotation becomes the
    // identity, since a quaternion of four zeros is not a rotation.
    RigidBodyTransformT<float> const t =
        zopUtilities::jsonToRigidBodyTransform(parse(R"({"center": [9, 9, 9], "translation": [1, 2, 3]})"));
    EXPECT_EQ(t.getTranslation(), Vector3<float>(1, 2, 3));
    EXPECT_EQ(t.getRotation(), QuaternionT<float>::identity);
}
