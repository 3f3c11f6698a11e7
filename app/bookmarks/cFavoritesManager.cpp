#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/cFavoritesExchange.h"
#include "app/bookmarks/cFavoritesFolderTree.h"
#include "app/state/cStateServices.h"
#include "crypto/cZipEntryCollection.h"
#include "imaging/cImage.h"
#include "io/cFileInputStream.h"
#include "ui/cWindow.h"
#include "utilities/cPreferences.h"

namespace Quoravex
{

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
    return cStateServices::get().mFavoritesManager.lock();
}

cFavoritesManager::cFavoritesManager() : cFavoritesManager(zopUtilities::cPreferences::getUserPreferences())
{
}

cFavoritesManager::cFavoritesManager(std::shared_ptr<zopUtilities::cPreferences> preferences)
    : mThumbnailStore(cFavoritesStore::dataFolderOf(preferences.get())),
      mFolderTree(std::make_unique<cFavoritesFolderTree>(mThumbnailStore)),
      mStoreFiles(std::move(preferences), *mFolderTree, mThumbnailStore, lifetime()),
      mExchange(std::make_unique<cFavoritesExchange>(*mFolderTree, mStoreFiles, mThumbnailStore, lifetime(),
                                                     &questionWindowOr))
{
    listenToFolderTree();
    listenToParts();
}

cFavoritesStore::Lifetime cFavoritesManager::lifetime()
{
    return [this] { return std::weak_ptr<void const>(weak_from_this()); };
}

void cFavoritesManager::listenToParts()
{
    auto& connections = mPartConnections;
    connections.emplace_back(mStoreFiles.mLoadedEvent, [this] { mLoadedEvent.fire(); });
    connections.emplace_back(mStoreFiles.mReadyEvent, [this] { mReadyEvent.fire(); });
    connections.emplace_back(mStoreFiles.mTakenOverEvent,
                             [this]
                             {
                                 for (StatePtr const& state : getFavorites())
                                     addListeners(state);
                             });
    for (auto* event : {&mStoreFiles.mErrorEvent, &mExchange->mErrorEvent, &mThumbnailStore.mErrorEvent})
        connections.emplace_back(*event,
                                 [this](std::shared_ptr<zopCore::cError> const& error) { dispatchError(error); });
}

void cFavoritesManager::setQuestionWindow(QuestionWindow window)
{
    mQuestionWindow = window;
    mStoreFiles.setQuestionWindow(window);
    mExchange->setQuestionWindow(std::move(window));
}

void cFavoritesManager::listenToFolderTree()
{
    cFavoritesFolderTree& tree = *mFolderTree;
    auto& connections = mPartConnections;
    connections.emplace_back(tree.mChangedEvent, [this] { save(); });
    connections.emplace_back(tree.mApplyEvent, [this](StatePtr state) { mApplyEvent.fire(state); });
    connections.emplace_back(
        tree.mAddedEvent,
        [this](StatePtr state, zopIO::cPath const& path, unsigned long index, bool committed)
        {
            mAddedEvent.fire(state, path, index, committed);
            // A pending bookmark saves on change once it is committed.
            if (state && state != mFolderTree->getPendingFavorite())
                addListeners(state);
        });
    connections.emplace_back(tree.mRemovingEvent,
                             [this](StatePtr state, zopIO::cPath const& path, unsigned long index)
                             {
                                 // Disconnected only once the removal is certain, so that a
                                 // refused removal leaves a bookmark that still saves on change.
                                 if (state)
                                 {
                                     state->mChangeEvent.disconnect(this);
                                     state->mURIEvent.disconnect(this);
                                 }
                                 mRemovingEvent.fire(state, path, index);
                             });
    connections.emplace_back(tree.mRemovedEvent, [this](StatePtr state, zopIO::cPath const& path)
                             { mRemovedEvent.fire(state, path); });
    connections.emplace_back(tree.mMovedEvent,
                             [this](StatePtr state, zopIO::cPath const& from, unsigned long before,
                                    zopIO::cPath const& to, unsigned long after)
                             { mMovedEvent.fire(state, from, before, to, after); });
    connections.emplace_back(tree.mErrorEvent,
                             [this](std::shared_ptr<zopCore::cError> const& error) { dispatchError(error); });
}

cFavoritesManager::~cFavoritesManager()
{
    // A save still on its way is written before the bookmarks go.
    finishWrites();
    for (StatePtr const& state : getFavorites())
    {
        state->mChangeEvent.disconnect(this);
        state->mURIEvent.disconnect(this);
    }
}

// --- start-up ---

cFavoritesManager::LoadedFavorites
cFavoritesManager::readFavoritesArchive(std::shared_ptr<zopIO::cInputStream> stream)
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

cFavoritesManager::LoadedFavorites cFavoritesManager::readFavoritesArchive(zopIO::cFile const& archive)
{
    return readFavoritesArchive(std::make_shared<zopIO::cFileInputStream>(archive));
}

// --- the question window ---

std::shared_ptr<zopUI::cWindow> cFavoritesManager::getQuestionWindow() const
{
    return mQuestionWindow ? mQuestionWindow() : nullptr;
}

std::shared_ptr<zopUI::cWindow>
cFavoritesManager::questionWindowOr(std::shared_ptr<zopUI::cWindow> const& window)
{
    if (window)
        return window;
    auto const published = favoritesStore();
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

// --- the exchange ---

cFavoritesManager::ImportResult
cFavoritesManager::importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                   zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                   NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                   std::vector<StatePtr> const& replace, bool collectOnly)
{
    return mExchange->importDirectory(archive, targetPath, targetNode, sourceNode, keepBoth, replace,
                                      collectOnly);
}

cFavoritesManager::ExportedItems
cFavoritesManager::outputItems(Items const& items, std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                               AttributeFilter const& filter) const
{
    return mExchange->outputItems(items, output, filter);
}

void cFavoritesManager::exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const
{
    mExchange->exportFavoritesToZip(target, items);
}

int cFavoritesManager::importFavorites(zopIO::cPath const& targetPath,
                                       std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                       DuplicateQuestion const& question)
{
    return mExchange->importFavorites(targetPath, archive, question);
}

int cFavoritesManager::importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                               DuplicateQuestion const& question)
{
    return mExchange->importFavoritesFromFile(targetPath, archive, question);
}

void cFavoritesManager::importFavoritesInBackground(zopIO::cPath const& targetPath,
                                                    zopIO::cFile const& archive,
                                                    DuplicateQuestion const& question,
                                                    std::shared_ptr<zopUI::cWindow> const& window,
                                                    std::function<void(int)> const& done)
{
    mExchange->importFavoritesInBackground(targetPath, archive, question, window, done);
}

cFavoritesManager::DuplicateQuestion
cFavoritesManager::askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window)
{
    return cFavoritesExchange::askDuplicatesQuestion(window, &questionWindowOr);
}

bool cFavoritesManager::askToImportDuplicates(std::vector<StatePtr> const& duplicates,
                                              DuplicateQuestion const& question,
                                              std::vector<StatePtr>& keepBoth, std::vector<StatePtr>& replace)
{
    return cFavoritesExchange::askToImportDuplicates(duplicates, question, keepBoth, replace);
}

void cFavoritesManager::setFileChooserFactory(FileChooserFactory factory)
{
    mExchange->setFileChooserFactory(std::move(factory));
}

void cFavoritesManager::exportFavorites(int format, Items const& items,
                                        std::shared_ptr<zopUI::cWindow> const& window)
{
    mExchange->exportFavorites(format, items, window);
}

void cFavoritesManager::chooseAndImportFavorites(zopIO::cPath const& targetPath,
                                                 DuplicateQuestion const& question,
                                                 std::shared_ptr<zopUI::cWindow> const& window,
                                                 std::function<void(int)> const& done)
{
    mExchange->chooseAndImportFavorites(targetPath, question, window, done);
}

void cFavoritesManager::setDialogs(std::shared_ptr<cFavoritesDialogs> dialogs)
{
    mExchange->setDialogs(std::move(dialogs));
}

void cFavoritesManager::importFavorites(zopIO::cURI const& address,
                                        std::function<void(bool, int)> const& done)
{
    mExchange->importFavorites(address, done);
}

std::shared_ptr<cImportFolderDialog> const& cFavoritesManager::getImportDialog() const
{
    return mExchange->getImportDialog();
}

zopCore::cString cFavoritesManager::downloadExtension(zopIO::cURI const& address)
{
    return cFavoritesExchange::downloadExtension(address);
}

void cFavoritesManager::setShareStates(ShareStates share)
{
    mExchange->setShareStates(std::move(share));
}

void cFavoritesManager::exportFavoritesToHTML(zopIO::cFile const& target, Items const& items)
{
    mExchange->exportFavoritesToHTML(target, items);
}

zopCore::cString cFavoritesManager::renderHTMLPage(zopCore::cString const& page, Items const& items,
                                                   int year) const
{
    return mExchange->renderHTMLPage(page, items, year);
}

zopCore::cString cFavoritesManager::renderHTMLItem(boost::any const& item, sHTMLParts const& parts) const
{
    return mExchange->renderHTMLItem(item, parts);
}

// --- the folder tree ---

std::vector<cFavoritesManager::StatePtr> const& cFavoritesManager::getFavorites() const
{
    return mFolderTree->getFavorites();
}

cFavoritesManager::TreePtr const& cFavoritesManager::getTree() const
{
    return mFolderTree->getTree();
}

zopCore::cVersion const& cFavoritesManager::getVersion() const
{
    return mFolderTree->getVersion();
}

cFavoritesManager::StatePtr const& cFavoritesManager::getPendingFavorite() const
{
    return mFolderTree->getPendingFavorite();
}

cFavoritesManager::NodePtr const& cFavoritesManager::getPendingDirectory() const
{
    return mFolderTree->getPendingDirectory();
}

// The pending bookmark's picture is the one captured when it was made.
cFavoritesManager::ImagePtr cFavoritesManager::getThumbnail(StatePtr const& state)
{
    return state && state == getPendingFavorite() ? mFolderTree->getPendingThumbnail()
                                                  : mThumbnailStore.getThumbnail(state);
}

std::pair<zopCore::cString, zopCore::cString> cFavoritesManager::getRemovalQuestion(Items const& items)
{
    return cFavoritesFolderTree::getRemovalQuestion(items);
}

auto cFavoritesManager::findFavoriteByName(zopCore::cString const& name) const -> StatePtr
{
    return mFolderTree->findFavoriteByName(name);
}

auto cFavoritesManager::findFavoriteInDirectory(zopCore::cString const& name, zopIO::cPath const& path,
                                                bool includePending) const -> StatePtr
{
    return mFolderTree->findFavoriteInDirectory(name, path, includePending);
}

auto cFavoritesManager::findFavorite(zopCore::cString const& identifier,
                                     zopCore::cString const& alternateKey) const -> StatePtr
{
    return mFolderTree->findFavorite(identifier, alternateKey);
}

auto cFavoritesManager::findFavoriteInTree(zopCore::cString const& identifier, zopIO::cPath const& path,
                                           bool recursive, zopCore::cString const& alternateKey) const
    -> std::pair<StatePtr, zopIO::cPath>
{
    return mFolderTree->findFavoriteInTree(identifier, path, recursive, alternateKey);
}

auto cFavoritesManager::indexOfFavorite(StatePtr const& state) const -> long
{
    return mFolderTree->indexOfFavorite(state);
}

auto cFavoritesManager::indexInDirectory(StatePtr const& state, zopIO::cPath const& path) const -> long
{
    return mFolderTree->indexInDirectory(state, path);
}

auto cFavoritesManager::directoryExists(zopIO::cPath const& path, bool includePending) const -> bool
{
    return mFolderTree->directoryExists(path, includePending);
}

auto cFavoritesManager::indexOfDirectory(zopCore::cString const& name, zopIO::cPath const& path) const -> long
{
    return mFolderTree->indexOfDirectory(name, path);
}

auto cFavoritesManager::nameExists(zopCore::cString const& name, zopIO::cPath const& path,
                                   bool includePending) const -> bool
{
    return mFolderTree->nameExists(name, path, includePending);
}

auto cFavoritesManager::getDirectories(zopIO::cPath const& path, bool recursive) const
    -> std::vector<zopIO::cPath>
{
    return mFolderTree->getDirectories(path, recursive);
}

auto cFavoritesManager::favoritesInDirectory(zopIO::cPath const& path, bool recursive) const
    -> std::vector<StatePtr>
{
    return mFolderTree->favoritesInDirectory(path, recursive);
}

auto cFavoritesManager::favoritesOfItems(Items const& items) const -> std::vector<StatePtr>
{
    return mFolderTree->favoritesOfItems(items);
}

auto cFavoritesManager::allDirectories() const -> std::vector<zopIO::cPath>
{
    return mFolderTree->allDirectories();
}

auto cFavoritesManager::allEditableDirectories() const -> std::vector<zopIO::cPath>
{
    return mFolderTree->allEditableDirectories();
}

auto cFavoritesManager::indexInAllDirectories(zopIO::cPath const& path) const -> long
{
    return mFolderTree->indexInAllDirectories(path);
}

auto cFavoritesManager::isEditableDirectory(zopIO::cPath const& path) const -> bool
{
    return mFolderTree->isEditableDirectory(path);
}

auto cFavoritesManager::directoryOf(StatePtr const& state) const -> zopIO::cPath
{
    return mFolderTree->directoryOf(state);
}

auto cFavoritesManager::applyFavorite(StatePtr const& state) -> void
{
    mFolderTree->applyFavorite(state);
}

auto cFavoritesManager::applyFavoriteByName(zopCore::cString const& name) -> void
{
    mFolderTree->applyFavoriteByName(name);
}

auto cFavoritesManager::applyFavoriteByIdentifier(zopCore::cString const& identifier) -> void
{
    mFolderTree->applyFavoriteByIdentifier(identifier);
}

auto cFavoritesManager::addFavorite(StatePtr const& state, zopIO::cPath const& path, long index) -> void
{
    mFolderTree->addFavorite(state, path, index);
}

auto cFavoritesManager::addFavorite(zopIO::cPath const& path) -> std::pair<StatePtr, long>
{
    return mFolderTree->addFavorite(path);
}

auto cFavoritesManager::addDirectory(zopIO::cPath const& path, zopCore::cString const& name) -> long
{
    return mFolderTree->addDirectory(path, name);
}

auto cFavoritesManager::uniqueDirectoryName(zopIO::cPath const& path) const -> zopCore::cString
{
    return mFolderTree->uniqueDirectoryName(path);
}

auto cFavoritesManager::sanitizeName(zopCore::cString const& name, bool dash) -> zopCore::cString
{
    return cFavoritesFolderTree::sanitizeName(name, dash);
}

auto cFavoritesManager::addPendingFavorite(zopIO::cPath const& path) -> std::pair<StatePtr, long>
{
    return mFolderTree->addPendingFavorite(path);
}

auto cFavoritesManager::addPendingDirectory(zopIO::cPath const& path) -> long
{
    return mFolderTree->addPendingDirectory(path);
}

auto cFavoritesManager::commitPending() -> void
{
    mFolderTree->commitPending();
}

auto cFavoritesManager::cancelPending() -> void
{
    mFolderTree->cancelPending();
}

auto cFavoritesManager::renameDirectory(zopIO::cPath const& path, zopCore::cString const& name, bool pending)
    -> zopIO::cPath
{
    return mFolderTree->renameDirectory(path, name, pending);
}

auto cFavoritesManager::validateFavoriteName(StatePtr const& state, zopIO::cPath const& path,
                                             zopCore::cString const& name) const -> NameCheck
{
    return mFolderTree->validateFavoriteName(state, path, name);
}

auto cFavoritesManager::validateDirectoryName(zopIO::cPath const& path, zopCore::cString const& name) const
    -> NameCheck
{
    return mFolderTree->validateDirectoryName(path, name);
}

auto cFavoritesManager::removeFavorite(StatePtr const& state, zopIO::cPath const& path) -> void
{
    mFolderTree->removeFavorite(state, path);
}

auto cFavoritesManager::removeDirectory(zopIO::cPath const& path, zopCore::cString const& name) -> void
{
    mFolderTree->removeDirectory(path, name);
}

auto cFavoritesManager::removeDirectory(zopIO::cPath const& path) -> void
{
    mFolderTree->removeDirectory(path);
}

auto cFavoritesManager::removeItems(Items const& items, zopIO::cPath const& path) -> void
{
    mFolderTree->removeItems(items, path);
}

auto cFavoritesManager::moveFavorite(StatePtr const& state, zopIO::cPath const& source,
                                     zopIO::cPath const& destination, long index) -> void
{
    mFolderTree->moveFavorite(state, source, destination, index);
}

auto cFavoritesManager::moveDirectory(zopIO::cPath const& source, zopIO::cPath const& destination, long index)
    -> void
{
    mFolderTree->moveDirectory(source, destination, index);
}

auto cFavoritesManager::moveItems(zopIO::cPath const& source, Items const& items,
                                  zopIO::cPath const& destination) -> void
{
    mFolderTree->moveItems(source, items, destination);
}

} // namespace Quoravex
