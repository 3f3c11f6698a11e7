#pragma once

#include "utilities/cPreferences.h"

#include "json11.hpp"

#include <mutex>

namespace zopUtilities
{

// Preferences kept as one JSON object in a file.
//
// Every setter saves the whole file: under the store's lock, into a new file
// that is synced and then renamed over the old one, so a crash or a failing
// write leaves the previous file intact. The folder is made private to the user
// (0700) and the file readable by the user only (0600).
//
// A file that is not a JSON object is moved aside as "<name>.damaged" and the
// store starts empty, so that the next save does not destroy it. A read-only
// store never writes; its setters throw zopCore::cExceptionBase.
class cPreferencesJSON : public cPreferences
{
public:
    explicit cPreferencesJSON(zopIO::cFile file, bool readOnly = false);

    // The value under the key; a null value when absent.
    json11::Json getJSON(zopCore::cString const& key) const;
    // Stores the value under the key, replacing the old one, and saves.
    void setJSON(zopCore::cString const& key, json11::Json const& value);
    // All keys and values.
    json11::Json::object getValues() const;

    bool hasContent() const override;
    bool has(zopCore::cString const& key) const override;
    bool getBool(zopCore::cString const& key, bool defaultValue) const override;
    zopCore::cString getString(zopCore::cString const& key,
                               zopCore::cString const& defaultValue) const override;
    zopCore::cString getStringAtPath(zopCore::cString const& keyPath,
                                     zopCore::cString const& defaultValue) const override;
    void setBool(zopCore::cString const& key, bool value) override;
    void setPreference(zopCore::cString const& key, zopCore::cString const& value) override;
    zopIO::cFile getFile() const override { return mFile; }

private:
    void load();
    void save() const;

    zopIO::cFile mFile;
    bool mReadOnly;
    mutable std::mutex mMutex;
    json11::Json::object mValues;
};

} // namespace zopUtilities
