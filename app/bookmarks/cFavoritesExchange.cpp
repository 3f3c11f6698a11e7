// Bookmark archives (".qbm"): ZIP files holding the bookmarks document and the
// bookmarks' thumbnail images, written from a selection and merged into a folder.
#include "app/bookmarks/cFavoritesExchange.h"
#include "app/bookmarks/cChangeBatch.h"
#include "app/bookmarks/cFavoritesFolderTree.h"
#include "app/bookmarks/cFavoritesImportMerge.h"

#include "app/base/cQuoravexError.h"
#include "app/datasets/LocalizedText.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "crypto/cZipEntryCollection.h"
#include "io/StreamUtilities.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cEncodedOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipEntryFileOutput.h"
#include "io/cZipInputStream.h"
#include "io/cZipWriter.h"
#include "ui/cOptionPane.h"
#include "ui/cWindow.h"
#include "utilities/cConcreteProgress.h"
#include "utilities/cFutureAction.h"
#include "utilities/cThreadedProgressAction.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <unordered_set>

namespace Quoravex
{

namespace
{

// The duplicate question: its title, buttons (845 copy, 302 cancel, 847 replace)
// and check box.
constexpr int kDuplicateQuestion = 848;
constexpr int kDuplicateOptionSet = 15;
constexpr int kCriticalMessage = 3;
constexpr int kOneMoreDuplicate = 709;
constexpr int kMoreDuplicates = 710;

zopCore::cString decimal(size_t n)
{
    return zopCore::cString(std::to_string(n));
}

// What one archive may carry, the same for the archives the export writes and
// for those the import takes in, so that every archive the application writes
// is one it imports again:
// - its document: as large as the store file the store itself reads, which
//   bounds any store the application can load;
// - its bookmarks, counted before any is made: 50,000 in any document (as many
//   as imports always took, whatever wrote them), and in a larger one as many
//   as it has kSmallestBookmarkBytes, the least a bookmark the application
//   made takes in a document it writes (its object with its identifier, a
//   UUID, its version and its state, and its identifier again in its folder's
//   list), so that a small document cannot make a great many bookmarks;
// - beside the document one picture per bookmark, at most as many entries as
//   the archive reader takes (a count of 0xffff stands for the 64-bit form,
//   which it refuses);
// - names of a bounded length.
// Pictures are already compressed, so an archive's pictures inflate to about
// the bytes they are stored in; past a free allowance, pictures that inflate
// much further are an archive made to fill the disk.
constexpr int64_t kMaximumDocumentBytes = cFavoritesManager::kMaximumDocumentBytes;
constexpr int64_t kBookmarksInAnyList = 50000;
constexpr int64_t kSmallestBookmarkBytes = 128;
constexpr size_t kMaximumArchiveEntries = 0xfffe;
constexpr int kMaximumNameLength = 1000;
constexpr int64_t kFreeThumbnailBytes = int64_t(64) << 20;
constexpr int64_t kMaximumThumbnailExpansion = 10;

// What an import that stops tells besides its reason.
constexpr char kKeptText[] = "Your bookmarks are as they were.";

// An archive that is not imported, told in the user's words: the message names
// the file, says why and that nothing was imported; the detail says that the
// bookmarks are as they were, with the reader's own words when there are any.
class cImportRefused : public zopCore::cExceptionBase
{
public:
    cImportRefused(zopCore::cString message, zopCore::cString detail)
        : cExceptionBase(std::move(message)), mDetail(std::move(detail))
    {
    }
    zopCore::cString const& getDetail() const { return mDetail; }

private:
    zopCore::cString mDetail;
};

zopCore::cString keptWith(zopCore::cString const& readersWords)
{
    return zopCore::cString(kKeptText) + zopCore::cString("\n(") + readersWords + zopCore::cString(")");
}

// Who tells of a bound passed: an archive being read or bookmarks being
// exported.
struct sArchiveSide
{
    zopCore::cString mSubject; // "The bookmark archive "NAME""
    zopCore::cString mList;    // "The list of the bookmark archive "NAME""
    char const* mOutcome;      // "Nothing was imported."
    bool mImporting;
};

// The archive named when its name is known.
sArchiveSide importing(zopCore::cString const& archiveName)
{
    zopCore::cString const named =
        archiveName.isEmpty() ? zopCore::cString() : zopCore::cString::format(" \"%s\"", archiveName);
    return {zopCore::cString("The bookmark archive") + named,
            zopCore::cString("The list of the bookmark archive") + named, "Nothing was imported.", true};
}

sArchiveSide const& exporting()
{
    static sArchiveSide const side{zopCore::cString("The export"), zopCore::cString("The list of the export"),
                                   "Nothing was exported.", false};
    return side;
}

[[noreturn]] void refuse(sArchiveSide const& side, zopCore::cString const& message)
{
    if (side.mImporting)
        throw cImportRefused(message, zopCore::cString(kKeptText));
    throw zopCore::cExceptionBase(message);
}

void checkDocumentSize(int64_t bytes, sArchiveSide const& side)
{
    if (bytes > kMaximumDocumentBytes)
        refuse(side,
               zopCore::cString::format(L"%s takes %d MiB, more than the %d MiB one archive may hold. %s",
                                        side.mList, int((bytes + (1 << 20) - 1) >> 20),
                                        int(kMaximumDocumentBytes >> 20), side.mOutcome));
}

void checkBookmarkCount(size_t count, int64_t documentBytes, sArchiveSide const& side)
{
    int64_t const most = std::max(kBookmarksInAnyList, documentBytes / kSmallestBookmarkBytes);
    if (static_cast<int64_t>(count) > most)
        refuse(side, zopCore::cString::format(
                         L"%s holds %d bookmarks, more than the %d a list of %d bytes may "
                         L"hold. %s",
                         side.mSubject, int(count), int(most), int(documentBytes), side.mOutcome));
}

void checkNameLength(zopCore::cString const& name, sArchiveSide const& side)
{
    if (name.length() > kMaximumNameLength)
        refuse(side,
               zopCore::cString::format(L"%s holds a name of %d characters, longer than the %d a name may "
                                        L"have. %s",
                                        side.mSubject, name.length(), kMaximumNameLength, side.mOutcome));
}

void checkFolderNames(cFavoritesManager::NodePtr const& node, sArchiveSide const& side)
{
    checkNameLength(node->mName, side);
    for (auto const& child : node->mDirectories)
        checkFolderNames(child, side);
}

// Folders nest no deeper than the store lets them: an exported folder, at
// level 1 of the archive, and the folders it holds.
void checkFolderDepth(cFavoritesManager::NodePtr const& folder, sArchiveSide const& side)
{
    int const levels = 1 + cFavoritesFolderTree::levelsBelow(folder);
    if (levels > cFavoritesFolderTree::kMaximumFolderDepth)
        refuse(side, zopCore::cString::format(L"%s holds folders %d levels deep, deeper than the %d levels "
                                              L"folders may nest. %s",
                                              side.mSubject, levels,
                                              cFavoritesFolderTree::kMaximumFolderDepth, side.mOutcome));
}

} // namespace

cFavoritesExchange::cFavoritesExchange(cFavoritesFolderTree& folders, cFavoritesStore& store,
                                       cFavoritesThumbnails& thumbnails, Lifetime lifetime,
                                       ParentWindow parentWindow)
    : mFolders(folders), mStore(store), mThumbnails(thumbnails), mLifetime(std::move(lifetime)),
      mParentWindow(std::move(parentWindow))
{
}

// The user is told (the application shows these records in a message box).
void cFavoritesExchange::reportError(zopCore::cString const& message, zopCore::cString const& detail)
{
    mErrorEvent.fire(std::make_shared<cQuoravexError>(zopCore::kErrorLevelError, message, detail));
}

std::function<void()> cFavoritesExchange::later(std::function<void()> work) const
{
    return [work = std::move(work), alive = mLifetime()]
    {
        if (auto const owner = alive.lock())
            work();
    };
}

// The store is written unless a bookmark is pending or it has no files.
bool cFavoritesExchange::saving() const
{
    return !mFolders.getPendingFavorite() && !mStore.getDataFolder().empty();
}

cFavoritesExchange::~cFavoritesExchange()
{
    if (mImportDialog)
        mImportDialog->displayableChanged.disconnect(this);
}

cFavoritesExchange::ExportedItems
cFavoritesExchange::outputItems(Items const& items,
                                std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                                AttributeFilter const& filter) const
{
    ExportedItems exported;
    auto root = std::make_shared<Tree::Node>();
    for (boost::any const& item : items)
    {
        if (auto const* state = boost::any_cast<StatePtr>(&item))
        {
            root->mObjects.push_back(*state);
            exported.mFavorites.push_back(*state);
        }
        else if (auto const* path = boost::any_cast<zopIO::cPath>(&item))
        {
            NodePtr node = mFolders.getTree()->findDirectory(*path);
            if (!node)
                continue;
            root->mDirectories.push_back(node);
            exported.mFolders.push_back(node);
            auto below = mFolders.favoritesInDirectory(*path, true);
            exported.mFavorites.insert(exported.mFavorites.end(), below.begin(), below.end());
        }
    }
    auto tree = std::make_shared<Tree>();
    tree->setRoot(root);
    exported.mOk = cFavoritesManager::outputFavorites(exported.mFavorites, tree, output, filter);
    return exported;
}

// The image files of the bookmarks, each once: a bookmark without one goes out
// without an image.
std::vector<zopIO::cFile> cFavoritesExchange::picturesOf(std::vector<StatePtr> const& favorites) const
{
    std::vector<zopIO::cFile> pictures;
    std::set<std::string> names;
    for (StatePtr const& state : favorites)
    {
        zopIO::cFile image = mThumbnails.getThumbnailFile(state);
        if (!image.getPath().isEmpty() && image.exists() && names.insert(image.getPath().text()).second)
            pictures.push_back(image);
    }
    return pictures;
}

// Nothing is written that its import would refuse: the pictures are counted
// before the document is made, the rest is checked on the document.
void cFavoritesExchange::exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const
{
    if (items.empty())
        return;
    std::vector<zopIO::cFile> const pictures = picturesOf(mFolders.favoritesOfItems(items));
    if (pictures.size() >= kMaximumArchiveEntries)
        throw zopCore::cExceptionBase(zopCore::cString::format(
            L"%s holds %d pictures, more than the %d one archive may hold beside its list. %s",
            exporting().mSubject, int(pictures.size()), int(kMaximumArchiveEntries - 1),
            exporting().mOutcome));
    auto buffer = std::make_shared<zopIO::cBufferOutputStream>();
    ExportedItems exported =
        outputItems(items, std::make_shared<zopIO::cEncodedOutputStreamPassthrough>(buffer),
                    [](zopCore::cString const&, zopCore::cString const&) { return false; });
    if (!exported.mOk)
        throw zopCore::cExceptionBase(zopCore::cString("The bookmarks document could not be written"));
    checkExportBounds(exported, buffer->getSize());
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries{
        std::make_shared<zopIO::cZipEntryBufferOutput>(zopCore::cString(cFavoritesManager::kStoreFileName),
                                                       buffer->getBuffer(), false)};
    for (zopIO::cFile const& image : pictures)
        entries.push_back(std::make_shared<zopIO::cZipEntryFileOutput>(image, true));
    auto output = std::make_shared<zopIO::cAtomicFileOutputStream>(target);
    zopIO::cZipWriter(output).write(entries);
    output->close();
}

bool cFavoritesExchange::askToImportDuplicates(std::vector<StatePtr> const& duplicates,
                                               DuplicateQuestion const& question,
                                               std::vector<StatePtr>& keepBoth,
                                               std::vector<StatePtr>& replace)
{
    for (size_t i = 0; i < duplicates.size(); ++i)
    {
        DuplicateReply reply =
            question ? question(duplicates[i], duplicates.size() - i - 1) : DuplicateReply{};
        if (reply.mAnswer == kImportCancel)
        {
            keepBoth.clear();
            replace.clear();
            return false;
        }
        std::vector<StatePtr>* list = reply.mAnswer == kImportKeepBoth  ? &keepBoth
                                      : reply.mAnswer == kImportReplace ? &replace
                                                                        : nullptr;
        if (list && reply.mApplyToRest)
        {
            list->insert(list->end(), duplicates.begin() + static_cast<long>(i), duplicates.end());
            return true;
        }
        if (list)
            list->push_back(duplicates[i]);
    }
    return true;
}

cFavoritesExchange::DuplicateQuestion
cFavoritesExchange::askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window,
                                          ParentWindow const& parentWindow)
{
    return [window, parentWindow](StatePtr const& duplicate, size_t following)
    {
        zopUI::cOptionPaneOptions options(
            parentWindow(window), zopCore::cString(),
            localizedStringReplace(kDuplicateQuestion, "<NAME>", duplicate->getName()), kDuplicateOptionSet,
            kCriticalMessage);
        if (following == 1)
            options.setCheckBoxMessage(zopCore::cNativeLocalization::getString(kOneMoreDuplicate));
        else if (following > 1)
            options.setCheckBoxMessage(
                localizedStringReplace(kMoreDuplicates, "<AMOUNT>", decimal(following)));
        zopUI::UserOption const answer = zopUI::cOptionPane::showOptionPane(options);
        return DuplicateReply{answer, options.checked()};
    };
}

// Refuses an archive past the bounds before anything of it is written.
void cFavoritesExchange::checkArchiveBounds(LoadedFavorites const& loaded,
                                            zopIO::cZipEntryCollection const& archive,
                                            zopCore::cString const& archiveName)
{
    sArchiveSide const side = importing(archiveName);
    int64_t inflated = 0;
    int64_t stored = 0;
    for (StatePtr const& state : loaded.mFavorites)
    {
        checkNameLength(state->getName(), side);
        zopCore::cString const entryName =
            cFavoritesManager::getThumbnailLocation(state).getPath().getLastComponent();
        zopIO::cZipEntry const* entry = entryName.isEmpty() ? nullptr : archive.findEntry(entryName, {});
        if (entry && entry->getSize() <= cFavoritesManager::kMaxThumbnailBytes)
        {
            inflated += entry->getSize();
            stored += entry->getData().mCompressedSize;
        }
    }
    if (loaded.mTree)
        checkFolderNames(loaded.mTree->getRoot(), side);
    if (inflated > kFreeThumbnailBytes && inflated > kMaximumThumbnailExpansion * stored)
        refuse(side, zopCore::cString::format(L"%s has pictures that would take %d MiB, far more than the "
                                              L"archive holds. Nothing was imported.",
                                              side.mSubject, int(inflated >> 20)));
}

// Refuses, before the archive is written, what its import would refuse.
void cFavoritesExchange::checkExportBounds(ExportedItems const& exported, int64_t documentBytes)
{
    sArchiveSide const& side = exporting();
    checkDocumentSize(documentBytes, side);
    checkBookmarkCount(exported.mFavorites.size(), documentBytes, side);
    for (StatePtr const& state : exported.mFavorites)
        checkNameLength(state->getName(), side);
    for (NodePtr const& folder : exported.mFolders)
    {
        checkFolderNames(folder, side);
        checkFolderDepth(folder, side);
    }
}

int cFavoritesExchange::importFavorites(zopIO::cPath const& targetPath,
                                        std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                        DuplicateQuestion const& question)
{
    return importLoaded(targetPath, readImport(archive, nullptr, {}), question, {});
}

// Each step of the reading tells in its own words what stopped it.
cFavoritesExchange::LoadedFavorites cFavoritesExchange::readArchiveFile(zopIO::cFile const& file,
                                                                        zopCore::cString const& archiveName,
                                                                        zopCore::cProgress* progress) const
{
    std::shared_ptr<zopIO::cInputStream> stream;
    try
    {
        stream = std::make_shared<zopIO::cFileInputStream>(file);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        throw cImportRefused(zopCore::cString::format(
                                 "The file \"%s\" cannot be opened, so nothing was imported.", archiveName),
                             keptWith(e.getMessage()));
    }
    std::shared_ptr<zopIO::cZipEntryCollection> archive;
    try
    {
        archive = std::make_shared<zopIO::cZipEntryCollection>(stream);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        throw cImportRefused(
            zopCore::cString::format("The file \"%s\" is damaged or is not a bookmark archive, "
                                     "so nothing was imported.",
                                     archiveName),
            keptWith(e.getMessage()));
    }
    return readImport(archive, progress, archiveName);
}

cFavoritesExchange::LoadedFavorites
cFavoritesExchange::readImport(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                               zopCore::cProgress* progress, zopCore::cString const& archiveName) const
{
    // An archive holds no more entries than it may: the reader refuses more.
    if (!archive || archive->getEntries().empty())
        return {};
    zopIO::cZipEntry const* entry = cFavoritesManager::findDocumentEntry(*archive);
    if (!entry)
        return {};
    sArchiveSide const side = importing(archiveName);
    int64_t const documentBytes = entry->getSize();
    checkDocumentSize(documentBytes, side);
    LoadedFavorites loaded;
    try
    {
        loaded = cFavoritesManager::loadJSONFavorites(
            std::shared_ptr<zopIO::cInputStream>(archive->openEntryStream(*entry)), progress,
            [documentBytes, &side](size_t count) { checkBookmarkCount(count, documentBytes, side); });
    }
    catch (cImportRefused const&)
    {
        throw;
    }
    catch (zopCore::cExceptionBase const& e)
    {
        // The entry's bytes or its text: the archive reader's words or the parser's.
        throw cImportRefused(zopCore::cString::format("%s is damaged, so nothing was imported.", side.mList),
                             keptWith(e.getMessage()));
    }
    if (!loaded.mTree)
        return {};
    checkArchiveBounds(loaded, *archive, archiveName);
    loaded.mArchive = archive;
    return loaded;
}

// The imported folders go below the target: they stay within the deepest
// level folders may have, or nothing is imported.
void cFavoritesExchange::checkTargetDepth(zopIO::cPath const& targetPath, LoadedFavorites const& loaded,
                                          zopCore::cString const& archiveName)
{
    int const level = cFavoritesFolderTree::levelOf(targetPath);
    int const levels = cFavoritesFolderTree::levelsBelow(loaded.mTree->getRoot());
    if (level + levels <= cFavoritesFolderTree::kMaximumFolderDepth)
        return;
    zopCore::cString const target = cFavoritesFolderTree::directoryName(targetPath);
    zopCore::cString const there =
        target.isEmpty() ? zopCore::cString() : zopCore::cString::format(" in \"%s\"", target);
    throw cImportRefused(zopCore::cString::format(
                             L"%s holds folders %d levels deep:%s they would reach level %d, deeper than the "
                             L"%d levels folders may nest. Nothing was imported.",
                             importing(archiveName).mSubject, levels, there, level + levels,
                             cFavoritesFolderTree::kMaximumFolderDepth),
                         zopCore::cString(kKeptText));
}

int cFavoritesExchange::importLoaded(zopIO::cPath const& targetPath, LoadedFavorites const& loaded,
                                     DuplicateQuestion const& question, zopCore::cString const& archiveName)
{
    NodePtr target = mFolders.getTree()->findDirectory(targetPath);
    if (!loaded.mTree || !target)
        return 0;
    checkTargetDepth(targetPath, loaded, archiveName);
    std::shared_ptr<zopIO::cZipEntryCollection> const& archive = loaded.mArchive;
    NodePtr source = loaded.mTree->getRoot();
    // The identifiers are gathered anew for each import and kept through it.
    mImportIdentifiers.reset();
    std::shared_ptr<void> const forget(nullptr, [this](void*) { mImportIdentifiers.reset(); });
    ImportResult dryRun = importDirectory(archive, targetPath, target, source, {}, {}, true);
    std::vector<StatePtr> keepBoth;
    std::vector<StatePtr> replace;
    if (!dryRun.mDuplicates.empty() &&
        !askToImportDuplicates(dryRun.mDuplicates, question, keepBoth, replace))
        return 0;
    return applyImport(archive, targetPath, target, source, keepBoth, replace);
}

// The import is one change: it is saved once at its end, and when it fails on
// the way or cannot be saved it is undone, so that the store in memory and on
// disk is as it was before.
int cFavoritesExchange::applyImport(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                    zopIO::cPath const& targetPath, NodePtr const& target,
                                    NodePtr const& source, std::vector<StatePtr> const& keepBoth,
                                    std::vector<StatePtr> const& replace)
{
    cChangeBatch batch(mStore, false);
    mThumbnails.holdRemovals();
    cFavoritesImportMerge merge(mFolders, mThumbnails, archive, targetPath, target, source, keepBoth, replace,
                                false, importIdentifiers());
    try
    {
        merge.run();
    }
    catch (...)
    {
        abandonImport(merge);
        throw;
    }
    return saveImport(merge);
}

// As save() would, but a failure undoes the import.
int cFavoritesExchange::saveImport(cFavoritesImportMerge& merge)
{
    try
    {
        if (saving() && !mStore.writeStoreFile())
            throw zopCore::cExceptionBase(
                zopCore::cString("The bookmarks could not be saved, so the archive was not imported. Your "
                                 "bookmarks are as they were."));
    }
    catch (...)
    {
        abandonImport(merge);
        throw;
    }
    mThumbnails.removeHeld();
    return merge.result().mCount;
}

void cFavoritesExchange::abandonImport(cFavoritesImportMerge& merge)
{
    // The thumbnails of what the import added go now; those it replaced stay.
    mThumbnails.keepHeld();
    merge.undo();
    // A save that failed after the backup was written would leave the import
    // there; the store as it was goes back, if the disk takes it.
    if (saving())
        mStore.writeStoreFile();
}

int cFavoritesExchange::importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                                DuplicateQuestion const& question)
{
    zopCore::cString const name = archive.getPath().getPath().getLastComponent();
    return importLoaded(targetPath, readArchiveFile(archive, name, nullptr), question, name);
}

namespace
{

// How long one turn of the main loop merges for, and the pause before the
// next turn, in which the windows draw and take input.
constexpr auto kMergeSlice = std::chrono::milliseconds(25);
constexpr unsigned kMergePauseMilliseconds = 5;
constexpr char kNotSavedText[] = "The bookmarks could not be saved, so \"%s\" was not imported.";
constexpr char kNotMergedText[] = "The bookmarks of \"%s\" could not be added, so nothing was imported.";
constexpr char kNotReadText[] = "The file \"%s\" could not be read, so nothing was imported.";
constexpr char kNoBookmarksText[] = "The file \"%s\" holds no bookmarks, so nothing was imported.";
constexpr char kSavingText[] = "Saving the bookmarks…";
constexpr char kTakingBackText[] = "Taking back the import…";

} // namespace

// An archive read on a worker and merged on the main loop, a slice a turn.
struct cFavoritesExchange::sSteppedImport
{
    zopIO::cPath mTargetPath;
    zopCore::cString mArchiveName;
    DuplicateQuestion mQuestion;
    std::shared_ptr<zopUI::cWindow> mWindow;
    std::function<void(bool, int)> mDone;
    std::shared_ptr<zopUtilities::cConcreteProgress> mProgress;
    std::shared_ptr<zopUI::cOKCancelModalFrame> mDialog;
    LoadedFavorites mLoaded;
    std::unordered_set<std::string> mIdentifiers;
    std::unique_ptr<cFavoritesImportMerge> mMerge;
    bool mRestoreFile = false; // the store was written with the import: the undo writes it again
    // What stopped the import, told once it is taken back or its reading ended.
    zopCore::cString mProblem;
    zopCore::cString mProblemDetail;
};

void cFavoritesExchange::importFavoritesInBackground(zopIO::cPath const& targetPath,
                                                     zopIO::cFile const& archive,
                                                     DuplicateQuestion const& question,
                                                     std::shared_ptr<zopUI::cWindow> const& window,
                                                     std::function<void(int)> const& done)
{
    importInBackground(targetPath, archive, question, window,
                       [done](bool, int count)
                       {
                           if (done)
                               done(count);
                       });
}

void cFavoritesExchange::importInBackground(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                            DuplicateQuestion const& question,
                                            std::shared_ptr<zopUI::cWindow> const& window,
                                            std::function<void(bool, int)> const& done,
                                            zopCore::cString const& archiveName)
{
    auto const run = std::make_shared<sSteppedImport>();
    run->mTargetPath = targetPath;
    run->mArchiveName = archiveName.isEmpty() ? archive.getPath().getPath().getLastComponent() : archiveName;
    run->mQuestion = question;
    run->mWindow = window;
    run->mDone = done;
    run->mProgress = std::make_shared<zopUtilities::cConcreteProgress>();
    run->mProgress->setCancellable(true);
    showProgress(*run);
    std::weak_ptr<void const> const alive = mLifetime();
    zopUtilities::cThreadedProgressAction::runInBackground(
        [this, alive, archive, run](std::shared_ptr<zopCore::cProgress> const&)
        {
            auto const owner = alive.lock();
            try
            {
                if (owner)
                    run->mLoaded = readArchiveFile(archive, run->mArchiveName, run->mProgress.get());
            }
            catch (cImportRefused const& refusal)
            {
                run->mProblem = refusal.getMessage();
                run->mProblemDetail = refusal.getDetail();
            }
            return zopUtilities::cThreadedProgressAction::BackgroundResult{1, nullptr, {}};
        },
        [this, alive, run](zopUtilities::cThreadedProgressAction::BackgroundResult const& result)
        {
            auto const owner = alive.lock();
            if (!owner || run->mProgress->isCancelled())
                return finishStepped(*run, false, 0);
            if (result.mStatus != 1)
            {
                run->mProblem = zopCore::cString::format(kNotReadText, run->mArchiveName);
                run->mProblemDetail = keptWith(result.mMessage);
            }
            if (!run->mProblem.isEmpty())
                return finishNotImported(*run);
            startMerge(run);
        });
}

void cFavoritesExchange::showProgress(sSteppedImport& run) const
{
    run.mDialog = mDialogs ? mDialogs->makeImportProgressDialog(run.mArchiveName, run.mProgress,
                                                                mParentWindow(run.mWindow))
                           : nullptr;
    if (run.mDialog)
    {
        run.mDialog->initialize();
        run.mDialog->show({});
    }
}

namespace
{

// What a large import held takes a while to let go of: a part a turn, the
// last first.
void releaseInTurns(std::vector<std::shared_ptr<void>> parts)
{
    if (parts.empty())
        return;
    zopUtilities::cFutureAction::schedule(kMergePauseMilliseconds,
                                          [parts = std::move(parts)]() mutable
                                          {
                                              parts.pop_back();
                                              releaseInTurns(std::move(parts));
                                          });
}

} // namespace

// The window closes (its Cancel leaves it up while the import stops and takes
// itself back) and the caller hears the outcome.
void cFavoritesExchange::finishStepped(sSteppedImport& run, bool ok, int count)
{
    if (run.mDialog)
        run.mDialog->exitSuccess();
    run.mDialog.reset();
    if (run.mDone)
        run.mDone(ok, count);
    // The merge names the identifiers: it goes first.
    releaseInTurns({std::make_shared<std::unordered_set<std::string>>(std::move(run.mIdentifiers)),
                    std::make_shared<LoadedFavorites>(std::move(run.mLoaded)),
                    std::shared_ptr<cFavoritesImportMerge>(std::move(run.mMerge))});
}

// The duplicates are asked about with the window closed, then the merge steps
// on the main loop in a change batch of its own.
void cFavoritesExchange::startMerge(std::shared_ptr<sSteppedImport> const& run)
{
    NodePtr const target = mFolders.getTree()->findDirectory(run->mTargetPath);
    if (!run->mLoaded.mTree)
    {
        finishStepped(*run, true, 0);
        return reportError(zopCore::cString::format(kNoBookmarksText, run->mArchiveName),
                           zopCore::cString(kKeptText));
    }
    if (!target)
        return finishStepped(*run, true, 0);
    try
    {
        checkTargetDepth(run->mTargetPath, run->mLoaded, run->mArchiveName);
    }
    catch (cImportRefused const& refusal)
    {
        run->mProblem = refusal.getMessage();
        run->mProblemDetail = refusal.getDetail();
        return finishNotImported(*run);
    }
    NodePtr const source = run->mLoaded.mTree->getRoot();
    run->mIdentifiers = storedIdentifiers();
    cFavoritesImportMerge dryRun(mFolders, mThumbnails, run->mLoaded.mArchive, run->mTargetPath, target,
                                 source, {}, {}, true, run->mIdentifiers);
    dryRun.run();
    std::vector<StatePtr> keepBoth;
    std::vector<StatePtr> replace;
    if (!dryRun.result().mDuplicates.empty())
    {
        if (run->mDialog)
            run->mDialog->exitSuccess();
        run->mDialog.reset();
        if (!askToImportDuplicates(dryRun.result().mDuplicates, run->mQuestion, keepBoth, replace))
            return finishStepped(*run, true, 0);
        showProgress(*run);
    }
    mStore.beginChanges();
    mThumbnails.holdRemovals();
    run->mMerge = std::make_unique<cFavoritesImportMerge>(mFolders, mThumbnails, run->mLoaded.mArchive,
                                                          run->mTargetPath, target, source, keepBoth, replace,
                                                          false, run->mIdentifiers);
    run->mProgress->setProgress(0);
    mergeStep(run);
}

// One slice of the merge; the last one saves. Cancelled or failed, the merge
// is taken back.
void cFavoritesExchange::mergeStep(std::shared_ptr<sSteppedImport> const& run)
{
    if (run->mProgress->isCancelled())
        return takeBack(run);
    bool finished = false;
    try
    {
        finished = run->mMerge->step(kMergeSlice);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        run->mProblem = zopCore::cString::format(kNotMergedText, run->mArchiveName);
        run->mProblemDetail = keptWith(e.getMessage());
        return takeBack(run);
    }
    catch (...)
    {
        abandonImport(*run->mMerge);
        mStore.endChanges(false);
        finishStepped(*run, false, 0);
        throw;
    }
    run->mProgress->setProgress(run->mMerge->fraction());
    if (!finished)
    {
        zopUtilities::cFutureAction::schedule(kMergePauseMilliseconds,
                                              later([this, run] { mergeStep(run); }));
        return;
    }
    saveStepped(run);
}

// The window says so while the store is written on a worker, which cannot be
// cancelled; changes made meanwhile are saved after it. A failed write takes
// the import back.
void cFavoritesExchange::saveStepped(std::shared_ptr<sSteppedImport> const& run)
{
    run->mProgress->setCancellable(false);
    mStore.endChanges(false);
    if (!saving())
        return finishSaved(*run);
    run->mProgress->setMessage(zopCore::cString(kSavingText));
    mStore.writeStoreFileInBackground(
        [this, alive = mLifetime(), run](bool written)
        {
            auto const owner = alive.lock();
            if (!owner)
                return;
            if (written)
                return finishSaved(*run);
            run->mProblem = zopCore::cString::format(kNotSavedText, run->mArchiveName);
            run->mProblemDetail = zopCore::cString(kKeptText);
            run->mRestoreFile = true;
            mStore.beginChanges();
            takeBack(run);
        });
}

void cFavoritesExchange::finishSaved(sSteppedImport& run)
{
    mThumbnails.removeHeld();
    finishStepped(run, true, run.mMerge->result().mCount);
}

// The import is taken back a slice a turn under the window, within the
// import's change batch; the store is written again when the import was.
void cFavoritesExchange::takeBack(std::shared_ptr<sSteppedImport> const& run)
{
    // The thumbnails of what the import added go now; those it replaced stay.
    mThumbnails.keepHeld();
    run->mProgress->setCancellable(false);
    run->mProgress->setMessage(zopCore::cString(kTakingBackText));
    undoStep(run);
}

void cFavoritesExchange::undoStep(std::shared_ptr<sSteppedImport> const& run)
{
    if (!run->mMerge->undoStep(kMergeSlice))
    {
        run->mProgress->setProgress(run->mMerge->undoFraction());
        zopUtilities::cFutureAction::schedule(kMergePauseMilliseconds, later([this, run] { undoStep(run); }));
        return;
    }
    run->mProgress->setProgress(0);
    mStore.endChanges(false);
    if (!run->mRestoreFile || !saving())
        return finishNotImported(*run);
    // A save that failed after the backup was written would leave the import
    // there; the store as it was goes back, if the disk takes it.
    mStore.writeStoreFileInBackground([finish = later([this, run] { finishNotImported(*run); })](bool)
                                      { finish(); });
}

// The import ends having brought nothing in, and tells why.
void cFavoritesExchange::finishNotImported(sSteppedImport& run)
{
    finishStepped(run, false, 0);
    if (!run.mProblem.isEmpty())
        reportError(run.mProblem, run.mProblemDetail);
}

std::unordered_set<std::string> cFavoritesExchange::storedIdentifiers() const
{
    return cFavoritesImportMerge::identifiersOf(mFolders.getFavorites());
}

// The identifiers (and the identifiers they were imported under) of the
// stored bookmarks, gathered once for the import under way.
std::unordered_set<std::string>& cFavoritesExchange::importIdentifiers()
{
    if (!mImportIdentifiers)
        mImportIdentifiers = storedIdentifiers();
    return *mImportIdentifiers;
}

// --- merging an imported folder ---

cFavoritesExchange::ImportResult
cFavoritesExchange::importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                    zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                    NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                    std::vector<StatePtr> const& replace, bool collectOnly)
{
    cFavoritesImportMerge merge(mFolders, mThumbnails, archive, targetPath, targetNode, sourceNode, keepBoth,
                                replace, collectOnly, importIdentifiers());
    merge.run();
    return merge.result();
}

} // namespace Quoravex
