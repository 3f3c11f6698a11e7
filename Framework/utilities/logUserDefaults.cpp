/*
 * Writes the preferences to the system log as an indented tree, hiding values whose key path is
 * marked secret. logValue and logMembers call each other to go down the tree, extending the key
 * path with "/" at each level. The set of secret paths is shared by all callers and guarded by its
 * mutex.
 */
#include "utilities/logUserDefaults.h"

#include "platform/foundation/SystemLog.h"
#include "utilities/cPreferencesJSON.h"

#include <mutex>
#include <set>
#include <string>

namespace zopUtilities
{

namespace
{

struct sSecrets
{
    std::mutex mMutex;
    std::set<std::string> mKeyPaths{"classrooms/accessKey"};
};

// The static is made on first use, so a path can be marked even while other globals are still
// being initialised.
sSecrets& secrets()
{
    static sSecrets instance;
    return instance;
}

bool isSecret(std::string const& keyPath)
{
    // The lock covers only the lookup and is released before anything is logged. The match is
    // exact, including letter case.
    sSecrets& s = secrets();
    std::lock_guard lock(s.mMutex);
    return s.mKeyPaths.count(keyPath) > 0;
}

std::string scalarText(json11::Json const& value)
{
    // dump would put quotes and escapes around a text, so texts are taken directly.
    return value.is_string() ? value.string_value() : value.dump();
}

void logValue(std::string const& key, std::string const& keyPath, json11::Json const& value, int level);

void logMembers(json11::Json const& value, std::string const& keyPath, int level)
{
    if (value.is_object())
    {
        // The member "accessKey" of the top-level "classrooms" gets the path
        // "classrooms/accessKey", the form in which secrets are marked.
        for (auto const& [key, member] : value.object_items())
            logValue(key, keyPath + "/" + key, member, level);
        return;
    }
    auto const& items = value.array_items();
    for (size_t i = 0; i < items.size(); ++i)
        logValue(std::to_string(i), keyPath + "/" + std::to_string(i), items[i], level);
}

void logValue(std::string const& key, std::string const& keyPath, json11::Json const& value, int level)
{
    std::string indent(static_cast<size_t>(level), '\t');
    // This test must come before the descent: marking an object or array hides everything below it
    // with a single line.
    if (isSecret(keyPath))
        platform::foundation::writeSystemLog(indent + key + ": <hidden>");
    else if (value.is_object() || value.is_array())
    {
        platform::foundation::writeSystemLog(indent + key + ":");
        logMembers(value, keyPath, level + 1);
    }
    else
        platform::foundation::writeSystemLog(indent + key + ": " + scalarText(value));
}

} // namespace

void markSecretPreference(zopCore::cString const& keyPath)
{
    sSecrets& s = secrets();
    std::lock_guard lock(s.mMutex);
    s.mKeyPaths.insert(keyPath.toStdString());
}

void logUserDefaults()
{
    // When the user's preferences are absent or of another class, the cast gives null and nothing
    // is logged.
    auto preferences = std::dynamic_pointer_cast<cPreferencesJSON>(cPreferences::getUserPreferences());
    if (preferences)
        logUserDefaults(*preferences);
}

void logUserDefaults(cPreferencesJSON const& preferences)
{
    for (auto const& [key, value] : preferences.getValues())
        logValue(key, key, value, 0);
}

} // namespace zopUtilities
