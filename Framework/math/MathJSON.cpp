#include "math/MathJSON.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace
{

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The number at an array index or under a member name, depending on the value's form.
json11::Json const& entry(json11::Json const& json, int index, std::string const& name)
{
    return json.is_array() ? json[static_cast<size_t>(index)] : json[name];
}

float floatEntry(json11::Json const& json, int index, std::string const& name)
{
    return static_cast<float>(entry(json, index, name).number_value());
}

int intEntry(json11::Json const& json, int index, std::string const& name)
{
    return entry(json, index, name).int_value();
}

unsigned char byteOf(json11::Json const& number)
{
    return static_cast<unsigned char>(std::clamp(number.int_value(), 0, 255));
}

unsigned char byteEntry(json11::Json const& json, int index, std::string const& name)
{
    return byteOf(entry(json, index, name));
}

bool hasMember(json11::Json const& json, std::string const& name)
{
    return json.is_object() && json.object_items().count(name) != 0;
}

json11::Json quaternionToJSON(zopMath::QuaternionT<float> const& q, bool axisAngle, bool asArrays)
{
    if (axisAngle)
    {
        zopMath::Vector3<float> axis;
        float angle = 0;
        q.toAxisAngle(axis, angle);
        return json11::Json::object{{"angle", angle * kDegreesPerRadian},
                                    {"axis", zopIO::vector3ToJSON(axis, asArrays)}};
    }
    if (asArrays)
        return json11::Json::array{q.x, q.y, q.z, q.w};
    return json11::Json::object{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

} // namespace

namespace zopIO
{

json11::Json vector3ToJSON(zopMath::Vector3<float> const& v, bool asArray)
{
    if (asArray)
        return json11::Json::array{v.x, v.y, v.z};
    return json11::Json::object{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

} // namespace zopIO

namespace zopUtilities
{

zopMath::Vector3<float> jsonToVector3(json11::Json const& json)
{
    return {floatEntry(json, 0, "x"), floatEntry(json, 1, "y"), floatEntry(json, 2, "z")};
}

zopMath::Point2<float> jsonToPoint2(json11::Json const& json)
{
    return {floatEntry(json, 0, "x"), floatEntry(json, 1, "y")};
}

json11::Json point2ToJSON(zopMath::Point2<float> const& point, bool asArray)
{
    if (asArray)
        return json11::Json::array{point.x, point.y};
    return json11::Json::object{{"x", point.x}, {"y", point.y}};
}

zopMath::QuaternionT<float> jsonToQuaternion(json11::Json const& json)
{
    if (hasMember(json, "angle"))
    {
        float const radians = static_cast<float>(json["angle"].number_value() / kDegreesPerRadian);
        return zopMath::QuaternionT<float>::fromAxisAngle(jsonToVector3(json["axis"]), radians);
    }
    return {floatEntry(json, 0, "x"), floatEntry(json, 1, "y"), floatEntry(json, 2, "z"),
            floatEntry(json, 3, "w")};
}

json11::Json rigidBodyTransformToJSON(zopMath::RigidBodyTransformT<float> const& transform, bool axisAngle,
                                      bool asArrays)
{
    return json11::Json::object{{"translation", zopIO::vector3ToJSON(transform.getTranslation(), asArrays)},
                                {"rotation", quaternionToJSON(transform.getRotation(), axisAngle, asArrays)}};
}

zopMath::RigidBodyTransformT<float> jsonToRigidBodyTransform(json11::Json const& json)
{
    zopMath::RigidBodyTransformT<float> transform;
    if (hasMember(json, "translation"))
        transform.setTranslation(jsonToVector3(json["translation"]));
    if (hasMember(json, "rotation"))
        transform.setRotation(jsonToQuaternion(json["rotation"]));
    return transform;
}

zopMath::Color4<unsigned char> jsonToColor4(json11::Json const& json)
{
    unsigned char const alpha =
        json.is_array() || hasMember(json, "alpha") ? byteEntry(json, 3, "alpha") : 255;
    return {byteEntry(json, 0, "red"), byteEntry(json, 1, "green"), byteEntry(json, 2, "blue"), alpha};
}

json11::Json color4ToJSON(zopMath::Color4<unsigned char> const& color, bool asArray)
{
    if (asArray)
        return json11::Json::array{color.red, color.green, color.blue, color.alpha};
    return json11::Json::object{
        {"red", color.red}, {"green", color.green}, {"blue", color.blue}, {"alpha", color.alpha}};
}

zopMath::Color3<unsigned char> jsonToColor3(json11::Json const& json)
{
    return {byteEntry(json, 0, "red"), byteEntry(json, 1, "green"), byteEntry(json, 2, "blue")};
}

zopMath::Dimension2<int> jsonToDimension2(json11::Json const& json)
{
    return {intEntry(json, 0, "width"), intEntry(json, 1, "height")};
}

zopMath::Rectangle<int> jsonToRectangle(json11::Json const& json)
{
    return {intEntry(json, 0, "x"), intEntry(json, 1, "y"), intEntry(json, 2, "width"),
            intEntry(json, 3, "height")};
}

} // namespace zopUtilities
