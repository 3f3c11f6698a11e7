#include "app/bookmarks/cFavoritesManager.h"

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cChangeBatch.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "crypto/cZipEntryCollection.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cFolderLock.h"
#include "io/cZipInputStream.h"
#include "ui/cOptionPane.h"
#include "ui/cWindow.h"
#include "utilities/cPreferences.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace Quoravex
{

namespace
{

constexpr int kSaveFailedText = 712;
constexpr char kOldStoreFileName[] = "favorites.json";
constexpr char kOldThumbnailFolder[] = "thumbnails/";
constexpr char kVersion1CopyName[] = "bookmarks-v1.json";
constexpr char kMigratedKey[] = "migrated";
constexpr char kMigratedBookmarksKey[] = "migratedBookmarks";
constexpr int kOKOptions = 4;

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
void writeWhole(zopIO::cFile const& file, zopIO::ByteBuffer const& bytes)
{
    zopIO::cAtomicFileOutputStream output(file);
    if (output.write(bytes.getData(), bytes.getSize()) != bytes.getSize())
        throw zopCore::cExceptionBase("Can not write file: " + file.localPath());
    output.close();
}

std::unordered_set<cState const*> pointers(std::vector<cFavoritesManager::StatePtr> const& states)
{
    std::unordered_set<cState const*> set;
    for (auto const& state : states)
        set.insert(state.get());
    return set;
}

} // namespace

zopIO::cZipEntry const* cFavoritesManager::findDocumentEntry(zopIO::cZipEntryCollection const& archive)
{
    if (auto const* entry = archive.findEntry(zopCore::cString(kStoreFileName), {}))
        return entry;
    return archive.findEntry(zopCore::cString(kOldStoreFileName), {});
}

zopCore::cString cFavoritesManager::directoryName(zopIO::cPath const& path)
{
    std::string text = path.text();
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    return zopCore::cString(text.substr(text.rfind('/') + 1));
}

std::shared_ptr<cFavoritesManager> favoritesStore()
{
    return QRXPropertyStore::getProperty<std::shared_ptr<cFavoritesManager>>(QRXProperty::kFavoritesManager);
}

cFavoritesManager::cFavoritesManager() : cFavoritesManager(zopUtilities::cPreferences::getUserPreferences())
{
}

cFavoritesManager::cFavoritesManager(std::shared_ptr<zopUtilities::cPreferences> preferences)
    : mTree(std::make_shared<Tree>()), mPreferences(std::move(preferences)),
      mDefaultArchive(zopIO::cFile::findResource(zopCore::cString("bookmarks/DefaultBookmarks.qbm")))
{
    if (mPreferences)
        mDataFolder = folderOf(mPreferences->getFile());
}

cFavoritesManager::~cFavoritesManager()
{
    if (mImportDialog)
        mImportDialog->displayableChanged.disconnect(this);
    for (StatePtr const& state : mFavorites)
    {
        state->mChangeEvent.disconnect(this);
        state->mURIEvent.disconnect(this);
    }
}

std::shared_ptr<zopUtilities::cPreferences> cFavoritesManager::preferences() const
{
    return mPreferences;
}

// --- start-up ---

// The store is loaded once: a second load would file every bookmark again.
void cFavoritesManager::setReady()
{
    mReady = true;
    mReadyEvent.fire();
}

void cFavoritesManager::loadFavorites()
{
    if (mLoaded)
        return;
    loadStoredFavorites();
    if (mFavorites.empty())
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
            reportWarning(loadProblemText());
    }
    mLoadedEvent.fire();
}

void cFavoritesManager::importDefaults()
{
    if (mDefaultArchive.getPath().isEmpty() || !mDefaultArchive.exists())
        return;
    try
    {
        LoadedFavorites loaded = readFavoritesArchive(mDefaultArchive);
        if (loaded.mTree)
        {
            // One write for the whole archive rather than one per bookmark.
            cChangeBatch batch(*this, true);
            importDirectory(loaded.mArchive, zopIO::cPath(), mTree->getRoot(), loaded.mTree->getRoot(), {},
                            {}, false);
        }
    }
    catch (zopCore::cExceptionBase const& e)
    {
        reportError(zopCore::cString("The default bookmarks could not be read: ") + e.getMessage());
    }
}

void cFavoritesManager::loadStoredFavorites()
{
    bool read = readStoreFiles();
    removeInterruptedSaves();
    if (mFavorites.empty())
        migrateOldInstallation();
    if (!read && mFavorites.empty() && !dataFile(kStoreFileName).exists() && migrateInPlace())
        return;
    for (StatePtr const& state : mFavorites)
        addListeners(state);
}

bool cFavoritesManager::readStoreFiles()
{
    zopIO::cFile main = dataFile(kStoreFileName);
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
void cFavoritesManager::setDamagedFileAside(zopIO::cFile const& main)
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

bool cFavoritesManager::readStoreFile(zopIO::cFile const& file)
{
    try
    {
        LoadedFavorites loaded = loadJSONFavorites(std::make_shared<zopIO::cFileInputStream>(file));
        takeOver(loaded);
        zopIO::cFile copy = dataFile(kVersion1CopyName);
        if (mVersion.getMajor() == 1 && !copy.exists())
            file.copyTo(copy);
        return true;
    }
    catch (zopCore::cExceptionBase const& e)
    {
        reportWarning(zopCore::cString("The bookmarks file ") + file.getPath().toString() +
                      zopCore::cString(" could not be read: ") + e.getMessage());
        return false;
    }
}

void cFavoritesManager::takeOver(LoadedFavorites const& loaded)
{
    mFavorites.insert(mFavorites.end(), loaded.mFavorites.begin(), loaded.mFavorites.end());
    for (StatePtr const& state : loaded.mFavorites)
        mStored.insert(state.get());
    mTree = loaded.mTree ? loaded.mTree : std::make_shared<Tree>();
    mVersion = loaded.mVersion;
}

void cFavoritesManager::migrateOldInstallation()
{
    auto store = preferences();
    if (!store || !store->has(zopCore::cString(kMigratedKey)) ||
        store->has(zopCore::cString(kMigratedBookmarksKey)))
        return;
    std::string folder = folderOf(zopIO::cFile(store->getString(zopCore::cString(kMigratedKey), {})));
    zopIO::cFile oldStore(folder + kOldStoreFileName);
    if (!oldStore.exists())
        return;
    zopIO::cFile main = dataFile(kStoreFileName);
    oldStore.copyTo(main);
    zopIO::cFile thumbnails = dataFile(kThumbnailFolder);
    thumbnails.createDirectories();
    for (zopIO::cFile const& image : zopIO::cFile(folder + kOldThumbnailFolder).listFiles(false, false))
        image.copyTo(thumbnails);
    try
    {
        takeOver(loadJSONFavorites(std::make_shared<zopIO::cFileInputStream>(main)));
        save();
        store->setBool(zopCore::cString(kMigratedBookmarksKey), true);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // Tried again at the next start: the key stays unset.
    }
}

bool cFavoritesManager::migrateInPlace()
{
    zopIO::cFile oldStore = dataFile(kOldStoreFileName);
    if (!oldStore.exists())
        return false;
    zopIO::cFile main = dataFile(kStoreFileName);
    if (!oldStore.moveTo(main))
    {
        // One attempt only: read the old file where it lies, the next save writes
        // the current name.
        readStoreFile(oldStore);
        return false;
    }
    dataFile(std::string(kOldStoreFileName) + ".bak").remove();
    zopIO::cFile thumbnails = dataFile(kThumbnailFolder);
    if (thumbnails.isDirectory())
        thumbnails.remove();
    zopIO::cFile oldThumbnails = dataFile(kOldThumbnailFolder);
    if (oldThumbnails.exists())
        oldThumbnails.moveTo(thumbnails);
    if (readStoreFile(main))
        for (StatePtr const& state : mFavorites)
            addListeners(state);
    return true;
}

cFavoritesManager::LoadedFavorites
cFavoritesManager::readFavoritesArchive(std::shared_ptr<zopIO::cInputStream> stream) const
{
    auto archive = std::make_shared<zopIO::cZipEntryCollection>(std::move(stream));
    zopIO::cZipEntry const* entry = archive->getEntries().empty() ? nullptr : findDocumentEntry(*archive);
    if (!entry)
        return {};
    LoadedFavorites loaded =
        loadJSONFavorites(std::shared_ptr<zopIO::cInputStream>(archive->openEntryStream(*entry)));
    loaded.mArchive = archive;
    return loaded;
}

cFavoritesManager::LoadedFavorites cFavoritesManager::readFavoritesArchive(zopIO::cFile const& archive) const
{
    return readFavoritesArchive(std::make_shared<zopIO::cFileInputStream>(archive));
}

// --- saving ---

void cFavoritesManager::endChanges(bool saveNow)
{
    if (--mChangeDepth == 0 && saveNow)
        save();
}

void cFavoritesManager::save()
{
    if (mPendingFavorite || mChangeDepth > 0 || mDataFolder.empty())
        return;
    if (!writeStoreFile())
        reportSaveFailure();
}

// The store is written to memory first, then to the backup and then to the
// main file, each replaced whole (see cAtomicFileOutputStream): a save killed
// at any moment leaves both files as they were or complete, the backup always
// a good store. A damaged main file is set aside, never overwritten. The
// folder lock keeps the start-up clean-up off a temporary file being written.
bool cFavoritesManager::writeStoreFile()
{
    zopIO::cFile main = dataFile(kStoreFileName);
    try
    {
        main.createDirectories();
        auto buffer = std::make_shared<zopIO::cBufferOutputStream>();
        if (!outputFavorites(mFavorites, mTree,
                             std::make_shared<zopIO::cEncodedOutputStreamPassthrough>(buffer), nullptr))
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

// The identifiers (and the identifiers they were imported under) of the
// stored bookmarks, gathered once for the import under way.
std::unordered_set<std::string>& cFavoritesManager::importIdentifiers()
{
    if (!mImportIdentifiers)
    {
        mImportIdentifiers.emplace();
        for (StatePtr const& state : mFavorites)
        {
            mImportIdentifiers->insert(state->getIdentifier().toStdString());
            mImportIdentifiers->insert(
                state->getExtraData(zopCore::cString(kImportIdentifierKey)).toStdString());
        }
    }
    return *mImportIdentifiers;
}

// A save killed by an older version may have left its ".new" file (complete
// ones were taken over while reading); a save of this one its temporaries.
void cFavoritesManager::removeInterruptedSaves() const
{
    if (!std::filesystem::is_directory(mDataFolder))
        return;
    zopIO::cFolderLock lock(mDataFolder);
    zopIO::removeStaleSaves(mDataFolder + kStoreFileName);
    zopIO::removeStaleSaves(mDataFolder + suffixed(".bak"));
    zopIO::cFile leftover = dataFile(suffixed(".new"));
    if (leftover.exists() && !leftover.isDirectory())
        leftover.remove();
}

std::shared_ptr<zopUI::cWindow> cFavoritesManager::getQuestionWindow() const
{
    return mQuestionWindow ? mQuestionWindow() : nullptr;
}

std::shared_ptr<zopUI::cWindow>
cFavoritesManager::questionWindowOr(std::shared_ptr<zopUI::cWindow> const& window)
{
    if (window)
        return window;
    auto const published =
        QRXPropertyStore::getProperty<std::shared_ptr<cFavoritesManager>>(QRXProperty::kFavoritesManager);
    return published ? published->getQuestionWindow() : nullptr;
}

void cFavoritesManager::tellLoadProblem()
{
    if (!mLoadProblemUntold)
        return;
    mLoadProblemUntold = false;
    zopUI::cOptionPane::showOptionPane(
        getQuestionWindow(), zopCore::cString("Your bookmarks could not be read"), loadProblemText(),
        zopUI::kMessageWarning, kOKOptions, [](zopUI::UserOption) {});
}

zopCore::cString cFavoritesManager::loadProblemText() const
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

void cFavoritesManager::reportSaveFailure()
{
    dispatchError(std::make_shared<zopCore::cError>(
        zopCore::kErrorLevelError, zopCore::cNativeLocalization::getString(kSaveFailedText)));
}

// --- thumbnails ---

bool cFavoritesManager::isSafeIdentifier(zopCore::cString const& identifier)
{
    std::string text = identifier.toStdString();
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

void cFavoritesManager::updateFavorite(StatePtr const& state)
{
    if (!state)
        return;
    if (mThumbnailStore.thumbnailsEnabled())
    {
        if (hasThumbnailFile(state))
        {
            mThumbnailStore.forgetThumbnail(state);
            state->setThumbnailURI(zopIO::cURI());
        }
        state->saveState();
        if (auto image = captureThumbnail())
            saveThumbnail(state, *image);
    }
    else
        state->saveState();
    save();
}

void cFavoritesManager::updateFavorite(StatePtr const& state, zopCore::cString const& name)
{
    if (!state)
        return;
    state->setName(name);
    updateFavorite(state);
}

// --- merging an imported folder ---

cFavoritesManager::ImportResult
cFavoritesManager::importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                   zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                   NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                   std::vector<StatePtr> const& replace, bool collectOnly)
{
    ImportResult result;
    if (!targetNode || !sourceNode)
        return result;
    // Indexes instead of searches, so that an import takes time linear in the
    // number of bookmarks: the names the target folder holds (as nameExists
    // compares them) and the chosen bookmarks.
    std::unordered_set<std::u16string> takenNames;
    for (StatePtr const& held : targetNode->mObjects)
        if (held != mPendingFavorite)
            takenNames.insert(held->getName().toLowerCase().utf16());
    std::unordered_set<std::u16string> folderNames;
    for (NodePtr const& child : targetNode->mDirectories)
        if (child != mPendingDirectory)
            folderNames.insert(child->mName.utf16());
    auto const nameTaken = [&](zopCore::cString const& name)
    {
        // A name with a separator would name a path below the folder.
        if (name.indexOf(u'/') >= 0)
            return nameExists(name, targetPath, false);
        return takenNames.count(name.toLowerCase().utf16()) > 0 || folderNames.count(name.utf16()) > 0;
    };
    std::unordered_map<std::u16string, int> nextNumber;
    std::unordered_set<cState const*> const keeping = pointers(keepBoth);
    std::unordered_set<cState const*> const replacing = pointers(replace);
    std::unordered_set<std::string>& identifiers = importIdentifiers();
    for (StatePtr const& state : sourceNode->mObjects)
    {
        bool duplicate = nameTaken(state->getName());
        bool keep = duplicate && keeping.count(state.get()) > 0;
        bool replaced = duplicate && replacing.count(state.get()) > 0;
        if (duplicate)
            result.mDuplicates.push_back(state);
        if ((duplicate && !keep && !replaced) || collectOnly)
            continue;
        zopCore::cString entryName = getThumbnailLocation(state).getPath().getLastComponent();
        if (duplicate && replaced)
            removeFavorite(findFavoriteInDirectory(state->getName(), targetPath, false), targetPath);
        else if (duplicate)
        {
            // Numbering goes on where the last copy of the name stopped.
            int& n = nextNumber[state->getName().toLowerCase().utf16()];
            zopCore::cString name;
            while (nameTaken(name = state->getName() + zopCore::cString::format(" %d", ++n)))
                ;
            state->setName(name);
            state->setURI(zopIO::cURI());
        }
        if (identifiers.count(state->getIdentifier().toStdString()) > 0 ||
            !isSafeIdentifier(state->getIdentifier()))
        {
            state->setExtraData(zopCore::cString(kImportIdentifierKey), state->getIdentifier());
            state->regenerateIdentifier();
            state->setThumbnailURI(zopIO::cURI(state->getIdentifier() + zopCore::cString(".png")));
            state->setURI(zopIO::cURI());
        }
        identifiers.insert(state->getIdentifier().toStdString());
        identifiers.insert(state->getExtraData(zopCore::cString(kImportIdentifierKey)).toStdString());
        takenNames.insert(state->getName().toLowerCase().utf16());
        if (archive)
            mThumbnailStore.copyThumbnail(*archive, entryName, state);
        addFavorite(state, targetPath, -1);
        ++result.mCount;
    }
    for (NodePtr const& child : sourceNode->mDirectories)
    {
        zopIO::cPath childPath = Tree::childPath(targetPath, child);
        NodePtr target = mTree->findDirectory(childPath);
        if (!target && collectOnly)
        {
            target = std::make_shared<Tree::Node>();
            target->mName = child->mName;
        }
        else if (!target)
        {
            addDirectory(targetPath, child->mName);
            target = mTree->findDirectory(childPath);
        }
        ImportResult below =
            importDirectory(archive, childPath, target, child, keepBoth, replace, collectOnly);
        result.mDuplicates.insert(result.mDuplicates.end(), below.mDuplicates.begin(),
                                  below.mDuplicates.end());
        result.mCount += below.mCount;
    }
    return result;
}

} // namespace Quoravex
