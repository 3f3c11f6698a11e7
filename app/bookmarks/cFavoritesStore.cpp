#include "app/bookmarks/cFavoritesStore.h"

#include "app/base/cQuoravexError.h"
#include "app/bookmarks/cChangeBatch.h"
#include "app/bookmarks/cFavoritesDocumentSteps.h"
#include "app/bookmarks/cFavoritesFolderTree.h"
#include "app/bookmarks/cFavoritesImportMerge.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "io/FileCheck.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFolderLock.h"
#include "ui/cOptionPane.h"
#include "ui/cWindow.h"
#include "utilities/cFutureAction.h"
#include "utilities/cPreferences.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>

namespace Quoravex
{

namespace
{

constexpr int kSaveFailedText = 712;
// Follows the reason, on a line of its own.
constexpr char kWrittenAgain[] = "\nThey will be written again at the next change.";
constexpr char kOldThumbnailFolder[] = "thumbnails/";
// The old store's backup, named whole: g++ 12 at -O3 warns falsely of a literal
// added to a temporary copy of the old store's name.
constexpr char kOldStoreBackupName[] = "favorites.json.bak";
constexpr char kVersion1CopyName[] = "bookmarks-v1.json";
constexpr char kMigratedKey[] = "migrated";
constexpr char kMigratedBookmarksKey[] = "migratedBookmarks";
constexpr int kOKOptions = 4;
// A write in the background makes the document for this long a turn of the
// main loop, then pauses so that the windows draw and take input.
constexpr auto kDocumentSlice = std::chrono::milliseconds(25);
constexpr unsigned kDocumentPauseMilliseconds = 5;

std::string suffixed(char const* suffix)
{
    return std::string(cFavoritesManager::kStoreFileName) + suffix;
}

std::string folderOf(zopIO::cFile const& file)
{
    std::string path = file.getAbsolutePath().text();
    return path.substr(0, path.rfind('/') + 1);
}

// Replaces the file with the text, whole; the text is checked against the
// document limit first, which is far below what an int counts.
void writeWhole(zopIO::cFile const& file, std::string const& text)
{
    zopIO::cAtomicFileOutputStream output(file);
    // A write the file did not take whole fails the close, with the system's reason.
    output.write(text.data(), static_cast<int>(text.size()));
    output.close();
}

// A size as the user reads it: MiB from one on, rounded up or down.
std::string sizeText(int64_t bytes, bool up)
{
    constexpr int64_t kMiB = int64_t(1) << 20;
    if (bytes < kMiB)
        return std::to_string(bytes) + " bytes";
    return std::to_string((bytes + (up ? kMiB - 1 : 0)) / kMiB) + " MiB";
}

// A document the store's reader would refuse is not written: the next start
// would set the file aside as damaged.
void checkDocumentSize(std::string const& text, int64_t limit)
{
    int64_t const bytes = static_cast<int64_t>(text.size());
    if (bytes > limit)
        throw zopCore::cExceptionBase("The bookmarks take " + sizeText(bytes, true) + ", more than the " +
                                      sizeText(limit, false) + " a bookmarks file may hold.");
}

zopCore::cString notSetAside(zopIO::cFile const& main)
{
    return zopCore::cString("The damaged bookmarks file \"") + main.getAbsolutePath().toString() +
           zopCore::cString("\" could not be set aside.");
}

zopCore::cString leftAlone(zopIO::cFile const& main)
{
    return zopCore::cString("The bookmarks file \"") + main.getAbsolutePath().toString() +
           zopCore::cString("\" could not be read at the start, so nothing is saved over it.");
}

cStoreContents contentsOf(cFavoritesManager::LoadedFavorites const& loaded)
{
    cStoreContents contents;
    for (cFavoritesManager::StatePtr const& state : loaded.mFavorites)
        contents.addIdentifier(state->getIdentifier().toStdString());
    if (loaded.mTree)
        loaded.mTree->walk(nullptr, [&](zopIO::cPath const& path) { contents.addFolder(path.text()); });
    contents.sort();
    return contents;
}

// Another process of the application wrote the store file: what it removed
// of what the file held when this process knew it goes, what it added
// (bookmarks, folders) comes in, in its folder (made when this store has it no
// more). What this process changed itself stays.
void takeInOtherChanges(cFavoritesStore& store, cFavoritesFolderTree& folders, cStoreContents const& known,
                        cFavoritesManager::LoadedFavorites const& other)
{
    using StatePtr = cFavoritesManager::StatePtr;
    using NodePtr = cFavoritesManager::NodePtr;
    using Tree = cFavoritesManager::Tree;
    cChangeBatch batch(store, false);
    std::unordered_set<std::string> theirs;
    for (StatePtr const& state : other.mFavorites)
        theirs.insert(state->getIdentifier().toStdString());
    std::unordered_set<std::string> ours;
    std::vector<StatePtr> const current = folders.getFavorites();
    for (StatePtr const& state : current)
    {
        std::string const identifier = state->getIdentifier().toStdString();
        ours.insert(identifier);
        if (known.holdsIdentifier(identifier) && theirs.count(identifier) == 0)
            folders.removeFavorite(state, folders.directoryOf(state));
    }
    // The folders down to the node in hand, made where missing.
    struct sFolder
    {
        zopIO::cPath mParent;
        zopIO::cPath mPath;
        zopCore::cString mName;
    };
    std::vector<sFolder> chain;
    auto const makeFolders = [&]
    {
        for (sFolder const& folder : chain)
            if (!folders.directoryExists(folder.mPath, false))
                folders.addDirectory(folder.mParent, folder.mName);
    };
    std::function<void(NodePtr const&, zopIO::cPath const&)> const addNew =
        [&](NodePtr const& node, zopIO::cPath const& path)
    {
        for (StatePtr const& state : node->mObjects)
        {
            std::string const identifier = state->getIdentifier().toStdString();
            if (ours.count(identifier) > 0 || known.holdsIdentifier(identifier))
                continue;
            makeFolders();
            folders.addFavorite(state, path, -1);
        }
        for (NodePtr const& child : node->mDirectories)
        {
            zopIO::cPath const childPath = Tree::childPath(path, child);
            chain.push_back({path, childPath, child->mName});
            if (!known.holdsFolder(childPath.text()))
                makeFolders();
            addNew(child, childPath);
            chain.pop_back();
        }
    };
    NodePtr const& root = other.mTree->getRoot();
    addNew(root, Tree::childPath(zopIO::cPath(), root));
}

} // namespace

cFavoritesStore::cFavoritesStore(std::shared_ptr<zopUtilities::cPreferences> preferences,
                                 cFavoritesFolderTree& folders, cFavoritesThumbnails& thumbnails,
                                 Lifetime lifetime)
    : mFolders(folders), mThumbnails(thumbnails), mLifetime(std::move(lifetime)),
      mPreferences(std::move(preferences)), mDataFolder(dataFolderOf(mPreferences.get())),
      mDefaultArchive(zopIO::cFile::findResource(zopCore::cString("bookmarks/DefaultBookmarks.qbm"))),
      mDocumentLimit(cFavoritesManager::kMaximumDocumentBytes)
{
}

void cFavoritesStore::setDocumentLimit(int64_t bytes)
{
    mDocumentLimit = std::min(bytes, cFavoritesManager::kMaximumDocumentBytes);
}

std::string cFavoritesStore::dataFolderOf(zopUtilities::cPreferences const* preferences)
{
    return preferences ? folderOf(preferences->getFile()) : std::string();
}

void cFavoritesStore::report(int level, zopCore::cString const& message)
{
    mErrorEvent.fire(std::make_shared<zopCore::cError>(level, message));
}

cFavoritesStore::~cFavoritesStore()
{
    joinWorker();
}

std::shared_ptr<zopUtilities::cPreferences> cFavoritesStore::preferences() const
{
    return mPreferences;
}

// The store is loaded once: a second load would file every bookmark again.
void cFavoritesStore::setReady()
{
    mReady = true;
    mReadyEvent.fire();
}

void cFavoritesStore::loadFavorites()
{
    if (mLoaded)
        return;
    loadStoredFavorites();
    if (mFolders.getFavorites().empty())
        importDefaults();
    else if (!mLoadProblem.mMessage.isEmpty())
        // The restored bookmarks take the main file's place at once.
        save();
    mLoaded = true;
    if (!mLoadProblem.mMessage.isEmpty())
    {
        if (mQuestionWindow)
            mLoadProblemUntold = true;
        else
            report(zopCore::kErrorLevelWarning, loadProblemText());
    }
    mLoadedEvent.fire();
}

void cFavoritesStore::importDefaults()
{
    if (mDefaultArchive.getPath().isEmpty() || !mDefaultArchive.exists())
        return;
    try
    {
        cFavoritesManager::LoadedFavorites loaded = cFavoritesManager::readFavoritesArchive(mDefaultArchive);
        if (loaded.mTree)
        {
            // One write for the whole archive rather than one per bookmark.
            cChangeBatch batch(*this, true);
            std::unordered_set<std::string> identifiers =
                cFavoritesImportMerge::identifiersOf(mFolders.getFavorites());
            cFavoritesImportMerge(mFolders, mThumbnails, loaded.mArchive, zopIO::cPath(),
                                  mFolders.getTree()->getRoot(), loaded.mTree->getRoot(), {}, {}, false,
                                  identifiers)
                .run();
        }
    }
    catch (zopCore::cExceptionBase const& e)
    {
        report(zopCore::kErrorLevelError,
               zopCore::cString("The default bookmarks could not be read: ") + e.getMessage());
    }
}

void cFavoritesStore::loadStoredFavorites()
{
    bool read = readStoreFiles();
    removeInterruptedSaves();
    if (mFolders.getFavorites().empty())
        migrateOldInstallation();
    if (!read && mFolders.getFavorites().empty() && !dataFile(cFavoritesManager::kStoreFileName).exists() &&
        migrateInPlace())
        return;
    mTakenOverEvent.fire();
}

bool cFavoritesStore::readStoreFiles()
{
    using Kind = zopIO::sFileCheck::Kind;
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    zopIO::sFileCheck const check = zopIO::checkFile(main.localPath());
    if (check.mKind == Kind::kFile && readStoreFile(main))
        return true;
    bool const mainExists = check.mKind != Kind::kMissing;
    zopCore::cString const named = zopCore::cString("The bookmarks file \"") +
                                   main.getAbsolutePath().toString() + zopCore::cString("\" ");
    if (check.mKind == Kind::kUnreadable)
    {
        // No damage: the file may hold bookmarks that can be read again once its
        // mode or owner is put right, so nothing is written over it.
        mStoreFileLeftAlone = true;
        mLoadProblem.mMessage = named + zopCore::cString("cannot be read: " + check.mWhat + ".");
        report(zopCore::kErrorLevelWarning, mLoadProblem.mMessage);
    }
    else if (mainExists)
    {
        mLoadProblem.mMessage =
            named + zopCore::cString(check.mKind == Kind::kNotAFile
                                         ? "is " + check.mWhat + ", not a file, so it could not be read."
                                         : std::string("is damaged and could not be read."));
        setDamagedFileAside(main);
    }
    // A save killed before its last rename leaves the new file complete; a
    // damaged main file leaves the backup as the last good store.
    std::vector<std::string> fallbacks = mainExists ? std::vector{suffixed(".bak"), suffixed(".new")}
                                                    : std::vector{suffixed(".new"), suffixed(".bak")};
    for (std::string const& name : fallbacks)
    {
        zopIO::cFile file = dataFile(name);
        if (!file.exists() || file.isDirectory() || !readStoreFile(file))
            continue;
        // Completes the interrupted save, so that the next one cannot overwrite
        // the only copy of the newest store while it writes its new file.
        if (!mainExists && name == suffixed(".new"))
            file.moveTo(main);
        if (mainExists)
            mLoadProblem.mRestoredFrom = file.getAbsolutePath().toString();
        mStamp = sFileStamp::of(main.localPath());
        return true;
    }
    return false;
}

// The damaged file (or what stands in its place: a folder, a pipe, a link) is
// kept whole under a name of its own that no save touches; when it cannot be
// moved, the next save moves it first (or fails).
void cFavoritesStore::setDamagedFileAside(zopIO::cFile const& main)
{
    zopIO::cFile kept;
    for (int n = 1;; ++n)
    {
        kept = dataFile(suffixed(n == 1 ? ".damaged" : (".damaged-" + std::to_string(n)).c_str()));
        struct stat info;
        if (::lstat(kept.localPath().c_str(), &info) != 0)
            break;
    }
    mStoreFileDamaged = ::renameat2(AT_FDCWD, main.localPath().c_str(), AT_FDCWD, kept.localPath().c_str(),
                                    RENAME_NOREPLACE) != 0;
    mLoadProblem.mKeptAt = (mStoreFileDamaged ? main : kept).getAbsolutePath().toString();
}

bool cFavoritesStore::readStoreFile(zopIO::cFile const& file)
{
    try
    {
        // Taken before the reading: a file another process replaces meanwhile
        // is then seen as changed at the next save.
        sFileStamp const stamp = sFileStamp::of(file.localPath());
        cFavoritesManager::LoadedFavorites loaded = cFavoritesManager::loadJSONFavorites(
            std::make_shared<zopIO::cFileInputStream>(file), nullptr, nullptr, mDocumentLimit);
        mFolders.takeOver(loaded);
        mStamp = stamp;
        mOnDisk = contentsOf(loaded);
        zopIO::cFile copy = dataFile(kVersion1CopyName);
        if (mFolders.getVersion().getMajor() == 1 && !copy.exists())
            file.copyTo(copy);
        return true;
    }
    catch (zopCore::cExceptionBase const& e)
    {
        report(zopCore::kErrorLevelWarning, zopCore::cString("The bookmarks file ") +
                                                file.getPath().toString() +
                                                zopCore::cString(" could not be read: ") + e.getMessage());
        return false;
    }
}

void cFavoritesStore::migrateOldInstallation()
{
    auto store = preferences();
    if (!store || !store->has(zopCore::cString(kMigratedKey)) ||
        store->has(zopCore::cString(kMigratedBookmarksKey)))
        return;
    std::string folder = folderOf(zopIO::cFile(store->getString(zopCore::cString(kMigratedKey), {})));
    zopIO::cFile oldStore(folder + kOldStoreFileName);
    if (!oldStore.exists())
        return;
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    oldStore.copyTo(main);
    zopIO::cFile thumbnails = dataFile(cFavoritesManager::kThumbnailFolder);
    thumbnails.createDirectories();
    for (zopIO::cFile const& image : zopIO::cFile(folder + kOldThumbnailFolder).listFiles(false, false))
        image.copyTo(thumbnails);
    try
    {
        mFolders.takeOver(cFavoritesManager::loadJSONFavorites(
            std::make_shared<zopIO::cFileInputStream>(main), nullptr, nullptr, mDocumentLimit));
        save();
        store->setBool(zopCore::cString(kMigratedBookmarksKey), true);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Tried again at the next start: the key stays unset.
    }
}

bool cFavoritesStore::migrateInPlace()
{
    zopIO::cFile oldStore = dataFile(kOldStoreFileName);
    if (!oldStore.exists())
        return false;
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    if (!oldStore.moveTo(main))
    {
        // One attempt only: read the old file where it lies, the next save writes
        // the current name.
        readStoreFile(oldStore);
        return false;
    }
    dataFile(kOldStoreBackupName).remove();
    zopIO::cFile thumbnails = dataFile(cFavoritesManager::kThumbnailFolder);
    if (thumbnails.isDirectory())
        thumbnails.remove();
    zopIO::cFile oldThumbnails = dataFile(kOldThumbnailFolder);
    if (oldThumbnails.exists())
        oldThumbnails.moveTo(thumbnails);
    if (readStoreFile(main))
        mTakenOverEvent.fire();
    return true;
}

void cFavoritesStore::endChanges(bool saveNow)
{
    if (--mChangeDepth == 0 && saveNow)
        save();
}

void cFavoritesStore::save()
{
    // A store file left unread: the user was told at the start that changes are
    // not saved.
    if (mFolders.getPendingFavorite() || mChangeDepth > 0 || mDataFolder.empty() || mStoreFileLeftAlone)
        return;
    if (mWrite)
        mSaveAfterWrite = true;
    else if (!hearsFromWorker())
        writeNowOrReport();
    else
        startBackgroundWrite({failureReport()});
}

// A worker's write comes back to its store through the main loop, as a
// store that a shared pointer owns; one that none owns writes at once.
bool cFavoritesStore::hearsFromWorker() const
{
    return !mLifetime().expired();
}

void cFavoritesStore::writeNowOrReport()
{
    if (!writeStoreFile())
        reportSaveFailure();
}

cFavoritesStore::Done cFavoritesStore::failureReport()
{
    return [this, alive = mLifetime()](bool saved)
    {
        if (auto const owner = alive.lock(); owner && !saved)
            reportSaveFailure();
    };
}

// What a write found under the folder's lock.
struct cFavoritesStore::sWriteOutcome
{
    bool mWritten = false;
    // The main file after the write, or as another process left it.
    sFileStamp mStamp;
    // What the main file holds now, when it was written or read.
    cStoreContents mContents;
    // The store another process wrote since this one last read or wrote the
    // file: nothing was written, its changes are to be taken in first.
    std::optional<cFavoritesManager::LoadedFavorites> mOther;
    // Why nothing was written, when no other store was met.
    zopCore::cString mProblem;
};

namespace
{

// The other process's store in the file, when the file is not the one this
// process last read or wrote; none when it is, or when the file is gone or
// holds no store (it is then written over as a damaged one would be).
std::optional<cFavoritesManager::LoadedFavorites>
changedStore(zopIO::cFile const& main, sFileStamp const& now, sFileStamp const& known, int64_t limit)
{
    if (!now.mExists || now == known)
        return std::nullopt;
    try
    {
        cFavoritesManager::LoadedFavorites other = cFavoritesManager::loadJSONFavorites(
            std::make_shared<zopIO::cFileInputStream>(main), nullptr, nullptr, limit);
        if (other.mTree)
            return other;
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return std::nullopt;
}

} // namespace

// The store is written to memory first, then to the backup and then to the
// main file, each replaced whole (see cAtomicFileOutputStream): a save killed
// at any moment leaves both files as they were or complete, the backup always
// a good store. A damaged main file is set aside, never overwritten. The
// folder lock keeps the start-up clean-up off a temporary file being written
// and another process's write off the file between the check and the write.
bool cFavoritesStore::writeStoreFile()
{
    std::vector<Done> const done = settleWrite();
    mSaveAfterWrite = false;
    bool const written = writeNow();
    // This write holds every change the ones under way or asked for held.
    for (Done const& each : done)
        if (each)
            zopUtilities::cFutureAction::schedule(0, [each, written] { each(written); });
    return written;
}

bool cFavoritesStore::writeNow()
{
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    try
    {
        if (mStoreFileLeftAlone)
            throw zopCore::cExceptionBase(leftAlone(main));
        main.createDirectories();
        zopIO::cFolderLock lock(mDataFolder);
        sFileStamp const now = sFileStamp::of(main.localPath());
        if (auto other = changedStore(main, now, mStamp, mDocumentLimit))
        {
            takeInOtherChanges(*this, mFolders, mOnDisk, *other);
            mOnDisk = contentsOf(*other);
        }
        mStamp = now;
        cFavoritesDocumentSteps document(mFolders.getFavorites(), mFolders.getTree());
        document.run();
        std::string const text = document.takeText();
        checkDocumentSize(text, mDocumentLimit);
        writeWhole(dataFile(suffixed(".bak")), text);
        if (mStoreFileDamaged && main.exists())
        {
            setDamagedFileAside(main);
            if (mStoreFileDamaged)
                throw zopCore::cExceptionBase(notSetAside(main));
        }
        writeWhole(main, text);
        mStamp = sFileStamp::of(main.localPath());
        mOnDisk = document.contents();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        writeFailed(e.getMessage());
        return false;
    }
    mStoreFileDamaged = false;
    writeSucceeded();
    return true;
}

// The write of a background save: the document made in steps on the main
// thread, then its text formatted and written by the worker.
struct cFavoritesStore::sBackgroundWrite
{
    uint64_t mSerial = 0;
    std::unique_ptr<cFavoritesDocumentSteps> mDocument;
    std::vector<Done> mDone;
    std::thread mWorker;
    sFileStamp mKnown;      // the main file as this process last read or wrote it
    sWriteOutcome mOutcome; // set by the worker before it ends
};

void cFavoritesStore::writeStoreFileInBackground(std::function<void(bool)> done)
{
    if (mWrite)
    {
        // One write at a time: this one follows the one under way.
        mDoneAfterWrite.push_back(std::move(done));
        return;
    }
    if (!hearsFromWorker())
    {
        bool const written = writeStoreFile();
        zopUtilities::cFutureAction::schedule(0, [done = std::move(done), written] { done(written); });
        return;
    }
    startBackgroundWrite({std::move(done)});
}

void cFavoritesStore::startBackgroundWrite(std::vector<Done> done)
{
    mWrite = std::make_unique<sBackgroundWrite>();
    mWrite->mSerial = ++mWriteSerial;
    mWrite->mDone = std::move(done);
    mWrite->mKnown = mStamp;
    mWrite->mDocument =
        std::make_unique<cFavoritesDocumentSteps>(mFolders.getFavorites(), mFolders.getTree());
    // The steps begin at the next turn, after the change that asked for the write.
    zopUtilities::cFutureAction::schedule(0, later(&cFavoritesStore::writeStep, mWrite->mSerial));
}

std::function<void()> cFavoritesStore::later(void (cFavoritesStore::*step)(uint64_t), uint64_t serial)
{
    return [this, step, serial, alive = mLifetime()]
    {
        if (auto const owner = alive.lock())
            (this->*step)(serial);
    };
}

void cFavoritesStore::writeStep(uint64_t serial)
{
    if (!mWrite || mWrite->mSerial != serial || !mWrite->mDocument)
        return;
    try
    {
        if (!mWrite->mDocument->step(kDocumentSlice))
        {
            zopUtilities::cFutureAction::schedule(kDocumentPauseMilliseconds,
                                                  later(&cFavoritesStore::writeStep, serial));
            return;
        }
    }
    catch (zopCore::cExceptionBase const& e)
    {
        mWrite->mDocument.reset();
        mWrite->mOutcome.mProblem = e.getMessage();
        return writeFinished(serial);
    }
    startWorker();
}

namespace
{

// The worker's part of a background write (any thread): under the folder's
// lock, the backup and then the main file, unless another process changed the
// main file since this one last read or wrote it; its store is read then
// instead and nothing is written.
void writeUnlessChanged(std::string const& folder, int64_t limit, cFavoritesDocumentSteps& document,
                        sFileStamp const& known, bool& written, sFileStamp& stamp, cStoreContents& contents,
                        std::optional<cFavoritesManager::LoadedFavorites>& other)
{
    zopIO::cFile main(folder + cFavoritesManager::kStoreFileName);
    main.createDirectories();
    zopIO::cFolderLock lock(folder);
    sFileStamp const now = sFileStamp::of(main.localPath());
    other = changedStore(main, now, known, limit);
    if (other)
    {
        stamp = now;
        contents = contentsOf(*other);
        return;
    }
    document.finish();
    std::string const text = document.takeText();
    checkDocumentSize(text, limit);
    writeWhole(zopIO::cFile(folder + suffixed(".bak")), text);
    writeWhole(main, text);
    stamp = sFileStamp::of(main.localPath());
    contents = document.contents();
    written = true;
}

} // namespace

// A damaged main file is set aside here, on the main thread, before the worker
// writes in its place.
void cFavoritesStore::startWorker()
{
    uint64_t const serial = mWrite->mSerial;
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    if (mStoreFileLeftAlone)
    {
        mWrite->mOutcome.mProblem = leftAlone(main);
        return writeFinished(serial);
    }
    if (mStoreFileDamaged && main.exists())
    {
        setDamagedFileAside(main);
        if (mStoreFileDamaged)
        {
            mWrite->mOutcome.mProblem = notSetAside(main);
            return writeFinished(serial);
        }
        // The file set aside was not this process's to know.
        mWrite->mKnown = {};
    }
    sBackgroundWrite* const write = mWrite.get();
    write->mWorker = std::thread(
        [write, document = std::move(write->mDocument), folder = mDataFolder, limit = mDocumentLimit,
         finished = later(&cFavoritesStore::writeFinished, serial)]() mutable
        {
            sWriteOutcome& outcome = write->mOutcome;
            try
            {
                writeUnlessChanged(folder, limit, *document, write->mKnown, outcome.mWritten, outcome.mStamp,
                                   outcome.mContents, outcome.mOther);
            }
            catch (zopCore::cExceptionBase const& e)
            {
                outcome.mWritten = false;
                outcome.mProblem = e.getMessage();
            }
            catch (std::exception const& e)
            {
                outcome.mWritten = false;
                outcome.mProblem = zopCore::cString(e.what());
            }
            catch (...)
            {
                outcome.mWritten = false;
                outcome.mProblem = zopCore::cString("The file could not be written.");
            }
            // Let go here of what the document holds, not in the main
            // thread's join.
            document.reset();
            zopUtilities::cFutureAction::schedule(0, finished);
        });
}

void cFavoritesStore::joinWorker()
{
    if (mWrite && mWrite->mWorker.joinable())
        mWrite->mWorker.join();
}

// What a finished write found becomes what this process knows of the file:
// another process's changes are taken in (against what the file held before).
void cFavoritesStore::takeOutcome(sWriteOutcome& outcome)
{
    if (outcome.mOther)
        takeInOtherChanges(*this, mFolders, mOnDisk, *outcome.mOther);
    if (outcome.mWritten || outcome.mOther)
    {
        mStamp = outcome.mStamp;
        mOnDisk = std::move(outcome.mContents);
    }
    if (outcome.mWritten)
    {
        mStoreFileDamaged = false;
        writeSucceeded();
    }
    else if (!outcome.mOther)
        writeFailed(outcome.mProblem);
}

// The dones of the saves that follow the write under way: a plain save's
// reports a failure.
std::vector<cFavoritesStore::Done> cFavoritesStore::takeFollowing()
{
    std::vector<Done> done = std::move(mDoneAfterWrite);
    mDoneAfterWrite.clear();
    if (std::exchange(mSaveAfterWrite, false))
        done.push_back(failureReport());
    return done;
}

std::vector<cFavoritesStore::Done> cFavoritesStore::settleWrite()
{
    std::vector<Done> done;
    if (mWrite)
    {
        bool const started = mWrite->mWorker.joinable();
        joinWorker();
        done = std::move(mWrite->mDone);
        if (started)
            takeOutcome(mWrite->mOutcome);
        mWrite.reset();
    }
    for (Done& each : takeFollowing())
        done.push_back(std::move(each));
    return done;
}

void cFavoritesStore::writeFinished(uint64_t serial)
{
    if (!mWrite || mWrite->mSerial != serial)
        return;
    joinWorker();
    sWriteOutcome& outcome = mWrite->mOutcome;
    bool const written = outcome.mWritten;
    bool const changedElsewhere = outcome.mOther.has_value();
    takeOutcome(outcome);
    std::vector<Done> done = std::move(mWrite->mDone);
    mWrite.reset();
    if (changedElsewhere)
    {
        // The store with the other's changes taken in is written again, for
        // these saves and those that followed them.
        for (Done& each : takeFollowing())
            done.push_back(std::move(each));
        return startBackgroundWrite(std::move(done));
    }
    for (Done const& each : done)
        if (each)
            each(written);
    if (mWrite)
        return;
    // The saves asked for meanwhile follow on the worker as well; a plain one
    // waits for the batch or the pending bookmark that holds it back.
    if (mSaveAfterWrite && (mFolders.getPendingFavorite() || mChangeDepth > 0))
        mSaveAfterWrite = false;
    std::vector<Done> following = takeFollowing();
    if (!following.empty())
        startBackgroundWrite(std::move(following));
}

// Quitting: the write under way ends and what it did not write (a write that
// failed, was not begun or met another process's changes, or the saves asked
// for since) is written now; no done is called.
void cFavoritesStore::finishWrites()
{
    if (!mWrite)
        return;
    bool const started = mWrite->mWorker.joinable();
    joinWorker();
    bool const written = started && mWrite->mOutcome.mWritten;
    bool const again = !written || mSaveAfterWrite || !mDoneAfterWrite.empty();
    settleWrite();
    if (again && !mDataFolder.empty())
        writeNowOrReport();
}

// A save killed by an older version may have left its ".new" file (complete
// ones were taken over while reading); a save of this one its temporaries.
void cFavoritesStore::removeInterruptedSaves() const
{
    if (!std::filesystem::is_directory(mDataFolder))
        return;
    try
    {
        zopIO::cFolderLock lock(mDataFolder);
        zopIO::removeStaleSaves(mDataFolder + cFavoritesManager::kStoreFileName);
        zopIO::removeStaleSaves(mDataFolder + suffixed(".bak"));
        zopIO::cFile leftover = dataFile(suffixed(".new"));
        if (leftover.exists() && !leftover.isDirectory())
            leftover.remove();
    }
    catch (zopCore::cExceptionBase const&)
    {
        // A folder the user may not read: its leftovers are never read either.
    }
}

void cFavoritesStore::tellLoadProblem()
{
    if (!mLoadProblemUntold)
        return;
    mLoadProblemUntold = false;
    zopUI::cOptionPane::showOptionPane(
        mQuestionWindow ? mQuestionWindow() : nullptr, zopCore::cString("Your bookmarks could not be read"),
        loadProblemText(), zopUI::kMessageWarning, kOKOptions, [](zopUI::UserOption) {});
}

zopCore::cString cFavoritesStore::loadProblemText() const
{
    if (mLoadProblem.mMessage.isEmpty())
        return {};
    zopCore::cString text =
        mLoadProblem.mMessage +
        (mStoreFileLeftAlone
             ? zopCore::cString(" It was left as it is and nothing is saved over it, so changes "
                                "made to the bookmarks now are lost when Quoravex ends. ")
             : zopCore::cString(" It was kept as \"") + mLoadProblem.mKeptAt + zopCore::cString("\". "));
    if (mLoadProblem.mRestoredFrom.isEmpty())
        return text + zopCore::cString("No backup could be read: the default bookmarks are shown.");
    return text + zopCore::cString("The bookmarks of the last good save, from \"") +
           mLoadProblem.mRestoredFrom + zopCore::cString("\", are shown.");
}

void cFavoritesStore::writeSucceeded()
{
    mWriteProblem.reset();
    mWriteFailureTold = false;
}

void cFavoritesStore::writeFailed(zopCore::cString const& reason)
{
    mWriteProblem = reason;
}

// Every failed save is logged. The user is told in a message box, with the
// reason, once while the saves fail, and again once one succeeded in between:
// a failing save is tried again at every change. A report that comes after a
// later write succeeded is only logged.
void cFavoritesStore::reportSaveFailure()
{
    zopCore::cString const message = zopCore::cNativeLocalization::getString(kSaveFailedText);
    if (!mWriteProblem || mWriteFailureTold)
        return report(zopCore::kErrorLevelError, message);
    mWriteFailureTold = true;
    mErrorEvent.fire(std::make_shared<cQuoravexError>(zopCore::kErrorLevelError, message,
                                                      *mWriteProblem + zopCore::cString(kWrittenAgain)));
}

} // namespace Quoravex
