#include "app/bookmarks/cFavoritesStore.h"

#include "app/bookmarks/cChangeBatch.h"
#include "app/bookmarks/cFavoritesDocumentSteps.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFolderLock.h"
#include "ui/cOptionPane.h"
#include "ui/cWindow.h"
#include "utilities/cFutureAction.h"
#include "utilities/cPreferences.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <utility>

namespace Quoravex
{

namespace
{

constexpr int kSaveFailedText = 712;
constexpr char kOldThumbnailFolder[] = "thumbnails/";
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

// Replaces the file with the bytes, whole.
void writeWhole(zopIO::cFile const& file, void const* data, int size)
{
    zopIO::cAtomicFileOutputStream output(file);
    if (output.write(data, size) != size)
        throw zopCore::cExceptionBase("Can not write file: " + file.localPath());
    output.close();
}

void writeWhole(zopIO::cFile const& file, zopIO::ByteBuffer const& bytes)
{
    writeWhole(file, bytes.getData(), bytes.getSize());
}

// The backup, then the main file, as writeStoreFile writes them (any thread).
bool writeBackupAndMain(std::string const& folder, std::string const& text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    int const size = static_cast<int>(text.size());
    try
    {
        zopIO::cFile main(folder + cFavoritesManager::kStoreFileName);
        main.createDirectories();
        zopIO::cFolderLock lock(folder);
        writeWhole(zopIO::cFile(folder + suffixed(".bak")), text.data(), size);
        writeWhole(main, text.data(), size);
        return true;
    }
    catch (zopCore::cExceptionBase const&)
    {
        return false;
    }
}

} // namespace

cFavoritesStore::cFavoritesStore(cFavoritesManager& manager,
                                 std::shared_ptr<zopUtilities::cPreferences> preferences)
    : mManager(manager), mPreferences(std::move(preferences)),
      mDefaultArchive(zopIO::cFile::findResource(zopCore::cString("bookmarks/DefaultBookmarks.qbm")))
{
    if (mPreferences)
        mDataFolder = folderOf(mPreferences->getFile());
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
    mManager.mReadyEvent.fire();
}

void cFavoritesStore::loadFavorites()
{
    if (mLoaded)
        return;
    loadStoredFavorites();
    if (mManager.getFavorites().empty())
        importDefaults();
    else if (!mLoadProblem.mMessage.isEmpty())
        // The restored bookmarks take the main file's place at once.
        save();
    mLoaded = true;
    if (!mLoadProblem.mMessage.isEmpty())
    {
        if (mManager.mQuestionWindow)
            mLoadProblemUntold = true;
        else
            mManager.reportWarning(loadProblemText());
    }
    mManager.mLoadedEvent.fire();
}

void cFavoritesStore::importDefaults()
{
    if (mDefaultArchive.getPath().isEmpty() || !mDefaultArchive.exists())
        return;
    try
    {
        cFavoritesManager::LoadedFavorites loaded = mManager.readFavoritesArchive(mDefaultArchive);
        if (loaded.mTree)
        {
            // One write for the whole archive rather than one per bookmark.
            cChangeBatch batch(mManager, true);
            mManager.importDirectory(loaded.mArchive, zopIO::cPath(), mManager.getTree()->getRoot(),
                                     loaded.mTree->getRoot(), {}, {}, false);
        }
    }
    catch (zopCore::cExceptionBase const& e)
    {
        mManager.reportError(zopCore::cString("The default bookmarks could not be read: ") + e.getMessage());
    }
}

void cFavoritesStore::loadStoredFavorites()
{
    bool read = readStoreFiles();
    removeInterruptedSaves();
    if (mManager.getFavorites().empty())
        migrateOldInstallation();
    if (!read && mManager.getFavorites().empty() && !dataFile(cFavoritesManager::kStoreFileName).exists() &&
        migrateInPlace())
        return;
    for (cFavoritesManager::StatePtr const& state : mManager.getFavorites())
        mManager.addListeners(state);
}

bool cFavoritesStore::readStoreFiles()
{
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    bool mainExists = main.exists() && !main.isDirectory();
    if (mainExists && readStoreFile(main))
        return true;
    if (mainExists)
        setDamagedFileAside(main);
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
        return true;
    }
    return false;
}

// The damaged file is kept under a name of its own that no save touches; when
// it cannot be moved, the next save moves it first (or fails).
void cFavoritesStore::setDamagedFileAside(zopIO::cFile const& main)
{
    zopIO::cFile kept;
    for (int n = 1;; ++n)
    {
        kept = dataFile(suffixed(n == 1 ? ".damaged" : (".damaged-" + std::to_string(n)).c_str()));
        if (!kept.exists())
            break;
    }
    mStoreFileDamaged = !zopIO::cFile(main).moveTo(kept);
    mLoadProblem.mMessage = zopCore::cString("The bookmarks file \"") + main.getAbsolutePath().toString() +
                            zopCore::cString("\" is damaged and could not be read.");
    mLoadProblem.mKeptAt = (mStoreFileDamaged ? main : kept).getAbsolutePath().toString();
}

bool cFavoritesStore::readStoreFile(zopIO::cFile const& file)
{
    try
    {
        cFavoritesManager::LoadedFavorites loaded =
            mManager.loadJSONFavorites(std::make_shared<zopIO::cFileInputStream>(file));
        mManager.takeOver(loaded);
        zopIO::cFile copy = dataFile(kVersion1CopyName);
        if (mManager.getVersion().getMajor() == 1 && !copy.exists())
            file.copyTo(copy);
        return true;
    }
    catch (zopCore::cExceptionBase const& e)
    {
        mManager.reportWarning(zopCore::cString("The bookmarks file ") + file.getPath().toString() +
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
        mManager.takeOver(mManager.loadJSONFavorites(std::make_shared<zopIO::cFileInputStream>(main)));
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
    dataFile(std::string(kOldStoreFileName) + ".bak").remove();
    zopIO::cFile thumbnails = dataFile(cFavoritesManager::kThumbnailFolder);
    if (thumbnails.isDirectory())
        thumbnails.remove();
    zopIO::cFile oldThumbnails = dataFile(kOldThumbnailFolder);
    if (oldThumbnails.exists())
        oldThumbnails.moveTo(thumbnails);
    if (readStoreFile(main))
        for (cFavoritesManager::StatePtr const& state : mManager.getFavorites())
            mManager.addListeners(state);
    return true;
}

void cFavoritesStore::endChanges(bool saveNow)
{
    if (--mChangeDepth == 0 && saveNow)
        save();
}

void cFavoritesStore::save()
{
    if (mManager.getPendingFavorite() || mChangeDepth > 0 || mDataFolder.empty())
        return;
    if (mWrite)
    {
        mSaveAfterWrite = true;
        return;
    }
    if (!writeStoreFile())
        reportSaveFailure();
}

// The store is written to memory first, then to the backup and then to the
// main file, each replaced whole (see cAtomicFileOutputStream): a save killed
// at any moment leaves both files as they were or complete, the backup always
// a good store. A damaged main file is set aside, never overwritten. The
// folder lock keeps the start-up clean-up off a temporary file being written.
bool cFavoritesStore::writeStoreFile()
{
    // The write under way ends first; what it wrote may be older than this
    // one, which is why a save follows it again.
    if (mWrite)
    {
        joinWorker();
        mSaveAfterWrite = true;
    }
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    try
    {
        main.createDirectories();
        auto buffer = std::make_shared<zopIO::cBufferOutputStream>();
        if (!mManager.outputFavorites(mManager.getFavorites(), mManager.getTree(),
                                      std::make_shared<zopIO::cEncodedOutputStreamPassthrough>(buffer),
                                      nullptr))
            return false;
        std::shared_ptr<zopIO::ByteBuffer> bytes = buffer->getBuffer();
        zopIO::cFolderLock lock(mDataFolder);
        writeWhole(dataFile(suffixed(".bak")), *bytes);
        if (mStoreFileDamaged && main.exists())
        {
            setDamagedFileAside(main);
            if (mStoreFileDamaged)
                return false;
        }
        writeWhole(main, *bytes);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return false;
    }
    mStoreFileDamaged = false;
    return true;
}

// The write of a background save: the document made in steps on the main
// thread, then its text formatted and written by the worker.
struct cFavoritesStore::sBackgroundWrite
{
    uint64_t mSerial = 0;
    std::unique_ptr<cFavoritesDocumentSteps> mDocument;
    std::function<void(bool)> mDone;
    std::thread mWorker;
    bool mWritten = false; // set by the worker before it ends
};

void cFavoritesStore::writeStoreFileInBackground(std::function<void(bool)> done)
{
    if (mWrite)
    {
        // One write at a time: this one waits for the one under way.
        bool const written = writeStoreFile();
        zopUtilities::cFutureAction::schedule(0, [done = std::move(done), written] { done(written); });
        return;
    }
    mWrite = std::make_unique<sBackgroundWrite>();
    mWrite->mSerial = ++mWriteSerial;
    mWrite->mDone = std::move(done);
    mWrite->mDocument =
        std::make_unique<cFavoritesDocumentSteps>(mManager.getFavorites(), mManager.getTree());
    // The steps begin at the next turn, after the change that asked for the write.
    zopUtilities::cFutureAction::schedule(0, [weak = mManager.weak_from_this(), serial = mWrite->mSerial]
                                          { writeStep(weak, serial); });
}

void cFavoritesStore::writeStep(std::weak_ptr<cFavoritesManager> const& weak, uint64_t serial)
{
    auto const manager = weak.lock();
    if (!manager)
        return;
    cFavoritesStore& store = manager->mStoreFiles;
    if (!store.mWrite || store.mWrite->mSerial != serial || !store.mWrite->mDocument)
        return;
    try
    {
        if (!store.mWrite->mDocument->step(kDocumentSlice))
        {
            zopUtilities::cFutureAction::schedule(kDocumentPauseMilliseconds,
                                                  [weak, serial] { writeStep(weak, serial); });
            return;
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
        store.mWrite->mDocument.reset();
        return writeFinished(weak, serial);
    }
    store.startWorker();
}

// A damaged main file is set aside here, on the main thread, before the worker
// writes in its place.
void cFavoritesStore::startWorker()
{
    std::weak_ptr<cFavoritesManager> const weak = mManager.weak_from_this();
    uint64_t const serial = mWrite->mSerial;
    zopIO::cFile main = dataFile(cFavoritesManager::kStoreFileName);
    if (mStoreFileDamaged && main.exists())
    {
        setDamagedFileAside(main);
        if (mStoreFileDamaged)
            return writeFinished(weak, serial);
    }
    sBackgroundWrite* const write = mWrite.get();
    write->mWorker = std::thread(
        [write, document = std::move(write->mDocument), folder = mDataFolder, weak, serial]() mutable
        {
            try
            {
                write->mWritten = writeBackupAndMain(folder, document->text());
            }
            catch (...)
            {
                write->mWritten = false;
            }
            // Let go here of what the document holds, not in the main
            // thread's join.
            document.reset();
            zopUtilities::cFutureAction::schedule(0, [weak, serial] { writeFinished(weak, serial); });
        });
}

void cFavoritesStore::joinWorker()
{
    if (mWrite && mWrite->mWorker.joinable())
        mWrite->mWorker.join();
}

void cFavoritesStore::writeFinished(std::weak_ptr<cFavoritesManager> const& weak, uint64_t serial)
{
    auto const manager = weak.lock();
    if (!manager)
        return;
    cFavoritesStore& store = manager->mStoreFiles;
    if (!store.mWrite || store.mWrite->mSerial != serial)
        return;
    store.joinWorker();
    bool const written = store.mWrite->mWritten;
    if (written)
        store.mStoreFileDamaged = false;
    std::function<void(bool)> const done = std::move(store.mWrite->mDone);
    store.mWrite.reset();
    if (done)
        done(written);
    // The saves asked for meanwhile follow on the worker as well.
    if (std::exchange(store.mSaveAfterWrite, false) && !manager->getPendingFavorite() &&
        store.mChangeDepth == 0 && !store.mWrite)
        store.writeStoreFileInBackground(
            [weak](bool saved)
            {
                if (auto const owner = weak.lock(); owner && !saved)
                    owner->mStoreFiles.reportSaveFailure();
            });
}

void cFavoritesStore::finishWrites()
{
    if (!mWrite)
        return;
    bool const started = mWrite->mWorker.joinable();
    joinWorker();
    bool const written = started && mWrite->mWritten;
    mWrite.reset();
    if ((!written || std::exchange(mSaveAfterWrite, false)) && !mDataFolder.empty() && !writeStoreFile())
        reportSaveFailure();
}

// A save killed by an older version may have left its ".new" file (complete
// ones were taken over while reading); a save of this one its temporaries.
void cFavoritesStore::removeInterruptedSaves() const
{
    if (!std::filesystem::is_directory(mDataFolder))
        return;
    zopIO::cFolderLock lock(mDataFolder);
    zopIO::removeStaleSaves(mDataFolder + cFavoritesManager::kStoreFileName);
    zopIO::removeStaleSaves(mDataFolder + suffixed(".bak"));
    zopIO::cFile leftover = dataFile(suffixed(".new"));
    if (leftover.exists() && !leftover.isDirectory())
        leftover.remove();
}

void cFavoritesStore::tellLoadProblem()
{
    if (!mLoadProblemUntold)
        return;
    mLoadProblemUntold = false;
    zopUI::cOptionPane::showOptionPane(
        mManager.getQuestionWindow(), zopCore::cString("Your bookmarks could not be read"), loadProblemText(),
        zopUI::kMessageWarning, kOKOptions, [](zopUI::UserOption) {});
}

zopCore::cString cFavoritesStore::loadProblemText() const
{
    if (mLoadProblem.mMessage.isEmpty())
        return {};
    zopCore::cString text = mLoadProblem.mMessage + zopCore::cString(" It was kept as \"") +
                            mLoadProblem.mKeptAt + zopCore::cString("\". ");
    if (mLoadProblem.mRestoredFrom.isEmpty())
        return text + zopCore::cString("No backup could be read: the default bookmarks are shown.");
    return text + zopCore::cString("The bookmarks of the last good save, from \"") +
           mLoadProblem.mRestoredFrom + zopCore::cString("\", are shown.");
}

void cFavoritesStore::reportSaveFailure()
{
    mManager.dispatchError(std::make_shared<zopCore::cError>(
        zopCore::kErrorLevelError, zopCore::cNativeLocalization::getString(kSaveFailedText)));
}

} // namespace Quoravex
