/*
 * Reads splines from JSON, writes them back and checks the result, for round and for irregular
 * outlines. Reading also conditions the data, so round trips compare the written form with a
 * second writing of it, not with the input text. The identifier is passed in beside the JSON, and
 * the concrete class is found through dynamic_cast on the returned object.
 */
#include "geometry/tubes/SplineJSON.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"

#include "ExceptionMessage.h"
#include "JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kwrGeometry::cCylindricalSpline;
using kwrGeometry::cIrregularCylindricalSpline;
using kwrGeometry::ClosureType;
using Vec = zopMath::Vector3<float>;

void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The input mixes array and object notation for points. The head phantom is given at x = -3, but
// the curve starts at x = 0 with its next point at x = 1; one span of length 1 back along the
// tangent puts it at x = -1.
TEST(SplineJSON, CylindricalRoundTripAndConditioning)
{
    // Along x; the up vectors: unit perpendicular (kept), half-length
    // perpendicular (made unit), along the tangent (becomes zero).
    auto const spline =
        kwrGeometry::splinedObjectFromJSON(parseJson(R"({"type": "cylindrical", "tailClosureType": 1,
        "controlPoints": [
          {"point": [-3, 0, 0], "radius": 1, "up": [0, 1, 0]},
          {"point": {"x": 0, "y": 0, "z": 0}, "radius": 1, "up": [0, 1, 0]},
          {"point": [1, 0, 0], "radius": 2, "up": [0, 0.5, 0]},
          {"point": [2, 0, 0], "radius": 1, "up": [1, 0, 0]},
          {"point": [3, 0, 0], "radius": 1, "up": [0, 1, 0]}]})"),
                                           {4, 2});
    // A cast to a reference throws std::bad_cast on a mismatch, so this line also checks which
    // class was created.
    auto const& round = dynamic_cast<cCylindricalSpline const&>(*spline);
    EXPECT_EQ(kwrGeometry::cGeometricObjectId(4, 2), spline->getId());
    EXPECT_EQ(ClosureType::Flat, spline->getTailClosureType());
    expectNear({0, 1, 0}, round.getControlPoint(1).up);
    expectNear({0, 1, 0}, round.getControlPoint(2).up);
    expectNear({0, 0, 0}, round.getControlPoint(3).up);
    // The head phantom was re-aimed along the end tangent, one span back.
    expectNear({-1, 0, 0}, round.getControlPoint(0).point);

    json11::Json const written(kwrGeometry::splinedObjectToJSON(*spline));
    // The input has no head closure. Looking up a missing key in json11 yields a null value, so
    // this holds whether the key is left out or written as null.
    EXPECT_EQ(json11::Json(), written["headClosureType"]);
    EXPECT_EQ(1, written["tailClosureType"].int_value());
    auto const again = kwrGeometry::splinedObjectFromJSON(written, {4, 2});
    // json11 keeps object keys sorted, so equal content gives equal text and the dumps can be
    // compared as strings.
    EXPECT_EQ(json11::Json(kwrGeometry::splinedObjectToJSON(*again)).dump(), written.dump());
}

// The input names no type; points with a controlPointSpline lead to the irregular class. Outline
// vertices may be arrays or x/y objects, even mixed within one point.
TEST(SplineJSON, IrregularTypeIsInferred)
{
    auto const spline =
        kwrGeometry::splinedObjectFromJSON(parseJson(R"({"headClosureType": 2, "controlPoints": [
          {"point": [0, 0, 0], "up": [0, 1, 0], "vAxis": [0, 1, 0], "controlPointSpline": [[1, 0], {"x": 0, "y": 1}]},
          {"point": [0, 0, 1], "up": [0, 1, 0], "vAxis": [0, 1, 0], "controlPointSpline": [[2, 0], [0, 2]]}]})"),
                                           {1, 1});
    auto const& irregular = dynamic_cast<cIrregularCylindricalSpline const&>(*spline);
    EXPECT_EQ(ClosureType::Smooth, irregular.getHeadClosureType());
    EXPECT_EQ(2u, irregular.getOutlineVertexCount());
    // The first index selects the control point and the second the vertex in its outline.
    EXPECT_EQ(zopMath::Vector2<float>(0, 2), irregular.getOutlineVertex(1, 1));
    json11::Json const written(kwrGeometry::splinedObjectToJSON(irregular));
    // The inferred type is written out explicitly, so reading it again does not depend on
    // inference.
    EXPECT_EQ("irregular", written["type"].string_value());
    EXPECT_EQ(written.dump(), json11::Json(kwrGeometry::splinedObjectToJSON(
                                               *kwrGeometry::splinedObjectFromJSON(written, {1, 1})))
                                  .dump());
}

TEST(SplineJSON, Failures)
{
    struct sCase
    {
        char const* json;
        char const* message;
    };
    // The rows cover an unknown type name, an empty point list with no type given, closure 2
    // (smooth) on a cylindrical spline, and outlines of unequal size. The irregular spline in
    // IrregularTypeIsInferred accepts the same closure value 2, so the third refusal belongs to
    // the cylindrical class.
    for (sCase const c : {sCase{R"({"type": "bent"})", "Unknown spline type 'bent'."},
                          sCase{R"({"controlPoints": []})", "Index outside of array bounds"},
                          sCase{R"({"type": "cylindrical", "headClosureType": 2, "controlPoints": [
                {"point": [0,0,0], "radius": 1, "up": [0,1,0]}, {"point": [1,0,0], "radius": 1, "up": [0,1,0]},
                {"point": [2,0,0], "radius": 1, "up": [0,1,0]}]})",
                                "cCylindricalSpline does not support smooth ends."},
                          sCase{R"({"type": "irregular", "controlPoints": [
                {"point": [0,0,0], "controlPointSpline": [[1,0]]}, {"point": [0,0,1], "controlPointSpline": []}]})",
                                "All control points must contain same number of vertices."}})
        EXPECT_EQ(c.message, messageOf(
                                 [&] {
                                     kwrGeometry::splinedObjectFromJSON(parseJson(c.json), {1, 1});
                                 }));
}

} // namespace
