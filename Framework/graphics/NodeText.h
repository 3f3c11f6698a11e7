#pragma once

#include "core/cString.h"
#include "math/Color3.h"
#include "math/QuaternionT.h"
#include "math/Vector3.h"

namespace zopGraphics
{

// The texts the node descriptions and property lists share.

// "(%.3f, %.3f, %.3f)"
zopCore::cString vectorText(zopMath::Vector3<float> const& v);
zopCore::cString colorText(zopMath::Color3<float> const& c);
// "%.2f @ (%.2f, %.2f, %.2f)" with w first.
zopCore::cString rotationText(zopMath::QuaternionT<float> const& q);
// "true" or "false".
zopCore::cString boolText(bool value);
// The float's default stream text (six significant digits).
zopCore::cString floatText(float value);
// Fixed notation with two decimals.
zopCore::cString fixed2Text(float value);
zopCore::cString intText(long long value);

} // namespace zopGraphics
