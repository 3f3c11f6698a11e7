/*
 * Brings the folder tree, the store files, the thumbnails and the import and export together
 * behind one object. The tree is a base class, so its operations are the manager's own, while
 * importing and exporting are handed on to mExchange. Control comes back through events: a change
 * in the tree asks for a save, a bookmark entering or leaving the tree gains or loses the
 * manager's listeners, and the parts' errors end in one dispatch. The constructor connects these
 * events once the parts exist, and the destructor finishes pending writes before it lets go of the
 * bookmarks.
 */
#include "app/bookmarks/cFavoritesManager.h"

#include "app/bookmarks/cFavoritesExchange.h"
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
    // The current name wins: an archive holding both documents is read from this one, and the old
    // name is tried only when it is missing. Null means that neither is there.
    if (auto const* entry = archive.findEntry(zopCore::cString(kStoreFileName), {}))
        return entry;
    return archive.findEntry(zopCore::cString(cFavoritesStore::kOldStoreFileName), {});
}

std::shared_ptr<cFavoritesManager> favoritesStore()
{
    // The services hold the manager weakly, so the result is null when none is published or it has
    // already gone. Callers have to test it.
    return cStateServices::get().mFavoritesManager.lock();
}

cFavoritesManager::cFavoritesManager() : cFavoritesManager(zopUtilities::cPreferences::getUserPreferences())
{
}

// Bases are built before members, so the thumbnails sit in a base of their own: the folder tree,
// itself a base, needs mThumbnailStore in its constructor. The exchange comes last because it is
// given the tree, the store files and the thumbnails.
cFavoritesManager::cFavoritesManager(std::shared_ptr<zopUtilities::cPreferences> preferences)
    : sFavoritesThumbnailsFirst(cFavoritesStore::dataFolderOf(preferences.get())),
      cFavoritesFolderTree(mThumbnailStore),
      mStoreFiles(std::move(preferences), *this, mThumbnailStore, lifetime()),
      mExchange(std::make_unique<cFavoritesExchange>(*this, mStoreFiles, mThumbnailStore, lifetime(),
                                                     &questionWindowOr))
{
    // Left to the constructor's body, when every part whose events are connected exists.
    listenToParts();
}

cFavoritesStore::Lifetime cFavoritesManager::lifetime()
{
    // A function rather than a weak pointer, because the parts receive it during construction,
    // when no shared pointer owns the manager yet and weak_from_this() would give an empty one.
    // Called later, it gives a pointer that tells whether the manager is still alive. It captures
    // this, so it may be called only while the manager exists.
    return [this] { return std::weak_ptr<void const>(weak_from_this()); };
}

// The folder tree's events are the manager's own. What it stores is watched
// for changes and what leaves it no longer (only once the removal is certain,
// so that a refused removal leaves a bookmark that still saves on change);
// what it changes is saved. The other parts' events become the manager's.
void cFavoritesManager::listenToParts()
{
    cFavoritesFolderTree& tree = *this;
    // The handlers capture this, so the connections are kept in a member of the manager rather
    // than left to stand on their own.
    auto& connections = mPartConnections;
    connections.emplace_back(tree.mChangedEvent, [this] { save(); });
    connections.emplace_back(tree.mStoredEvent, [this](StatePtr const& state) { addListeners(state); });
    // Both listeners go together, as in the destructor: a bookmark that has left the store must
    // not cause saves any more.
    connections.emplace_back(tree.mLeavingEvent,
                             [this](StatePtr const& state)
                             {
                                 state->mChangeEvent.disconnect(this);
                                 state->mURIEvent.disconnect(this);
                             });
    connections.emplace_back(mStoreFiles.mLoadedEvent, [this] { mLoadedEvent.fire(); });
    connections.emplace_back(mStoreFiles.mReadyEvent, [this] { mReadyEvent.fire(); });
    // Here a whole set of bookmarks comes in at once, so the listeners are added by going through
    // the list the tree now holds.
    connections.emplace_back(mStoreFiles.mTakenOverEvent,
                             [this]
                             {
                                 for (StatePtr const& state : getFavorites())
                                     addListeners(state);
                             });
    // Whichever part fails, a listener needs to watch only the manager's own error event.
    for (auto* event :
         {&tree.mErrorEvent, &mStoreFiles.mErrorEvent, &mExchange->mErrorEvent, &mThumbnailStore.mErrorEvent})
        connections.emplace_back(*event, [this](std::shared_ptr<zopCore::cError> const& error)
                                 { dispatchError(error); });
}

void cFavoritesManager::setQuestionWindow(QuestionWindow window)
{
    // The store files and the exchange each get the function as well. Only the last use may move
    // it, as an earlier move would leave the others an empty one.
    mQuestionWindow = window;
    mStoreFiles.setQuestionWindow(window);
    mExchange->setQuestionWindow(std::move(window));
}

cFavoritesManager::~cFavoritesManager()
{
    // A save still on its way is written before the bookmarks go.
    finishWrites();
    // Bookmarks are shared and can outlive the manager, so a listener left on one would call into
    // a destroyed object at its next change.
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
    // An archive with no entries, or with none of the known documents, gives an empty result
    // without an archive in it.
    zopIO::cZipEntry const* entry = archive->getEntries().empty() ? nullptr : findDocumentEntry(*archive);
    if (!entry)
        return {};
    LoadedFavorites loaded =
        loadJSONFavorites(std::shared_ptr<zopIO::cInputStream>(archive->openEntryStream(*entry)));
    // The result shares ownership of the archive, so its other entries can still be read after
    // this function returns.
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
    // Looked up at the moment of asking, so a window set later is still found. The function needs
    // no manager of its own, which is why its plain address can be handed to the exchange.
    auto const published = favoritesStore();
    return published ? published->getQuestionWindow() : nullptr;
}

// --- thumbnails ---

bool cFavoritesManager::isSafeIdentifier(zopCore::cString const& identifier)
{
    std::string text = identifier.toStdString();
    // Accepts 1 to 64 bytes of letters, digits and hyphens: "a1-b2" passes, "../x" fails at its
    // first dot. The import names a picture file after the identifier, so separators and dots must
    // not get in. The cast matters because isalnum is undefined for negative values, which the
    // bytes of non-ASCII text can be.
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

void cFavoritesManager::updateFavorite(StatePtr const& state)
{
    if (!state)
        return;
    // With thumbnails switched off the bookmark keeps the picture it had, and only its state is
    // renewed.
    if (mThumbnailStore.thumbnailsEnabled())
    {
        if (hasThumbnailFile(state))
        {
            // The old picture goes before the new one is captured. If the capture yields nothing,
            // the bookmark is left without a picture rather than with one of its former state.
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
    // Tested here too, because setName() would use the pointer before the other overload gets to
    // its own test.
    if (!state)
        return;
    // Named first, so that the save at the end of the update already includes the new name.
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
    // The merge tells the bookmarks in keepBoth and replace by pointer, not by name, so they must
    // be the very objects under sourceNode. Equal ones from a second reading of the archive would
    // match nothing.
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
    // Static, so a question can be made without a manager at hand. When window is null,
    // questionWindowOr falls back on the published manager's window.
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
    // shareForExport asks this function in place of the shared state manager, so an HTML export
    // can run without one.
    mExchange->setShareStates(std::move(share));
}

void cFavoritesManager::exportFavoritesToHTML(zopIO::cFile const& target, Items const& items)
{
    // Shares the selected bookmarks and saves the store on the way, so it changes more than the
    // target file.
    mExchange->exportFavoritesToHTML(target, items);
}

zopCore::cString cFavoritesManager::renderHTMLPage(zopCore::cString const& page, Items const& items,
                                                   int year) const
{
    // Only builds the text: it shares and saves nothing, so the links are those the bookmarks hold
    // at this moment.
    return mExchange->renderHTMLPage(page, items, year);
}

zopCore::cString cFavoritesManager::renderHTMLItem(boost::any const& item, sHTMLParts const& parts) const
{
    return mExchange->renderHTMLItem(item, parts);
}

// --- the folder tree ---

// The pending bookmark's picture is the one captured when it was made.
cFavoritesManager::ImagePtr cFavoritesManager::getThumbnail(StatePtr const& state)
{
    // The test for null comes first because there may be no pending bookmark: a null state would
    // then equal it and be given the pending picture.
    return state && state == getPendingFavorite() ? getPendingThumbnail()
                                                  : mThumbnailStore.getThumbnail(state);
}

} // namespace Quoravex
