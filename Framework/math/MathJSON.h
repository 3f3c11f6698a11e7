#pragma once

// JSON forms of the math value types (json11 values). The readers accept an
// array of numbers or an object with named members; a missing or non-numeric
// entry reads as 0, so callers that must reject damaged data check the JSON
// themselves.

#include "math/Color3.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/QuaternionT.h"
#include "math/Rectangle.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"

#include "json11.hpp"

namespace zopIO
{

// An array [x, y, z] (asArray) or an object {"x", "y", "z"}; each float is
// widened to a double unchanged.
json11::Json vector3ToJSON(zopMath::Vector3<float> const& v, bool asArray);

} // namespace zopIO

namespace zopUtilities
{

using zopIO::vector3ToJSON;

// Array elements 0, 1, 2, or (any other value) the members "x", "y", "z".
zopMath::Vector3<float> jsonToVector3(json11::Json const& json);

// Array elements 0, 1, or the members "x", "y".
zopMath::Point2<float> jsonToPoint2(json11::Json const& json);
json11::Json point2ToJSON(zopMath::Point2<float> const& point, bool asArray);

// An object with "angle" (degrees) and "axis" (any form of jsonToVector3), an
// array [x, y, z, w], or an object with "x", "y", "z", "w".
zopMath::QuaternionT<float> jsonToQuaternion(json11::Json const& json);

// {"translation": ..., "rotation": ...}. The translation is an array of three
// numbers (asArrays) or an object "x", "y", "z". The rotation is, with
// axisAngle, {"angle": degrees, "axis": vector}, else the quaternion's "x",
// "y", "z", "w" (an array of four with asArrays).
json11::Json rigidBodyTransformToJSON(zopMath::RigidBodyTransformT<float> const& transform, bool axisAngle,
                                      bool asArrays);
// Reads every form rigidBodyTransformToJSON writes. A missing "translation" or
// "rotation" keeps the identity's; a "center" member is ignored, since a
// rigid-body transform has no centre.
zopMath::RigidBodyTransformT<float> jsonToRigidBodyTransform(json11::Json const& json);

// Array [red, green, blue, alpha], or the members "red", "green", "blue" and
// "alpha" (255 when absent). Numbers are truncated and clamped to 0..255.
zopMath::Color4<unsigned char> jsonToColor4(json11::Json const& json);
json11::Json color4ToJSON(zopMath::Color4<unsigned char> const& color, bool asArray);

// Array [red, green, blue], or the members "red", "green", "blue"; numbers are
// truncated and clamped to 0..255.
zopMath::Color3<unsigned char> jsonToColor3(json11::Json const& json);

// Array [width, height], else the members "width", "height"; numbers truncated
// toward zero.
zopMath::Dimension2<int> jsonToDimension2(json11::Json const& json);

// Array [x, y, width, height], else those members; numbers truncated toward zero.
zopMath::Rectangle<int> jsonToRectangle(json11::Json const& json);

} // namespace zopUtilities
