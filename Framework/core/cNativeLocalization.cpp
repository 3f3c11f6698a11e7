/*
 * Finds the text for a numeric id by choosing the localisation that best serves the current locale
 * and reading its JSON table on first use. Folder listing, tables and answers are cached in one
 * sState. The public methods take its mutex, while the helpers that receive the state expect it to
 * be held already.
 */
#include "core/cNativeLocalization.h"

#include "core/cLocale.h"
#include "json11.hpp"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/SystemLog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace zopCore
{

namespace
{

using Table = std::map<int, cString>;

struct sState
{
    std::mutex mMutex;
    std::filesystem::path mBundle;
    // Unset means not listed yet; an empty list is a valid result and is not read again.
    std::optional<std::vector<std::string>> mLocalizations;
    std::map<std::string, Table> mTables;
    // Keyed by locale as well as id, so a change of locale needs no clearing.
    std::map<std::pair<std::string, int>, cString> mCache;
};

sState& state()
{
    static sState instance;
    return instance;
}

std::filesystem::path stringsFolder(sState const& s)
{
    return (s.mBundle.empty() ? std::filesystem::path(platform::foundation::resourcesFolder()) : s.mBundle) /
           "strings";
}

std::vector<std::string> listLocalizations(std::filesystem::path const& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto const& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A table that cannot be read or parsed is empty.
Table readTable(std::filesystem::path const& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string error;
    json11::Json json = json11::Json::parse(content.str(), error);
    Table table;
    for (auto const& [key, value] : json.object_items())
    {
        char* end = nullptr;
        long id = std::strtol(key.c_str(), &end, 10);
        // The whole key must be a number above 0: "418" is taken, while "418x", "0" and an empty
        // key are skipped.
        if (value.is_string() && *end == '\0' && id > 0)
            table[static_cast<int>(id)] = cString(value.string_value());
    }
    return table;
}

std::vector<std::string> const& localizations(sState& s)
{
    if (!s.mLocalizations)
        s.mLocalizations = listLocalizations(stringsFolder(s));
    return *s.mLocalizations;
}

Table const& table(sState& s, std::string const& localization)
{
    auto it = s.mTables.find(localization);
    // An empty table is stored too, so an unreadable file is tried once per bundle. Map references
    // stay valid when other tables are added.
    if (it == s.mTables.end())
        it = s.mTables.emplace(localization, readTable(stringsFolder(s) / (localization + ".json"))).first;
    return it->second;
}

cString lookUp(sState& s, std::string const& locale, int id)
{
    std::string localization = platform::foundation::bestLocalization(localizations(s), {locale});
    Table const& texts = table(s, localization);
    auto it = texts.find(id);
    if (it != texts.end())
        return it->second;
    // Logged once: the empty answer is cached.
    if (!texts.empty())
        platform::foundation::writeSystemLog("No text for string id " + std::to_string(id) +
                                             " in the string table \"" + localization + "\"");
    return cString();
}

} // namespace

cString cNativeLocalization::getString(int id)
{
    if (id < 1)
        return cString();
    // Must come before the lock: getCurrent may call getLocalizations, which takes the same
    // non-recursive mutex.
    std::string locale = cLocale::getCurrent().getIdentifier().toStdString();
    sState& s = state();
    std::lock_guard lock(s.mMutex);
    auto key = std::make_pair(locale, id);
    auto cached = s.mCache.find(key);
    if (cached != s.mCache.end())
        return cached->second;
    return s.mCache.emplace(key, lookUp(s, locale, id)).first->second;
}

std::filesystem::path cNativeLocalization::getBundle()
{
    sState& s = state();
    std::lock_guard lock(s.mMutex);
    return s.mBundle;
}

void cNativeLocalization::setBundle(std::filesystem::path folder)
{
    sState& s = state();
    std::lock_guard lock(s.mMutex);
    s.mBundle = std::move(folder);
    // The listing, tables and answers all derive from the folder, so they are dropped together
    // under one lock. A current locale already chosen is kept.
    s.mLocalizations.reset();
    s.mTables.clear();
    s.mCache.clear();
}

std::vector<std::string> cNativeLocalization::getLocalizations()
{
    sState& s = state();
    std::lock_guard lock(s.mMutex);
    return localizations(s);
}

} // namespace zopCore
