#pragma once

#include "app/bookmarks/cFavoritesDialogs.h"
#include "app/bookmarks/cFavoritesFolderTree.h"
#include "app/bookmarks/cFavoritesStore.h"
#include "app/bookmarks/cFavoritesThumbnails.h"
#include "app/state/cState.h"
#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "core/cVersion.h"
#include "imaging/cImage.h"
#include "io/StreamUtilities.h"
#include "io/cFile.h"
#include "io/cPath.h"
#include "io/cURI.h"
#include "utilities/cCustomDirectoryTree.h"

#include <boost/any.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zopCore
{
class cProgress;
}
namespace zopIO
{
class cEncodedOutputStream;
class cInputStream;
class cZipEntry;
class cZipEntryCollection;
} // namespace zopIO
namespace zopUtilities
{
class cPreferences;
}
namespace zopUI
{
class cFileChooser;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

// The application's store of bookmarks: saved application states kept in a flat
// list and filed in a tree of named folders. It lives in the folder of the user's
// preferences file ("bookmarks-v6.json" and one PNG per bookmark in
// "thumbnails-v6/"), migrates the files of older releases, fills an empty store
// from the default archive of the resources and writes itself after every
// change. A write replaces "bookmarks-v6.json.bak" whole with the store and
// then the main file "bookmarks-v6.json" whole with the same bytes (each
// written to a temporary file that is renamed over it), so that at any moment
// one of the two holds a complete store. The write runs on a worker and
// another process's changes to the file are taken in first (cFavoritesStore).
// A load falls back to the backup (and to the ".new" file an older release's
// save may have left) when the main file is missing or damaged; a damaged main
// file is kept as "bookmarks-v6.json.damaged" (never overwritten) and the user
// is told in the main window once the application has started, so that a
// crash or a bad file never costs the user's bookmarks.
//
// The manager is the store's one face. It is the folder tree
// (cFavoritesFolderTree: the bookmarks, their folders and the pending item),
// whose operations and events are its own, and owns the other parts, to which
// it forwards: the store's files (cFavoritesStore), the thumbnails
// (cFavoritesThumbnails) and the exchange (cFavoritesExchange: archives, the
// HTML page, the file dialogs and the web import). Each part is handed the
// others it works on when it is made and never reaches the manager: the
// manager passes their events on as its own and saves when the folder tree
// says it changed. The windows it shows are made by the UI layer
// (cFavoritesDialogs).
//
// All operations run on the main thread (the start-up load on the initialiser's,
// the reading of an archive imported in the background and the writing of the
// store on a worker); events fire synchronously during the operation.
class cFavoritesExchange;

// The thumbnails, made before the folder tree that is handed them: a base of
// the manager ahead of the tree.
struct sFavoritesThumbnailsFirst
{
    explicit sFavoritesThumbnailsFirst(std::string dataFolder) : mThumbnailStore(std::move(dataFolder)) {}
    cFavoritesThumbnails mThumbnailStore;
};

class cFavoritesManager : public zopCore::cErrorProducer,
                          public std::enable_shared_from_this<cFavoritesManager>,
                          private sFavoritesThumbnailsFirst,
                          public cFavoritesFolderTree
{
public:
    using AttributeFilter = std::function<bool(zopCore::cString const&, zopCore::cString const&)>;
    // Makes the thumbnail of the running application; none when it cannot.
    using ThumbnailCapture = cFavoritesThumbnails::ThumbnailCapture;
    using QuestionWindow = std::function<std::shared_ptr<zopUI::cWindow>()>;

    struct ImportResult
    {
        std::vector<StatePtr> mDuplicates;
        int mCount = 0;
    };

    struct ExportedItems
    {
        bool mOk = false;
        std::vector<StatePtr> mFavorites;
        std::vector<NodePtr> mFolders;
    };

    // Answers of the duplicate question (the option pane's codes).
    enum DuplicateAnswer : int
    {
        kImportCancel = 3,
        kImportKeepBoth = 12,
        kImportReplace = 14,
    };
    struct DuplicateReply
    {
        int mAnswer = kImportCancel;
        bool mApplyToRest = false; // the check box: the answer holds for every duplicate that follows
    };
    // Asks about one imported bookmark whose name is taken; the number of
    // duplicates that follow it is given for the check box's text.
    using DuplicateQuestion = std::function<DuplicateReply(StatePtr const& duplicate, size_t following)>;

    static constexpr char kStoreFileName[] = "bookmarks-v6.json";
    static constexpr char kThumbnailFolder[] = "thumbnails-v6/";
    static constexpr char kImportIdentifierKey[] = "importIdentifier";
    // The largest document the reader takes in: the store and the export write
    // none larger, so that what the application writes it reads again.
    static constexpr int64_t kMaximumDocumentBytes = zopIO::kDefaultReadLimit;
    // The largest thumbnail an archive may bring in.
    static constexpr int64_t kMaxThumbnailBytes = 4 * 1024 * 1024;
    // Thumbnails are a view's small picture: a larger one is not imported.
    static constexpr uint64_t kMaxThumbnailPixels = 4096 * 4096;

    // A store beside the user's preferences file.
    cFavoritesManager();
    // A store beside the file of the given preferences (which also hold the
    // migration keys).
    explicit cFavoritesManager(std::shared_ptr<zopUtilities::cPreferences> preferences);
    ~cFavoritesManager() override;
    cFavoritesManager(cFavoritesManager const&) = delete;
    cFavoritesManager& operator=(cFavoritesManager const&) = delete;

    // --- store, files, thumbnails ---
    void loadFavorites() { mStoreFiles.loadFavorites(); }
    void loadStoredFavorites() { mStoreFiles.loadStoredFavorites(); }
    // Start-up has reached the main window: the ready flag is set and the ready
    // event fires (on the start-up thread).
    void setReady() { mStoreFiles.setReady(); }
    bool isReady() const { return mStoreFiles.isReady(); }
    static LoadedFavorites readFavoritesArchive(std::shared_ptr<zopIO::cInputStream> stream);
    static LoadedFavorites readFavoritesArchive(zopIO::cFile const& archive);
    ImportResult importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                 zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                 NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                 std::vector<StatePtr> const& replace, bool collectOnly);
    bool isLoaded() const { return mStoreFiles.isLoaded(); }
    // What the user is told after a load that met a damaged store file; empty
    // when the load met none.
    zopCore::cString loadProblemText() const { return mStoreFiles.loadProblemText(); }

    // The default archive's location; tests and the start-up point it elsewhere.
    void setDefaultArchive(zopIO::cFile const& archive) { mStoreFiles.setDefaultArchive(archive); }
    // The largest store document read or written, at most kMaximumDocumentBytes;
    // tests make it small.
    void setDocumentLimit(int64_t bytes) { mStoreFiles.setDocumentLimit(bytes); }
    // The capture of the running application's thumbnail; without one no image is made.
    void setThumbnailCapture(ThumbnailCapture capture)
    {
        mThumbnailStore.setThumbnailCapture(std::move(capture));
    }
    // The window the manager's questions and dialogs stand over (the
    // application's main window); without one they stand alone and a load
    // problem goes to the log.
    void setQuestionWindow(QuestionWindow window);
    // The maker of the windows the store shows (the web import's folder dialog
    // and the progress of an archive import); without one an import from a web
    // address does nothing and an archive is read with no window.
    void setDialogs(std::shared_ptr<cFavoritesDialogs> dialogs);
    std::shared_ptr<zopUI::cWindow> getQuestionWindow() const;
    // The window given, else the question window of the published manager.
    static std::shared_ptr<zopUI::cWindow> questionWindowOr(std::shared_ptr<zopUI::cWindow> const& window);
    // Shows a load problem the last load met over the question window, once;
    // the application calls it when it has started.
    void tellLoadProblem() { mStoreFiles.tellLoadProblem(); }
    std::unique_ptr<zopImaging::cImage> captureThumbnail() const
    {
        return mThumbnailStore.captureThumbnail();
    }
    bool saveThumbnail(StatePtr const& state, zopImaging::cImage const& image)
    {
        return mThumbnailStore.saveThumbnail(state, image);
    }
    // Whether the last picture made of the bookmark could not be saved.
    bool isThumbnailUnsaved(StatePtr const& state) const { return mThumbnailStore.isThumbnailUnsaved(state); }
    zopCore::cString missingThumbnailReason(StatePtr const& state) const
    {
        return mThumbnailStore.missingThumbnailReason(state);
    }
    zopIO::cFile getThumbnailFile(StatePtr const& state) const
    {
        return mThumbnailStore.getThumbnailFile(state);
    }
    bool hasThumbnailFile(StatePtr const& state) const { return mThumbnailStore.hasThumbnailFile(state); }
    // The pending bookmark's picture is the one captured when it was made.
    ImagePtr getThumbnail(StatePtr const& state);
    void updateFavorite(StatePtr const& state);
    void updateFavorite(StatePtr const& state, zopCore::cString const& name);

    void save() { mStoreFiles.save(); }
    // Waits for a write of the store still under way on its worker and makes
    // the saves asked for meanwhile (the application quits).
    void finishWrites() { mStoreFiles.finishWrites(); }
    bool isWriting() const { return mStoreFiles.isWriting(); }
    void beginChanges() { mStoreFiles.beginChanges(); }
    void endChanges(bool save) { mStoreFiles.endChanges(save); }
    int getChangeDepth() const { return mStoreFiles.getChangeDepth(); }

    // The folder the store's files live in, ending in "/".
    std::string const& getDataFolder() const { return mStoreFiles.getDataFolder(); }
    zopIO::cFile dataFile(std::string const& name) const { return mStoreFiles.dataFile(name); }

    // --- the document ---
    // Hears how many bookmarks a document lists before they are made; throws to refuse them.
    using CountCheck = std::function<void(size_t)>;
    // A progress (may be null) follows the bookmarks read; a cancelled one stops
    // the reading, which then gives no folders. A stream of more than limit bytes
    // throws. Any thread.
    static LoadedFavorites loadJSONFavorites(std::shared_ptr<zopIO::cInputStream> const& stream,
                                             zopCore::cProgress* progress = nullptr,
                                             CountCheck const& check = nullptr,
                                             int64_t limit = kMaximumDocumentBytes);
    static bool outputFavorites(std::vector<StatePtr> const& favorites, TreePtr const& tree,
                                std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                                AttributeFilter const& filter);
    // The document's text form.
    static std::string favoritesText(std::vector<StatePtr> const& favorites, TreePtr const& tree,
                                     AttributeFilter const& filter);
    static zopIO::cURI getThumbnailLocation(StatePtr const& state);
    void addListeners(StatePtr const& state);
    // The document entry of an archive: "bookmarks-v6.json" at its top level, else
    // the "favorites.json" of earlier releases (names compared ignoring case).
    static zopIO::cZipEntry const* findDocumentEntry(zopIO::cZipEntryCollection const& archive);
    // A bookmark identifier that may name a file: ASCII letters, digits and "-".
    static bool isSafeIdentifier(zopCore::cString const& identifier);

    // --- archives ---
    ExportedItems outputItems(Items const& items, std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                              AttributeFilter const& filter) const;
    // Writes the selection as a bookmark archive; throws zopCore::cExceptionBase
    // when the document or the archive cannot be written (the target is then
    // left as it was). A bookmark without an image file goes out without one.
    void exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const;
    // Imports the archive into the folder, asking about every name the folder
    // held (no question: duplicates are skipped); a name an earlier bookmark of
    // the archive took comes in numbered as a copy. Returns how many were
    // imported. The store is written once. An archive that is damaged, passes a
    // bound or would take folders past the deepest level throws a message for
    // the user (naming the file, from a file) and changes nothing.
    int importFavorites(zopIO::cPath const& targetPath,
                        std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                        DuplicateQuestion const& question);
    int importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                DuplicateQuestion const& question);
    // The same, with the archive read on a worker thread while a window over
    // the given one (the question window when none) shows the progress and the
    // main loop runs on. The questions follow on the main thread, then the
    // merge, a slice per turn of the main loop under the same window; its
    // Cancel stops the reading or takes back what was merged. done (may be
    // empty) hears how many bookmarks came in: 0 when cancelled, or when the
    // import failed or brought nothing in, which the error event tells by the
    // archive's name.
    void importFavoritesInBackground(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                     DuplicateQuestion const& question,
                                     std::shared_ptr<zopUI::cWindow> const& window,
                                     std::function<void(int)> const& done);
    // The question as a message box over the window (the main window when
    // none): copy (12), cancel (3) or replace (14), with a check box that
    // gives the answer to the duplicates that follow.
    static DuplicateQuestion askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window = nullptr);
    // Asks one question per duplicate (or one for the rest when its check box is
    // ticked); false when the user cancelled.
    static bool askToImportDuplicates(std::vector<StatePtr> const& duplicates,
                                      DuplicateQuestion const& question, std::vector<StatePtr>& keepBoth,
                                      std::vector<StatePtr>& replace);
    // --- through the file dialogs ---
    enum ExportFormat : int
    {
        kExportArchive = 0,
        kExportHTML = 1,
    };
    using FileChooserFactory = std::function<std::shared_ptr<zopUI::cFileChooser>()>;
    // The dialogs' maker; tests answer in place of the user.
    void setFileChooserFactory(FileChooserFactory factory);
    // Asks for the target file over the window (may be empty) and
    // writes the selection in the format; failures go to the error event.
    void exportFavorites(int format, Items const& items, std::shared_ptr<zopUI::cWindow> const& window);
    // Asks for an archive and imports it into the folder as
    // importFavoritesInBackground does; done (may be empty) hears how many
    // bookmarks came in (0 when the user cancelled).
    void chooseAndImportFavorites(zopIO::cPath const& targetPath, DuplicateQuestion const& question,
                                  std::shared_ptr<zopUI::cWindow> const& window,
                                  std::function<void(int)> const& done);

    // Downloads the archive at the address while the user picks the folder
    // that receives it, then imports it there as importFavoritesInBackground
    // does; done (may be empty) hears
    // whether it was imported and how many bookmarks came in. Nothing while a
    // web import's dialog is on screen. The downloaded file is deleted in any case.
    void importFavorites(zopIO::cURI const& address, std::function<void(bool, int)> const& done);
    // The web import's dialog; null before the first web import.
    std::shared_ptr<cImportFolderDialog> const& getImportDialog() const;
    // The extension the downloaded file of the address gets: letters and
    // digits only, at most 8 of them; "qbm" for anything else.
    static zopCore::cString downloadExtension(zopIO::cURI const& address);

    // --- HTML page ---
    // Shares the bookmarks so that each has a web location; false when that failed.
    // Without one set, the application's shared-state manager shares them.
    using ShareStates = std::function<bool(std::vector<StatePtr> const&)>;
    void setShareStates(ShareStates share);
    struct sHTMLParts
    {
        zopCore::cString mEmptyFolder;
        zopCore::cString mFolderOpening;
        zopCore::cString mFolderClosing;
        zopCore::cString mBookmark;
    };
    // Shares the selection's bookmarks, saves the store and writes the page made
    // from the "BookmarksTemplate.html" resource; nothing without a selection or
    // when sharing failed. Throws zopCore::cExceptionBase when the file cannot
    // be written.
    void exportFavoritesToHTML(zopIO::cFile const& target, Items const& items);
    // The page of a template for the items, with the year in its first
    // copyright tag.
    zopCore::cString renderHTMLPage(zopCore::cString const& page, Items const& items, int year) const;
    zopCore::cString renderHTMLItem(boost::any const& item, sHTMLParts const& parts) const;

    zopCore::EventBase<> mLoadedEvent;
    zopCore::EventBase<> mReadyEvent;

    // The parts, for those that work on them directly (an import merge).
    cFavoritesFolderTree& getFolderTree() { return *this; }
    cFavoritesThumbnails& getThumbnails() { return mThumbnailStore; }

private:
    // The parts' events become the manager's; the folder tree's changes are saved.
    void listenToParts();
    // The manager's lifetime as its parts are handed it.
    cFavoritesStore::Lifetime lifetime();

    QuestionWindow mQuestionWindow;
    cFavoritesStore mStoreFiles;
    std::unique_ptr<cFavoritesExchange> mExchange;
    std::vector<zopCore::cScopedConnection> mPartConnections;
};

// The application's bookmark store, as the property store publishes it (null
// before the start-up has made it).
std::shared_ptr<cFavoritesManager> favoritesStore();

} // namespace Quoravex
