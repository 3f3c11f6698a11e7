/*
 * Converts round and irregular splines to and from JSON and straightens the up vectors of round
 * ones. Reading settles the type first, builds the whole control-point list, and for round splines
 * conditions it before the closures are set. Writing picks the format from the object's dynamic
 * type and always names it, so the type need not be inferred when that output is read back.
 */
#include "geometry/tubes/SplineJSON.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "math/MathJSON.h"

#include <string>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// A missing or non-string "type" reads as an empty string and leads to inference. Only the first
// control point is examined: with a "controlPointSpline" the spline is irregular, and an empty or
// missing list counts as cylindrical.
std::string typeOf(json11::Json const& json)
{
    std::string type = json["type"].string_value();
    if (!type.empty())
        return type;
    json11::Json const& points = json["controlPoints"];
    bool const irregular = points.is_array() && !points.array_items().empty() &&
                           !points.array_items()[0]["controlPointSpline"].is_null();
    return irregular ? "irregular" : "cylindrical";
}

zopMath::Vector2<float> vector2Of(json11::Json const& json)
{
    zopMath::Point2<float> const p = zopUtilities::jsonToPoint2(json);
    return {p.x, p.y};
}

json11::Json vector2ToJSON(zopMath::Vector2<float> const& v)
{
    return json11::Json::object{{"x", double(v.x)}, {"y", double(v.y)}};
}

void setClosures(cSplinedGeometricObject& spline, json11::Json const& json)
{
    // A missing key reads as 0. The writer omits the key for Open, so Open must keep the value 0
    // for files to read back unchanged.
    spline.setHeadClosureType(ClosureType(json["headClosureType"].int_value()));
    spline.setTailClosureType(ClosureType(json["tailClosureType"].int_value()));
}

} // namespace

std::unique_ptr<cSplinedGeometricObject> splinedObjectFromJSON(json11::Json const& json,
                                                               cGeometricObjectId id)
{
    std::string const type = typeOf(json);
    json11::Json::array const& points = json["controlPoints"].array_items();
    if (type == "cylindrical")
    {
        auto spline = std::make_unique<cCylindricalSpline>(id, zopCore::cString());
        for (json11::Json const& point : points)
            spline->addControlPoint({zopUtilities::jsonToVector3(point["point"]),
                                     float(point["radius"].number_value()),
                                     zopUtilities::jsonToVector3(point["up"])});
        // Must follow the loop, because tangents depend on neighbouring points. It throws when the
        // list is too short to give the spline a curve point.
        conditionCylindricalSpline(*spline);
        setClosures(*spline, json);
        return spline;
    }
    if (type == "irregular")
    {
        auto spline = std::make_unique<cIrregularCylindricalSpline>(id, zopCore::cString());
        for (json11::Json const& point : points)
        {
            sIrregularCylinderControlPoint record(zopUtilities::jsonToVector3(point["point"]), 0,
                                                  zopUtilities::jsonToVector3(point["up"]),
                                                  zopUtilities::jsonToVector3(point["vAxis"]));
            for (json11::Json const& vertex : point["controlPointSpline"].array_items())
                record.addControlPoint(vector2Of(vertex));
            spline->addControlPoint(record);
        }
        setClosures(*spline, json);
        return spline;
    }
    // Reached only with an explicit "type", since inference yields one of the two names handled
    // above.
    throw zopCore::cExceptionBase(zopCore::cString("Unknown spline type '" + type + "'."));
}

json11::Json::object splinedObjectToJSON(cSplinedGeometricObject const& spline)
{
    json11::Json::object json;
    if (spline.getHeadClosureType() != ClosureType::Open)
        json["headClosureType"] = int(spline.getHeadClosureType());
    if (spline.getTailClosureType() != ClosureType::Open)
        json["tailClosureType"] = int(spline.getTailClosureType());
    json11::Json::array points;
    if (auto const* round = dynamic_cast<cCylindricalSpline const*>(&spline))
    {
        json["type"] = "cylindrical";
        for (uint32_t i = 0; i < round->getControlPointCount(); ++i)
        {
            sCylinderControlPoint const& point = round->getControlPoint(i);
            points.push_back(json11::Json::object{{"point", zopIO::vector3ToJSON(point.point, false)},
                                                  {"radius", double(point.radius)},
                                                  {"up", zopIO::vector3ToJSON(point.up, false)}});
        }
    }
    else
    {
        // The reference cast throws std::bad_cast for a spline that is neither round nor
        // irregular, so a new spline type needs its own branch here.
        auto const& irregular = dynamic_cast<cIrregularCylindricalSpline const&>(spline);
        json["type"] = "irregular";
        for (uint32_t i = 0; i < irregular.getControlPointCount(); ++i)
        {
            sIrregularCylinderControlPoint const& point = irregular.getControlPoint(i);
            json11::Json::array outline;
            for (uint32_t k = 0; k < point.getControlPointCount(); ++k)
                outline.push_back(vector2ToJSON(point.getControlPoint(k)));
            points.push_back(json11::Json::object{{"controlPointSpline", outline},
                                                  {"point", zopIO::vector3ToJSON(point.point, false)},
                                                  {"up", zopIO::vector3ToJSON(point.up, false)},
                                                  {"vAxis", zopIO::vector3ToJSON(point.vAxis, false)}});
        }
    }
    json["controlPoints"] = points;
    return json;
}

void conditionCylindricalSpline(cCylindricalSpline& spline)
{
    // The caller's setting is restored on both the normal and the throwing path, so a caller that
    // had already suppressed events finds them still suppressed.
    bool const wasSuppressed = spline.areEventsSuppressed();
    spline.setEventsSuppressed(true);
    try
    {
        float const segments = float(spline.getSegmentCount());
        int64_t const first = spline.getFirstCurvePointIndex();
        int64_t const last = spline.getLastCurvePointIndex();
        if (first < 0)
            zopCore::throwIndexOutsideOfArrayBounds();
        for (int64_t i = first; i <= last; ++i)
        {
            // Point 0 lies before the curve, so point 1 has parameter 0: with 3 segments, points 1
            // to 4 give 0, 1/3, 2/3 and 1.
            float const t = float(i - 1) / segments;
            Vector3 const tangent = normalised(spline.getDerivative(t).point);
            sCylinderControlPoint point = spline.getControlPoint(uint32_t(i));
            // The two cross products strip from up its part along the tangent and leave a unit
            // vector. For tangent (1, 0, 0) and up (0.6, 0.8, 0), side is (0, 0, -1) and normal is
            // (0, 1, 0).
            Vector3 const side = normalised(point.up.cross(tangent));
            Vector3 const normal = tangent.cross(side);
            // For a unit up the dot product is the cosine of its tilt from the normal, so tilts up
            // to about 18 degrees are kept. The up in the example gives 0.8 and is replaced. An up
            // vector clearly shorter than 1 fails the test even when perpendicular.
            if (point.up.dot(normal) < 0.95f)
            {
                point.up = normal;
                spline.setControlPoint(uint32_t(i), point);
            }
        }
        spline.setEndDirection(0, spline.getTangentAt(0));
        spline.setEndDirection(1, spline.getTangentAt(1));
    }
    catch (...)
    {
        spline.setEventsSuppressed(wasSuppressed);
        throw;
    }
    spline.setEventsSuppressed(wasSuppressed);
}

} // namespace kwrGeometry
