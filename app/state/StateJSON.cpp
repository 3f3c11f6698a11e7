/*
 * Turns the members of a state document into plain values and limits how much of one is read.
 * parseStateDocument and readStateDocument check the size before they parse, and throw when it is
 * over the bound. The readers of single values do not report bad input: they return zero or an
 * empty text, so a caller that must tell an absent member from a zero one asks isPresent first.
 * The list and text checks only log and return false; leaving the member out is up to the caller.
 */
#include "app/state/StateJSON.h"

#include "app/base/QRXProperty.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "io/cURI.h"
#include "math/MathJSON.h"
#include "platform/foundation/SystemLog.h"

#include <cmath>
#include <limits>

namespace Quoravex
{

namespace
{

float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

// json11 gives a null value for a missing key and for a lookup in something that is not an object,
// so both count as absent, like an explicit null.
bool isPresent(json11::Json const& object, std::string const& key)
{
    return !object[key].is_null();
}

zopCore::cString jsonText(json11::Json const& value)
{
    return value.is_string() ? zopCore::cString(value.string_value()) : zopCore::cString();
}

// The stored form writes a version without components as ".0" (it reads back
// as "0.0", which compares equal to it).
std::string versionText(zopCore::cVersion const& version)
{
    return version.isEmpty() ? ".0" : version.toString(1).toStdString();
}

zopCore::cVersion jsonVersion(json11::Json const& value)
{
    zopCore::cString text = jsonText(value);
    return text == zopCore::cString(".0") ? zopCore::cVersion() : zopCore::cVersion(text);
}

float jsonFloat(json11::Json const& value)
{
    if (!value.is_number())
        return 0.0f;
    double number = value.number_value();
    // The range is tested while the value is still a double, because converting one outside the
    // range of float is undefined: 1e39 returns 0 here and never reaches the cast.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(number);
}

int jsonInt(json11::Json const& value)
{
    double number = value.number_value();
    // The limits lie one past each end of int, so a fraction that truncates into the range passes:
    // 2147483647.5 gives 2147483647, while 2147483648 gives 0. The negated comparisons also send
    // NaN to 0.
    if (!value.is_number() || !(number > std::numeric_limits<int>::min() - 1.0) ||
        !(number < std::numeric_limits<int>::max() + 1.0))
        return 0;
    return static_cast<int>(number);
}

zopMath::Vector3<float> jsonVector(json11::Json const& value)
{
    zopMath::Vector3<float> vector = zopUtilities::jsonToVector3(value);
    return {finiteOrZero(vector.x), finiteOrZero(vector.y), finiteOrZero(vector.z)};
}

// The type test is needed because json11 reads a non-number as 0, which the range alone would
// accept. 65535.9 passes and truncates to 65535; -0.5 is refused.
bool isStructureIdNumber(json11::Json const& value)
{
    double number = value.number_value();
    return value.is_number() && number >= 0 && number < 65536;
}

zopMath::Point2<float> readViewPlaneDimensions(json11::Json const& value,
                                               zopMath::Vector3<float> const& position,
                                               zopMath::Vector3<float> const& target)
{
    return viewPlaneDimensions(zopUtilities::jsonToPoint2(value), position, target);
}

zopMath::Point2<float> viewPlaneDimensions(zopMath::Point2<float> dimensions,
                                           zopMath::Vector3<float> const& position,
                                           zopMath::Vector3<float> const& target)
{
    // Cleaning comes first so that a NaN or infinite width counts as left out below. Only the
    // width decides: a height of 0 beside a nonzero width stays 0.
    dimensions = {finiteOrZero(dimensions.x), finiteOrZero(dimensions.y)};
    if (dimensions.x == 0.0f)
    {
        zopMath::Vector3<float> toTarget = target - position;
        // Twice the distance times the tangent of half the view angle: a target 1000 away gives
        // about 828.4 for both sides. A camera placed on its target gives 0.
        float extent = 2.0f * toTarget.length() * std::tan(22.5f * static_cast<float>(M_PI) / 180.0f);
        dimensions = {finiteOrZero(extent), finiteOrZero(extent)};
    }
    return dimensions;
}

bool isSafeIdentifier(zopCore::cString const& identifier)
{
    if (identifier.isEmpty())
        return false;
    for (char16_t unit : identifier.utf16())
    {
        bool letterOrDigit = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                             (unit >= u'0' && unit <= u'9');
        if (!letterOrDigit && unit != u'-')
            return false;
    }
    return true;
}

zopCore::cString thumbnailBaseName(zopCore::cString const& location)
{
    // The location is judged as it reads once percent-decoded: "%2e%2e%2f" is
    // "../" to whatever decodes it later.
    zopCore::cString const decoded(zopIO::percentDecode(location.toStdString()));
    // The later of the two separators counts, so "a/b\c.png" gives "c.png".
    int slash =
        std::max(decoded.lastIndexOf(zopCore::cString("/")), decoded.lastIndexOf(zopCore::cString("\\")));
    // Without a separator the location is returned as it came, still encoded: "a%20b.png" stays
    // so, but "x/a%20b.png" gives "a b.png". A location that ends in a separator gives an empty
    // name.
    if (slash < 0 && decoded != ".." && decoded != ".")
        return location;
    zopCore::cString name = slash >= 0 ? decoded.substring(slash + 1) : decoded;
    if (name == ".." || name == ".")
        return {};
    return name;
}

bool arePinsEnabled()
{
    if (!QRXPropertyStore::hasProperty(QRXProperty::kPinFeatures))
        return true;
    return QRXPropertyStore::getBoolProperty(QRXProperty::kPinFeatures);
}

void logStateProblem(std::string const& text)
{
    platform::foundation::writeSystemLog("State: " + text);
}

namespace
{

// Whether a member's size is within its bound; one past it is logged as refused.
bool isSizeWithinBound(size_t size, size_t bound, std::string const& name, char const* unit)
{
    if (size <= bound)
        return true;
    logStateProblem("\"" + name + "\" of " + std::to_string(size) + " " + unit + " refused: at most " +
                    std::to_string(bound) + " are read");
    return false;
}

} // namespace

// A value that is not a list has no array items in json11, so it passes with size 0 and the
// caller's loop finds nothing.
bool isListWithinBound(json11::Json const& list, size_t bound, std::string const& name)
{
    return isSizeWithinBound(list.array_items().size(), bound, name, "entries");
}

bool isTextWithinBound(json11::Json const& value, std::string const& name)
{
    return isSizeWithinBound(value.string_value().size(), kMaximumStateTextBytes, name, "bytes");
}

namespace
{

void checkStateDocumentSize(int64_t bytes)
{
    // The size in the message is rounded up: one byte over 8 MiB is reported as 9 MiB, not as 8
    // MiB being more than 8.
    if (bytes > kMaximumStateDocumentBytes)
        throw zopCore::cExceptionBase("the state document takes " +
                                      std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB, more than the " +
                                      std::to_string(kMaximumStateDocumentBytes >> 20) +
                                      " MiB a state may take");
}

} // namespace

json11::Json parseStateDocument(std::string const& text)
{
    checkStateDocumentSize(static_cast<int64_t>(text.size()));
    return zopIO::parseJSONString(text);
}

json11::Json readStateDocument(zopIO::cFile const& file)
{
    checkStateDocumentSize(file.getSize());
    // The bound holds also for a file that grows while it is read.
    return zopIO::parseJSONFile(file, kMaximumStateDocumentBytes);
}

} // namespace Quoravex
