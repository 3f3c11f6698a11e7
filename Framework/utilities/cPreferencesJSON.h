#pragma once

#include "utilities/cPreferences.h"

#include "json11.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
// A file that is not a JSON object, that is larger than kMaximumFileBytes or
// that is no file at all (a folder, a named pipe, a device, or a link to one) is
// moved aside as "<name>.damaged" (then "<name>.damaged.2", "<name>.damaged.3"
// ... so that no damaged copy replaces another; a rename keeps a pipe, a link
// or a folder whole) and the store starts empty. A file the user may not read,
// or one that cannot be moved aside, is left as it is: the store starts empty
// and saves nothing over it (its changes hold in memory only). What was found
// and what became of the file is the load problem, for the user. A read-only
// store never writes; its setters throw zopCore::cExceptionBase.
//
// A save writes the changes that keep the file within kMaximumFileBytes (those
// that add least first) and drops the others, whose keys go back to their saved
// values: one large change does not keep the rest of the session's changes out.
// The problem listener hears, on the saving thread, of the first change dropped
// so and of a save that failed (once until a save succeeds again).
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
    // The pending changes that fit, saved now (see above); when the save fails
    // they stay pending and the failure is thrown. Nothing is saved over a file
    // left as it was found.
    void flush() override;
    zopIO::cFile getFile() const override { return mFile; }
    // What the user is to be told about the file as the store found it (damaged
    // or too large, and where it was kept), once: empty when it was read, and
    // after the first call.
    zopCore::cString takeLoadProblem();
    // What the user is to be told of a save (a sentence or two); called on the
    // thread that saves, never by the destructor's save.
    using ProblemListener = std::function<void(zopCore::cString const& problem)>;
    void setProblemListener(ProblemListener listener);

    // A change that a save dropped: with it the file would take mBytes.
    struct sRefusal
    {
        std::string mKey;
        int64_t mBytes = 0;
    };

private:
    void load();
    std::vector<sRefusal> saveWhatFits();
    void tellOnce(bool cPreferencesJSON::*told, std::string const& problem);
    void runSaver();
    void stopSaver();

    zopIO::cFile mFile;
    bool mReadOnly;
    mutable std::mutex mMutex;
    json11::Json::object mValues;  // guarded by mMutex
    json11::Json::object mSaved;   // as the file held them at the last read or save, guarded by mMutex
    json11::Json::object mPending; // changed and not yet saved, guarded by mMutex
    bool mFileLeftAlone = false;   // set by the constructor: nothing is saved
    bool mRefusalTold = false;     // guarded by mMutex
    bool mFailureTold = false;     // since the last save that succeeded, guarded by mMutex
    ProblemListener mListener;     // guarded by mMutex
    uint64_t mGeneration = 0;      // counts the changes, guarded by mMutex
    bool mStopping = false;        // guarded by mMutex
    std::string mLoadProblem;      // guarded by mMutex
    std::condition_variable mChanged;
    std::mutex mSaveMutex; // one save at a time
    std::thread mSaver;    // started by the first change, joined by the destructor
};

} // namespace zopUtilities
