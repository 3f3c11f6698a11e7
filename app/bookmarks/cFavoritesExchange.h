#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "core/EventBase.h"
#include "core/cError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace zopNetworking
{
class cDownloadManager;
}

namespace Quoravex
{

class cFavoritesFolderTree;
class cFavoritesImportMerge;

// The bookmark store's exchange with files and the web: bookmark archives
// written and imported (merged into a folder, asking about every name that is
// taken, undone when it cannot be saved), the HTML page of a selection, the
// file dialogs of both and the import from a web address. It is handed the
// folder tree it exports and imports into, the store's files it writes and
// the thumbnails; the manager owns it and forwards to it. Main thread (an
// archive imported in the background is read on a worker and merged a slice
// per turn of the main loop).
class cFavoritesExchange
{
public:
    using StatePtr = cFavoritesManager::StatePtr;
    using Tree = cFavoritesManager::Tree;
    using NodePtr = cFavoritesManager::NodePtr;
    using Items = cFavoritesManager::Items;
    using AttributeFilter = cFavoritesManager::AttributeFilter;
    using LoadedFavorites = cFavoritesManager::LoadedFavorites;
    using ImportResult = cFavoritesManager::ImportResult;
    using ExportedItems = cFavoritesManager::ExportedItems;
    using DuplicateReply = cFavoritesManager::DuplicateReply;
    using DuplicateQuestion = cFavoritesManager::DuplicateQuestion;
    using FileChooserFactory = cFavoritesManager::FileChooserFactory;
    using ShareStates = cFavoritesManager::ShareStates;
    using sHTMLParts = cFavoritesManager::sHTMLParts;
    using enum cFavoritesManager::DuplicateAnswer;
    using enum cFavoritesManager::ExportFormat;

    using Lifetime = cFavoritesStore::Lifetime;
    using QuestionWindow = cFavoritesStore::QuestionWindow;
    // The window given, else the main window the store's questions stand over.
    using ParentWindow =
        std::function<std::shared_ptr<zopUI::cWindow>(std::shared_ptr<zopUI::cWindow> const&)>;

    // lifetime: the owner's, as the store's files are handed it.
    cFavoritesExchange(cFavoritesFolderTree& folders, cFavoritesStore& store,
                       cFavoritesThumbnails& thumbnails, Lifetime lifetime, ParentWindow parentWindow);
    ~cFavoritesExchange();
    cFavoritesExchange(cFavoritesExchange const&) = delete;
    cFavoritesExchange& operator=(cFavoritesExchange const&) = delete;

    // --- archives ---
    ImportResult importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                 zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                 NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                 std::vector<StatePtr> const& replace, bool collectOnly);
    ExportedItems outputItems(Items const& items, std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                              AttributeFilter const& filter) const;
    void exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const;
    int importFavorites(zopIO::cPath const& targetPath,
                        std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                        DuplicateQuestion const& question);
    int importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                DuplicateQuestion const& question);
    void importFavoritesInBackground(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                     DuplicateQuestion const& question,
                                     std::shared_ptr<zopUI::cWindow> const& window,
                                     std::function<void(int)> const& done);
    static DuplicateQuestion askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window,
                                                   ParentWindow const& parentWindow);
    static bool askToImportDuplicates(std::vector<StatePtr> const& duplicates,
                                      DuplicateQuestion const& question, std::vector<StatePtr>& keepBoth,
                                      std::vector<StatePtr>& replace);

    // --- through the file dialogs ---
    void setFileChooserFactory(FileChooserFactory factory) { mFileChooserFactory = std::move(factory); }
    void exportFavorites(int format, Items const& items, std::shared_ptr<zopUI::cWindow> const& window);
    void chooseAndImportFavorites(zopIO::cPath const& targetPath, DuplicateQuestion const& question,
                                  std::shared_ptr<zopUI::cWindow> const& window,
                                  std::function<void(int)> const& done);

    // --- from a web address ---
    void setDialogs(std::shared_ptr<cFavoritesDialogs> dialogs) { mDialogs = std::move(dialogs); }
    void setQuestionWindow(QuestionWindow window) { mQuestionWindow = std::move(window); }
    void importFavorites(zopIO::cURI const& address, std::function<void(bool, int)> const& done);
    std::shared_ptr<cImportFolderDialog> const& getImportDialog() const { return mImportDialog; }
    static zopCore::cString downloadExtension(zopIO::cURI const& address);

    // --- HTML page ---
    void setShareStates(ShareStates share) { mShareStates = std::move(share); }
    void exportFavoritesToHTML(zopIO::cFile const& target, Items const& items);
    zopCore::cString renderHTMLPage(zopCore::cString const& page, Items const& items, int year) const;
    zopCore::cString renderHTMLItem(boost::any const& item, sHTMLParts const& parts) const;

    // A failed import or export, for the user.
    zopCore::EventBase<std::shared_ptr<zopCore::cError>> mErrorEvent;

private:
    void reportError(zopCore::cString const& message, zopCore::cString const& detail = {});
    // Runs the work later on the main loop while the owner lives.
    std::function<void()> later(std::function<void()> work) const;
    bool saving() const;
    bool shareForExport(std::vector<StatePtr> const& favorites) const;
    zopCore::cString renderHTMLFolder(zopIO::cPath const& path, sHTMLParts const& parts) const;
    zopCore::cString renderHTMLBookmark(StatePtr const& state, sHTMLParts const& parts) const;
    std::unordered_set<std::string>& importIdentifiers();
    static void checkArchiveBounds(LoadedFavorites const& loaded, zopIO::cZipEntryCollection const& archive,
                                   zopCore::cString const& archiveName);
    static void checkTargetDepth(zopIO::cPath const& targetPath, LoadedFavorites const& loaded,
                                 zopCore::cString const& archiveName);
    static void checkExportBounds(ExportedItems const& exported, int64_t documentBytes);
    std::vector<zopIO::cFile> picturesOf(std::vector<StatePtr> const& favorites) const;
    // The archive's document read and checked against the bounds; nothing when
    // it holds none. What stops it is thrown as a message for the user that
    // names the archive (when a name is given) and says nothing was imported.
    LoadedFavorites readImport(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                               zopCore::cProgress* progress, zopCore::cString const& archiveName) const;
    // The same for the archive in the file, which cannot be opened or is no archive.
    LoadedFavorites readArchiveFile(zopIO::cFile const& file, zopCore::cString const& archiveName,
                                    zopCore::cProgress* progress) const;
    int importLoaded(zopIO::cPath const& targetPath, LoadedFavorites const& loaded,
                     DuplicateQuestion const& question, zopCore::cString const& archiveName);
    std::unordered_set<std::string> storedIdentifiers() const;
    // The archive read on a worker, then merged a slice a turn of the main loop
    // while a window shows the progress; done hears whether it went without
    // error and how many bookmarks came in.
    struct sSteppedImport;
    // archiveName: the name the user knows the archive by (its file's by default).
    void importInBackground(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                            DuplicateQuestion const& question, std::shared_ptr<zopUI::cWindow> const& window,
                            std::function<void(bool, int)> const& done,
                            zopCore::cString const& archiveName = {});
    void showProgress(sSteppedImport& run) const;
    void startMerge(std::shared_ptr<sSteppedImport> const& run);
    void mergeStep(std::shared_ptr<sSteppedImport> const& run);
    static void finishStepped(sSteppedImport& run, bool ok, int count);
    void saveStepped(std::shared_ptr<sSteppedImport> const& run);
    void finishSaved(sSteppedImport& run);
    void takeBack(std::shared_ptr<sSteppedImport> const& run);
    void undoStep(std::shared_ptr<sSteppedImport> const& run);
    void finishNotImported(sSteppedImport& run);
    // Saves the merged import; a failure takes it back and throws.
    int saveImport(cFavoritesImportMerge& merge);
    void abandonImport(cFavoritesImportMerge& merge);
    void watchImportDownload(std::shared_ptr<zopNetworking::cDownloadManager> const& downloads);
    void checkImportDownload(std::shared_ptr<zopNetworking::cDownloadManager> const& downloads);
    int applyImport(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                    zopIO::cPath const& targetPath, NodePtr const& target, NodePtr const& source,
                    std::vector<StatePtr> const& keepBoth, std::vector<StatePtr> const& replace);

    cFavoritesFolderTree& mFolders;
    cFavoritesStore& mStore;
    cFavoritesThumbnails& mThumbnails;
    Lifetime mLifetime;
    ParentWindow mParentWindow;
    QuestionWindow mQuestionWindow;
    std::optional<std::unordered_set<std::string>> mImportIdentifiers; // while an import runs
    ShareStates mShareStates;
    FileChooserFactory mFileChooserFactory;
    std::shared_ptr<cFavoritesDialogs> mDialogs;
    std::shared_ptr<cImportFolderDialog> mImportDialog;
    std::shared_ptr<zopNetworking::cDownloadManager> mImportDownloads;
    zopIO::cURI mImportAddress;
};

} // namespace Quoravex
