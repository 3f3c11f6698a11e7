#pragma once

#include "core/cString.h"
#include "io/cFile.h"

#include <memory>

namespace zopUtilities
{

// A store of preferences: values under text keys, one store per (location, file
// name), made on first request and kept in a process-wide registry.
//
// Location 0 is the application's configuration store: a read-only JSON store in
// the installed resources, never a file the user can write. The user store is a
// JSON store in the user's folder of the application.
class cPreferences
{
public:
    static constexpr int kConfigurationLocation = 0;
    // The registry's location of the user store, apart from every folder kind.
    static constexpr int kUserLocation = -1;

    virtual ~cPreferences() = default;

    // True when the store holds at least one key.
    virtual bool hasContent() const = 0;
    virtual bool has(zopCore::cString const& key) const = 0;
    // The stored value, or the default when the key is absent or holds another
    // type.
    virtual bool getBool(zopCore::cString const& key, bool defaultValue) const = 0;
    virtual zopCore::cString getString(zopCore::cString const& key,
                                       zopCore::cString const& defaultValue) const = 0;
    // The text at a key path: "classrooms/accessKey" is the member "accessKey" of
    // the object stored under "classrooms".
    virtual zopCore::cString getStringAtPath(zopCore::cString const& keyPath,
                                             zopCore::cString const& defaultValue) const = 0;
    // Setters store the value; the store saves it soon after (see the store's kind).
    virtual void setBool(zopCore::cString const& key, bool value) = 0;
    virtual void setPreference(zopCore::cString const& key, zopCore::cString const& value) = 0;
    // Saves the changes not yet saved, on the calling thread; throws
    // zopCore::cExceptionBase when that fails.
    virtual void flush() {}
    // The file the store is kept in.
    virtual zopIO::cFile getFile() const = 0;

    // The store of a location and file name: a registered one, else a JSON store
    // made on first request in the location's folder. Null for a location without
    // a folder.
    static std::shared_ptr<cPreferences> getPreferences(int location, zopCore::cString const& fileName);
    static std::shared_ptr<cPreferences> getPreferences(int location);
    // The user store: the file of the default name in the user's folder of the
    // application.
    static std::shared_ptr<cPreferences> getUserPreferences();
    // Makes the store the one of that location and file name.
    static void registerPreferences(int location, zopCore::cString const& fileName,
                                    std::shared_ptr<cPreferences> preferences);

    // The process-wide default file name, at first "Preferences.json". Only a
    // name that ends in ".json" (ignoring case) and is longer than 5 characters
    // is taken; others change nothing.
    static void setDefaultFileName(zopCore::cString const& name);
    static zopCore::cString getDefaultFileName();
};

} // namespace zopUtilities
