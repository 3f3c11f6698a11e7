#pragma once

#include "app/bookmarks/cFavoritesStoreContents.h"
#include "core/EventBase.h"
#include "core/cError.h"
#include "core/cString.h"
#include "io/cFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zopUI
{
class cWindow;
}
namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

class cFavoritesDocumentSteps;
class cFavoritesFolderTree;
class cFavoritesThumbnails;

// The files of the bookmark store: the document "bookmarks-v6.json" in the
// folder of the user's preferences file, its backup and the files of older
// releases. It loads the store once (falling back to the new and backup files
// and setting a damaged main file aside), migrates older installations, fills
// an empty store from the default archive and writes the store, whole and
// atomically, after every change batch: the document is made a slice a turn
// of the main loop and written by a worker, one write at a time, the newest
// last. Another process of the application may share the files: a write finds
// out under the folder's lock whether the file changed since this process
// last read or wrote it, and if so takes the other's changes in (the
// bookmarks it added or removed, the folders it added) before it writes. It is
// handed the folder tree whose bookmarks and folders it loads and writes, and
// the thumbnails the default archive's pictures go to. Main thread (the
// start-up load on the initialiser's).
class cFavoritesStore
{
public:
    // The document of earlier releases.
    static constexpr char kOldStoreFileName[] = "favorites.json";

    // How long the store's owner lives: a write on the worker comes back to
    // the store through the main loop while it does. A store whose owner no
    // shared pointer holds writes at once.
    using Lifetime = std::function<std::weak_ptr<void const>()>;
    // The window the store's messages stand over; none: the load problem goes
    // to the error event.
    using QuestionWindow = std::function<std::shared_ptr<zopUI::cWindow>()>;

    // The files of the store beside the preferences' file.
    cFavoritesStore(std::shared_ptr<zopUtilities::cPreferences> preferences, cFavoritesFolderTree& folders,
                    cFavoritesThumbnails& thumbnails, Lifetime lifetime);
    ~cFavoritesStore();
    cFavoritesStore(cFavoritesStore const&) = delete;
    cFavoritesStore& operator=(cFavoritesStore const&) = delete;

    void loadFavorites();
    void loadStoredFavorites();
    void setReady();
    bool isReady() const { return mReady; }
    bool isLoaded() const { return mLoaded; }
    zopCore::cString loadProblemText() const;
    void tellLoadProblem();
    void setDefaultArchive(zopIO::cFile const& archive) { mDefaultArchive = archive; }
    void setQuestionWindow(QuestionWindow window) { mQuestionWindow = std::move(window); }
    // The largest document read or written (the reader's bound unless lowered).
    void setDocumentLimit(int64_t bytes);
    // The folder of the preferences' file, ending in "/"; empty without preferences.
    static std::string dataFolderOf(zopUtilities::cPreferences const* preferences);

    // Writes the store in the background (see writeStoreFileInBackground) unless
    // a batch is open or a bookmark is pending; a failure goes to the error event
    // (see reportSaveFailure).
    void save();
    // Writes the store now, whatever batch is open; false when it failed. A
    // write under way on the worker is waited for first.
    bool writeStoreFile();
    // Writes the store as writeStoreFile does, without holding the main loop:
    // the document is made a slice a turn of the main loop, then formatted and
    // written on a worker; done hears on the main thread whether it was
    // written. Saves asked for meanwhile follow it, so that one write of the
    // store runs at a time and the newest is written last; one asked for with
    // its own done is done then.
    void writeStoreFileInBackground(std::function<void(bool)> done);
    bool isWriting() const { return mWrite != nullptr; }
    // Waits for a write under way and makes the saves asked for meanwhile
    // (the application quits); done is not called.
    void finishWrites();
    void beginChanges() { ++mChangeDepth; }
    void endChanges(bool save);
    int getChangeDepth() const { return mChangeDepth; }

    std::string const& getDataFolder() const { return mDataFolder; }
    zopIO::cFile dataFile(std::string const& name) const { return zopIO::cFile(mDataFolder + name); }

    // The load is done (the store's bookmarks are in).
    zopCore::EventBase<> mLoadedEvent;
    // Start-up has reached the main window.
    zopCore::EventBase<> mReadyEvent;
    // The bookmarks a load took over are the store's: each is watched for
    // changes from now on.
    zopCore::EventBase<> mTakenOverEvent;
    // A problem the user is told (a damaged file, a save that failed): a
    // cQuoravexError is shown in a message box, any other record only logged.
    zopCore::EventBase<std::shared_ptr<zopCore::cError>> mErrorEvent;

private:
    // Reads the store file, falling back to the new and backup files; true when a
    // document was taken over.
    bool readStoreFiles();
    bool readStoreFile(zopIO::cFile const& file);
    void setDamagedFileAside(zopIO::cFile const& main);
    void migrateOldInstallation();
    bool migrateInPlace();
    void importDefaults();
    void removeInterruptedSaves() const;
    void writeSucceeded();
    void writeFailed(zopCore::cString const& reason);
    void reportSaveFailure();
    std::shared_ptr<zopUtilities::cPreferences> preferences() const;
    struct sBackgroundWrite;
    struct sWriteOutcome;
    using Done = std::function<void(bool)>;
    void startBackgroundWrite(std::vector<Done> done);
    // The step, run later on the main loop while the owner lives.
    std::function<void()> later(void (cFavoritesStore::*step)(uint64_t), uint64_t serial);
    void writeStep(uint64_t serial);
    void startWorker();
    void writeFinished(uint64_t serial);
    void joinWorker();
    // Ends the write under way, taking in what it found; its dones are returned.
    std::vector<Done> settleWrite();
    std::vector<Done> takeFollowing();
    Done failureReport();
    bool hearsFromWorker() const;
    void writeNowOrReport();
    void takeOutcome(sWriteOutcome& outcome);
    bool writeNow();
    void report(int level, zopCore::cString const& message);

    cFavoritesFolderTree& mFolders;
    cFavoritesThumbnails& mThumbnails;
    Lifetime mLifetime;
    QuestionWindow mQuestionWindow;
    bool mLoaded = false;
    std::atomic<bool> mReady{false};
    int mChangeDepth = 0;
    std::shared_ptr<zopUtilities::cPreferences> mPreferences;
    std::string mDataFolder;
    zopIO::cFile mDefaultArchive;
    int64_t mDocumentLimit;
    // Why the last write failed; none once one succeeded.
    std::optional<zopCore::cString> mWriteProblem;
    // The user was told that the store cannot be saved, since the last write
    // that succeeded.
    bool mWriteFailureTold = false;
    // The main store file could not be read at load and could not be set aside:
    // the next save sets it aside first.
    bool mStoreFileDamaged = false;
    // The main store file could not be opened at load (its mode or owner): it is
    // left as it is and no save writes.
    bool mStoreFileLeftAlone = false;
    struct sLoadProblem
    {
        zopCore::cString mMessage;      // which file could not be read, and why
        zopCore::cString mKeptAt;       // where the damaged file is kept
        zopCore::cString mRestoredFrom; // the file whose bookmarks are shown; empty: the defaults
    };
    sLoadProblem mLoadProblem;
    bool mLoadProblemUntold = false;
    std::unique_ptr<sBackgroundWrite> mWrite; // while a write runs in the background
    uint64_t mWriteSerial = 0;
    bool mSaveAfterWrite = false;
    std::vector<Done> mDoneAfterWrite; // of the background writes that follow the one under way
    // The main store file as this process last read or wrote it, and what it held.
    sFileStamp mStamp;
    cStoreContents mOnDisk;
};

} // namespace Quoravex
