/*
 * Formats vectors, colours, rotations and plain values as short texts, without keeping any state.
 */
#include "graphics/NodeText.h"

#include <sstream>
#include <string>

namespace zopGraphics
{

using zopCore::cString;

cString vectorText(zopMath::Vector3<float> const& v)
{
    return cString::format("(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
}

cString colorText(zopMath::Color3<float> const& c)
{
    return cString::format("(%.3f, %.3f, %.3f)", c.red, c.green, c.blue);
}

// Prints the raw quaternion components, not an angle and axis: the identity reads "1.00 @ (0.00,
// 0.00, 0.00)".
cString rotationText(zopMath::QuaternionT<float> const& q)
{
    return cString::format("%.2f @ (%.2f, %.2f, %.2f)", q.w, q.x, q.y, q.z);
}

cString boolText(bool value)
{
    return value ? cString("true") : cString("false");
}

// Drops trailing zeros and turns to exponents for large values: 0.8 gives "0.8", 1000000 gives
// "1e+06".
cString floatText(float value)
{
    std::ostringstream stream;
    stream << value;
    return cString(stream.str());
}

cString fixed2Text(float value)
{
    return cString::format("%.2f", value);
}

cString intText(long long value)
{
    return cString(std::to_string(value));
}

} // namespace zopGraphics
