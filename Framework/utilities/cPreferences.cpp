/*
 * Hands out one shared store per location and file name. A request looks in a mutex-guarded map
 * first and, when nothing is there, resolves the location to a folder, builds a JSON store on the
 * file and keeps it for later callers. Stores registered from outside go into the same map, so a
 * request finds them before one is built. The same mutex guards the default file name.
 */
#include "utilities/cPreferences.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "io/cSystemLocation.h"
#include "utilities/cPreferencesJSON.h"

#include <map>
#include <mutex>
#include <utility>

namespace zopUtilities
{

namespace
{

// File names as UTF-8: std::pair compares its members with <=>, which for two
// cStrings would fall back to their implicit conversion to character pointers.
using Key = std::pair<int, std::string>;

struct sRegistry
{
    std::mutex mMutex;
    std::map<Key, std::shared_ptr<cPreferences>> mStores;
    zopCore::cString mDefaultFileName = "Preferences.json";
};

sRegistry& registry()
{
    static sRegistry instance;
    return instance;
}

constexpr int kUserLocation = cPreferences::kUserLocation;

// The user's folder of the application, which the application's company and
// application names place.
zopIO::cUNCPath userFolder()
{
    std::shared_ptr<zopCore::cApplication> application = zopCore::cApplication::getApplication();
    // Thrown, not answered with an empty path, so getPreferences passes the exception on for the
    // user location and keeps no store.
    if (!application || application->getApplicationName().isEmpty())
        throw zopCore::cExceptionBase("The user preferences need an application with a name");
    return zopIO::cUNCPath(application->getUserApplicationFolder());
}

// The folder of a location's stores; empty when the location has none. The
// configuration store lives in the installed, read-only resources.
zopIO::cUNCPath locationFolder(int location)
{
    if (location == kUserLocation)
        return userFolder();
    if (location == cPreferences::kConfigurationLocation)
        return zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder);
    return zopIO::cSystemLocation::getLocation(location);
}

std::shared_ptr<cPreferences> makeStore(int location, zopCore::cString const& fileName)
{
    zopIO::cUNCPath folder = locationFolder(location);
    if (folder.isEmpty())
        return nullptr;
    bool readOnly = location == cPreferences::kConfigurationLocation ||
                    location == zopIO::cSystemLocation::kResourceFolder;
    return std::make_shared<cPreferencesJSON>(zopIO::cFile(folder.toString() + fileName), readOnly);
}

} // namespace

std::shared_ptr<cPreferences> cPreferences::getPreferences(int location, zopCore::cString const& fileName)
{
    sRegistry& r = registry();
    // Held while the store is built, so two threads asking at once get the same one; the mutex is
    // not recursive, so building a store must not call back into these functions.
    std::lock_guard lock(r.mMutex);
    Key key(location, fileName.toStdString());
    auto it = r.mStores.find(key);
    if (it != r.mStores.end())
        return it->second;
    std::shared_ptr<cPreferences> store = makeStore(location, fileName);
    // A null result is not kept, so the next request tries the folder again.
    if (store)
        r.mStores.emplace(key, store);
    return store;
}

std::shared_ptr<cPreferences> cPreferences::getPreferences(int location)
{
    // getDefaultFileName releases the mutex before the call that takes it again.
    return getPreferences(location, getDefaultFileName());
}

std::shared_ptr<cPreferences> cPreferences::getUserPreferences()
{
    return getPreferences(kUserLocation, getDefaultFileName());
}

void cPreferences::registerPreferences(int location, zopCore::cString const& fileName,
                                       std::shared_ptr<cPreferences> preferences)
{
    sRegistry& r = registry();
    std::lock_guard lock(r.mMutex);
    // Replaces an earlier store of that key; whoever already holds the old one keeps using it.
    r.mStores[Key(location, fileName.toStdString())] = std::move(preferences);
}

void cPreferences::setDefaultFileName(zopCore::cString const& name)
{
    if (name.length() <= 5 || !name.endsWithIgnoreCase(".json"))
        return;
    sRegistry& r = registry();
    std::lock_guard lock(r.mMutex);
    // Stores already made stay under their old name; later requests without a name look for the
    // new one.
    r.mDefaultFileName = name;
}

zopCore::cString cPreferences::getDefaultFileName()
{
    sRegistry& r = registry();
    std::lock_guard lock(r.mMutex);
    return r.mDefaultFileName;
}

} // namespace zopUtilities
