#pragma once

#include "geometry/tubes/cSplinedStructure.h"
#include "spline/cSpline.h"
#include "spline/cSplineDatabase.h"
#include "spline/cSplineGroup.h"

#include "json11.hpp"

namespace zopSpline
{

// Spline-group files: the group's name and texture settings and, per spline,
// the spline JSON object with its UUID, anatomy structure, orientation and end
// attachments (by the UUID of the spline attached to).
std::shared_ptr<cSpline> splineFromJSON(json11::Json const& json, int version,
                                        std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex,
                                        zopCore::cArray<sAttachmentReference>& pending);
json11::Json splineGroupToJSON(cSplineGroup const& group, cSplineDatabase const& database);
json11::Json splineToJSON(cSpline const& spline, kwrGeometry::cSplinedStructure const* structure,
                          cSplineDatabase const& database);
json11::Json::object attachmentToJSON(cSpline const& spline, cSplineDatabase const& database,
                                      kwrGeometry::cGeometricObjectId targetId, float t);
// Several groups written as one, each spline with its own group's structure.
json11::Json splineGroupsToJSON(zopCore::cString const& name,
                                zopCore::cArray<std::shared_ptr<cSplineGroup>> const& groups,
                                cSplineDatabase const& database);
// The numbered form (spline number, structure, group number, orientation),
// without attachments. The spline must belong to a live group.
json11::Json splineRecordToJSON(cSpline const& spline);
// Always true when nothing is thrown.
bool writeSplineGroupFile(cSplineGroup const& group, cSplineDatabase const& database);

} // namespace zopSpline
