#pragma once

#include "geometry/cGeometricObject.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cSplinedGeometricObject.h"

#include "json11.hpp"

#include <memory>

namespace kwrGeometry
{

// The spline JSON object: "type" ("cylindrical" or "irregular", inferred when
// absent), "headClosureType" and "tailClosureType" (absent for Open) and the
// "controlPoints" in index order, phantoms included.
std::unique_ptr<cSplinedGeometricObject> splinedObjectFromJSON(json11::Json const& json,
                                                               cGeometricObjectId id);
json11::Json::object splinedObjectToJSON(cSplinedGeometricObject const& spline);

// Makes every curve point's up vector perpendicular to the curve (where it is
// off by more than the 0.95 cosine) and re-aims both ends along the curve, all
// without list events.
void conditionCylindricalSpline(cCylindricalSpline& spline);

} // namespace kwrGeometry
