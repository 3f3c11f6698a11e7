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
    return archive.findEntry(zopCore::cString(cFavoritesStore::kOldStoreFileName), {});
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
    : mTree(std::make_shared<Tree>()), mStoreFiles(*this, std::move(preferences))
{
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

// --- start-up ---

void cFavoritesManager::takeOver(LoadedFavorites const& loaded)
{
    mFavorites.insert(mFavorites.end(), loaded.mFavorites.begin(), loaded.mFavorites.end());
    for (StatePtr const& state : loaded.mFavorites)
        mStored.insert(state.get());
    mTree = loaded.mTree ? loaded.mTree : std::make_shared<Tree>();
    mVersion = loaded.mVersion;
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

// --- importing ---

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
