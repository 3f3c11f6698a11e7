/*
 * Reads debugging options from the command line and builds the texts for the debug output. The
 * option readers go through one lookup that keeps an absent option apart from an empty one. The
 * triangle limit read here has the type that the performance text takes, so an absent option means
 * no warning.
 */
#include "app/views/ViewOptions.h"

#include "core/cApplication.h"
#include "utilities/cUtilityApplication.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <charconv>
#include <string>

namespace Quoravex
{
namespace
{
// The position argument is itself a format string and must hold exactly three floating-point
// conversions; the rotation follows on its own line as x, y, z, w.
zopCore::cString poseText(char const* position, zopMath::Vector3<float> const& t,
                          zopMath::QuaternionT<float> const& r)
{
    return zopCore::cString::format(position, double(t.x), double(t.y), double(t.z)) +
           zopCore::cString::format("\r\n R: (%.3f, %.3f, %.3f, %.3f)", double(r.x), double(r.y), double(r.z),
                                    double(r.w));
}
} // namespace

std::optional<zopCore::cString> commandLineOption(char const* name)
{
    // The cast gives null when no application exists or it is of another kind; both count as the
    // option not being given.
    auto const application = std::dynamic_pointer_cast<zopUtilities::cUtilityApplication>(
        zopCore::cApplication::existingApplication());
    if (!application || !application->hasOption(name))
        return std::nullopt;
    return application->getOption(name);
}

DebugOutput readDebugOutputOption()
{
    auto const value = commandLineOption("debug-output");
    if (!value)
        return DebugOutput::kNone;
    if (*value == "performance")
        return DebugOutput::kPerformance;
    return *value == "camera" ? DebugOutput::kCamera : DebugOutput::kNone;
}

std::optional<int64_t> readTriangleWarningOption()
{
    auto const value = commandLineOption("max-triangle-warning");
    if (!value)
        return std::nullopt;
    std::string const text = value->toStdString();
    // from_chars leaves the limit at 0 when it finds no number or one out of range, and stops at
    // the first character that is not a digit: "12k" gives 12, "abc" gives 0.
    int64_t limit = 0;
    std::from_chars(text.data(), text.data() + text.size(), limit);
    return limit;
}

zopCore::cString cameraDebugText(zopVolumeApp::cVolumeAppDataset const* dataset,
                                 zopGraphics::cCamera const& camera)
{
    zopCore::cString text;
    if (dataset)
    {
        auto const& section = dataset->getCrossSectionTransform();
        text = poseText("AT: (%.3f, %.3f, %.3f)", section.getTranslation(), section.getRotation()) + "\r\n";
    }
    text += poseText("CT: (%.3f, %.3f, %.3f)", camera.getPosition(), camera.getOrientation());
    return text;
}

zopCore::cString performanceDebugText(float frameSeconds, int32_t triangles, std::optional<int64_t> limit)
{
    zopCore::cString text = zopCore::cString::format("Render time: %.1f\nRendered Triangles: %i",
                                                     double(frameSeconds) * 1000.0, triangles);
    // Reaching the limit is not enough: with a limit of 1000, 1000 triangles give no warning and
    // 1001 do. A limit of 0 warns from the first triangle.
    if (limit && *limit < triangles)
        text += "\nMaximum Triangle Count Reached!";
    return text;
}

} // namespace Quoravex
