#pragma once

#include <string>

#include "json11.hpp"
#include "tools/phantom/anatomy/Body.h"
#include "tools/phantom/core/Random.h"

namespace phantom
{

// The vessels and nerves drawn as whole tubes, as a spline group: one cylindrical spline per
// structure, its control points with the phantom end points, radius and an up vector normal to
// the curve, its anatomy id and a UUID.
json11::Json splineGroup(cBody const& body, cRandom& random);

// The same splines as "SplinedStructure" text, version 4, without attachments.
std::string splinedStructureText(cBody const& body);

} // namespace phantom
