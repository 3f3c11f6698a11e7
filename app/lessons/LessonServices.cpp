/*
 * Reads the lesson settings from the configuration preferences, with the struct's own initial
 * values as the fallback and the origins split into a list.
 */
#include "app/lessons/LessonServices.h"

#include "utilities/cPreferences.h"

namespace Quoravex
{

namespace
{

// Pieces are trimmed and empty ones dropped. For "a.org, b.org" (length 12) the first comma is at
// 5, giving characters 0 to 4; the search from 6 finds none, so the end becomes 12, giving 6 to
// 11, and start = 13 ends the loop.
std::vector<zopCore::cString> commaSeparated(zopCore::cString const& text)
{
    std::vector<zopCore::cString> parts;
    int start = 0;
    while (start <= text.length())
    {
        int comma = text.indexOf(u',', start);
        if (comma < 0)
            comma = text.length();
        zopCore::cString const part = text.substring(start, comma - 1).trim();
        if (!part.isEmpty())
            parts.push_back(part);
        start = comma + 1;
    }
    return parts;
}

} // namespace

sLessonSettings sLessonSettings::fromConfiguration()
{
    sLessonSettings settings;
    auto const configuration =
        zopUtilities::cPreferences::getPreferences(zopUtilities::cPreferences::kConfigurationLocation);
    if (!configuration)
        return settings;
    settings.mProductHost = configuration->getString("lessonProductHost", settings.mProductHost);
    settings.mLegacyStateHost = configuration->getString("lessonLegacyStateHost", settings.mLegacyStateHost);
    settings.mLessonOrigins = commaSeparated(configuration->getString("lessonOrigins", {}));
    settings.mCookieTestHost = configuration->getString("lessonCookieTestHost", settings.mCookieTestHost);
    return settings;
}

} // namespace Quoravex
