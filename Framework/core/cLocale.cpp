/*
 * Keeps one process-wide current locale behind a mutex, chosen on the first getCurrent unless
 * setCurrentLocale came earlier.
 */
#include "core/cLocale.h"

#include "core/cNativeLocalization.h"
#include "platform/foundation/Locale.h"

#include <mutex>
#include <optional>

namespace zopCore
{

namespace
{

std::mutex& currentMutex()
{
    static std::mutex instance;
    return instance;
}

std::optional<cLocale>& currentLocale()
{
    static std::optional<cLocale> instance;
    return instance;
}

} // namespace

cLocale::cLocale(cString identifier) : mIdentifier(std::move(identifier)) {}

cLocale cLocale::getCurrent()
{
    // The lock is held while getLocalizations takes the string tables' own mutex, so code holding
    // that mutex must not call getCurrent.
    std::lock_guard lock(currentMutex());
    std::optional<cLocale>& current = currentLocale();
    if (!current)
    {
        std::string best = platform::foundation::bestLocalization(cNativeLocalization::getLocalizations(),
                                                                  platform::foundation::preferredLanguages());
        current = cLocale(cString(best));
    }
    return *current;
}

void cLocale::setCurrentLocale(cLocale const& locale)
{
    std::lock_guard lock(currentMutex());
    // Even a locale that names none counts as set, and getCurrent then no longer chooses one.
    currentLocale() = locale;
}

cLocale cLocale::getSystemLocale()
{
    return cLocale(cString(platform::foundation::systemLocaleIdentifier()));
}

} // namespace zopCore
