#pragma once

#include "utilities/cPreferences.h"

#include "json11.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zopUtilities
{

// Preferences kept as one JSON object in a file.
//
// Setters change the values at once and leave the saving to the store's saver
// thread, which writes one save per burst of changes (kSaveDelay after the first
// change of the burst); flush() saves at once, and the destructor saves what is
// left, so no change is lost when the process ends normally (the process-wide
// registry destroys its stores at exit).
//
// A save takes the folder's lock (cross-process), re-reads the file, lays the
// keys this store changed over what the file holds now and writes the result
// into a new file that is synced and then renamed over the old one: several
// processes saving at once lose no key, and a crash leaves the previous file
// intact. Temporary files a killed process left behind are removed when the
// store opens. The folder is made private to the user (0700) and the file
// readable by the user only (0600).
//
// A file that is not a JSON object, or that is larger than kMaximumFileBytes, is
// moved aside as "<name>.damaged" (then "<name>.damaged.2", "<name>.damaged.3"
// ... so that no damaged copy replaces another) and the store starts empty; what
// was found and where the file was kept is the load problem, for the user. A
// read-only store never writes; its setters throw zopCore::cExceptionBase.
class cPreferencesJSON : public cPreferences
{
public:
    static constexpr std::chrono::milliseconds kSaveDelay{50};
    // A preferences file holds some KiB: a larger one than this is damaged or
    // hostile, and would make every save read and write it whole. No save
    // writes one.
    static constexpr int64_t kMaximumFileBytes = int64_t(4) << 20;

    explicit cPreferencesJSON(zopIO::cFile file, bool readOnly = false);
    // Saves the pending changes (a failure goes to the system log).
    ~cPreferencesJSON() override;
    cPreferencesJSON(cPreferencesJSON const&) = delete;
    cPreferencesJSON& operator=(cPreferencesJSON const&) = delete;

    // The value under the key; a null value when absent.
    json11::Json getJSON(zopCore::cString const& key) const;
    // Stores the value under the key, replacing the old one; saved soon after.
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
    // The pending changes, saved now; when the save fails (a file past
    // kMaximumFileBytes is not written either) they stay pending and the failure
    // is thrown.
    void flush() override;
    zopIO::cFile getFile() const override { return mFile; }
    // What the user is to be told about the file as the store found it (damaged
    // or too large, and where it was kept), once: empty when it was read, and
    // after the first call.
    zopCore::cString takeLoadProblem();

private:
    void load();
    void runSaver();
    void stopSaver();

    zopIO::cFile mFile;
    bool mReadOnly;
    mutable std::mutex mMutex;
    json11::Json::object mValues;  // guarded by mMutex
    json11::Json::object mPending; // changed and not yet saved, guarded by mMutex
    uint64_t mGeneration = 0;      // counts the changes, guarded by mMutex
    bool mStopping = false;        // guarded by mMutex
    std::string mLoadProblem;      // guarded by mMutex
    std::condition_variable mChanged;
    std::mutex mSaveMutex; // one save at a time
    std::thread mSaver;    // started by the first change, joined by the destructor
};

} // namespace zopUtilities
