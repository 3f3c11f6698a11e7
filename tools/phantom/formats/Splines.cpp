/*
 * Turns the single-tube structures of a body into control points and writes them either as JSON or
 * as tab-separated text. Both writers take their points from splines, so they agree on selection,
 * order and phantom ends.
 */
#include "tools/phantom/formats/Splines.h"

#include <cstdio>

#include "tools/phantom/core/Output.h"

namespace phantom
{

using json11::Json;

namespace
{

struct sControlPoint
{
    sVec3 point;
    double radius;
    sVec3 up;
};

// Whole tubes only: the cut segments of one tube (aorta, intestines) are not separate splines.
std::vector<std::pair<int, std::vector<sControlPoint>>> splines(cBody const& body)
{
    std::vector<std::pair<int, std::vector<sControlPoint>>> out;
    for (auto const& s : body.structures())
    {
        // Keeps a structure whose one tube segment spans from sample 0 to the last sample; `to` is
        // inclusive, hence the + 1.
        if (s.tubes.size() != 1 || s.tubes[0].from != 0 ||
            s.tubes[0].to + 1 != s.tubes[0].tube->samples().size())
            continue;
        auto const& points = s.tubes[0].tube->points();
        auto const& radii = s.tubes[0].tube->radii();
        std::vector<sControlPoint> cps;
        size_t n = points.size();
        auto up = [&](size_t i)
        {
            // The tangent comes from both neighbours, or from one at an end. A reference direction
            // not nearly parallel to it then loses its component along the tangent, which leaves a
            // vector perpendicular to the curve.
            sVec3 t = normalized(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
            sVec3 any = std::fabs(t.z) < 0.9 ? sVec3{0, 0, -1} : sVec3{0, 1, 0};
            return normalized(any - t * dot(any, t));
        };
        // The phantom end mirrors the second point through the first: 10 and 13 on an axis give 7.
        // A tube therefore needs at least two points.
        cps.push_back({points[0] * 2 - points[1], radii[0], up(0)});
        for (size_t i = 0; i < n; ++i)
            cps.push_back({points[i], radii[i], up(i)});
        cps.push_back({points[n - 1] * 2 - points[n - 2], radii[n - 1], up(n - 1)});
        out.push_back({s.id, cps});
    }
    return out;
}

// Going through float text makes the JSON numbers match the precision of the other text formats.
Json xyz(sVec3 v)
{
    return Json::object{{"x", std::stod(floatText(float(v.x)))},
                        {"y", std::stod(floatText(float(v.y)))},
                        {"z", std::stod(floatText(float(v.z)))}};
}

} // namespace

// Each spline draws one UUID from random, so the ids depend on earlier draws and on structure
// order.
Json splineGroup(cBody const& body, cRandom& random)
{
    Json::array list;
    for (auto const& [id, cps] : splines(body))
    {
        Json::array points;
        for (auto const& cp : cps)
            points.push_back(
                Json::object{{"point", xyz(cp.point)}, {"radius", cp.radius}, {"up", xyz(cp.up)}});
        list.push_back(Json::object{{"type", "cylindrical"},
                                    {"controlPoints", points},
                                    {"anatomyId", id},
                                    {"id", random.uuid()},
                                    {"flipped", false}});
    }
    return Json::object{{"name", "Phantom vessels and nerves"}, {"version", 4}, {"splines", list}};
}

std::string splinedStructureText(cBody const& body)
{
    auto all = splines(body);
    std::string out = "SplinedStructure\r\n4\r\n" + std::to_string(all.size()) + "\r\n";
    char line[256];
    for (auto const& [id, cps] : all)
    {
        // The count includes both phantom ends: a tube of 5 points writes 7.
        std::snprintf(line, sizeof line, "%d\tC\t%d\r\n", id, int(cps.size()));
        out += line;
        for (auto const& cp : cps)
        {
            std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\t%.5f\r\n", cp.point.x,
                          cp.point.y, cp.point.z, cp.radius, cp.up.x, cp.up.y, cp.up.z);
            out += line;
        }
    }
    return out + "0\r\n";
}

} // namespace phantom
