// Bookmark archives (".qbm"): ZIP files holding the bookmarks document and the
// bookmarks' thumbnail images, written from a selection and merged into a folder.
#include "app/bookmarks/cFavoritesExchange.h"
#include "app/bookmarks/cChangeBatch.h"
#include "app/bookmarks/cFavoritesFolderTree.h"

#include "app/datasets/LocalizedText.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "crypto/cZipEntryCollection.h"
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
#include "utilities/cThreadedProgressAction.h"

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

std::unordered_set<cState const*> pointers(std::vector<cFavoritesExchange::StatePtr> const& states)
{
    std::unordered_set<cState const*> set;
    for (auto const& state : states)
        set.insert(state.get());
    return set;
}

zopCore::cString decimal(size_t n)
{
    return zopCore::cString(std::to_string(n));
}

} // namespace

cFavoritesExchange::cFavoritesExchange(cFavoritesManager& manager) : mManager(manager) {}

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
            NodePtr node = mManager.getTree()->findDirectory(*path);
            if (!node)
                continue;
            root->mDirectories.push_back(node);
            exported.mFolders.push_back(node);
            auto below = mManager.favoritesInDirectory(*path, true);
            exported.mFavorites.insert(exported.mFavorites.end(), below.begin(), below.end());
        }
    }
    auto tree = std::make_shared<Tree>();
    tree->setRoot(root);
    exported.mOk = mManager.outputFavorites(exported.mFavorites, tree, output, filter);
    return exported;
}

void cFavoritesExchange::exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const
{
    if (items.empty())
        return;
    auto buffer = std::make_shared<zopIO::cBufferOutputStream>();
    ExportedItems exported =
        outputItems(items, std::make_shared<zopIO::cEncodedOutputStreamPassthrough>(buffer),
                    [](zopCore::cString const&, zopCore::cString const&) { return false; });
    if (!exported.mOk)
        throw zopCore::cExceptionBase(zopCore::cString("The bookmarks document could not be written"));
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries{
        std::make_shared<zopIO::cZipEntryBufferOutput>(zopCore::cString(cFavoritesManager::kStoreFileName),
                                                       buffer->getBuffer(), false)};
    std::set<std::string> names;
    for (StatePtr const& state : exported.mFavorites)
    {
        zopIO::cFile image = mManager.getThumbnailFile(state);
        // A bookmark without an image file goes out without one; one listed twice once.
        if (image.getPath().isEmpty() || !image.exists() || !names.insert(image.getPath().text()).second)
            continue;
        entries.push_back(std::make_shared<zopIO::cZipEntryFileOutput>(image, true));
    }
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
cFavoritesExchange::askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window)
{
    return [window](StatePtr const& duplicate, size_t following)
    {
        zopUI::cOptionPaneOptions options(
            cFavoritesManager::questionWindowOr(window), zopCore::cString(),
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

namespace
{

// What one archive may bring in. Pictures are already compressed, so an
// archive's pictures inflate to about the bytes they are stored in; past a free
// allowance, pictures that inflate much further are an archive made to fill the
// disk.
constexpr size_t kMaximumImportedBookmarks = 200000;
constexpr int kMaximumImportedNameLength = 1000;
constexpr int64_t kFreeThumbnailBytes = int64_t(64) << 20;
constexpr int64_t kMaximumThumbnailExpansion = 10;

void checkNameLength(zopCore::cString const& name)
{
    if (name.length() > kMaximumImportedNameLength)
        throw zopCore::cExceptionBase(
            zopCore::cString::format(L"The bookmark archive holds a name of %d characters, longer than the "
                                     L"%d a name may have. Nothing "
                                     L"was imported.",
                                     name.length(), kMaximumImportedNameLength));
}

void checkFolderNames(cFavoritesManager::NodePtr const& node)
{
    checkNameLength(node->mName);
    for (auto const& child : node->mDirectories)
        checkFolderNames(child);
}

} // namespace

// Refuses an archive past the bounds before anything of it is written.
void cFavoritesExchange::checkArchiveBounds(LoadedFavorites const& loaded,
                                            zopIO::cZipEntryCollection const& archive)
{
    if (loaded.mFavorites.size() > kMaximumImportedBookmarks)
        throw zopCore::cExceptionBase(
            zopCore::cString::format(L"The bookmark archive holds %d bookmarks, more than the %d one archive "
                                     L"may hold. Nothing was imported.",
                                     int(loaded.mFavorites.size()), int(kMaximumImportedBookmarks)));
    int64_t inflated = 0;
    int64_t stored = 0;
    for (StatePtr const& state : loaded.mFavorites)
    {
        checkNameLength(state->getName());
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
        checkFolderNames(loaded.mTree->getRoot());
    if (inflated > kFreeThumbnailBytes && inflated > kMaximumThumbnailExpansion * stored)
        throw zopCore::cExceptionBase(
            zopCore::cString::format(L"The pictures of the bookmark archive would take %d MiB, far more than "
                                     L"the archive holds. Nothing "
                                     L"was imported.",
                                     int(inflated >> 20)));
}

int cFavoritesExchange::importFavorites(zopIO::cPath const& targetPath,
                                        std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                        DuplicateQuestion const& question)
{
    return importLoaded(targetPath, readImport(archive, nullptr), question);
}

cFavoritesExchange::LoadedFavorites
cFavoritesExchange::readImport(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                               zopCore::cProgress* progress) const
{
    if (!archive || archive->getEntries().empty())
        return {};
    zopIO::cZipEntry const* entry = cFavoritesManager::findDocumentEntry(*archive);
    if (!entry)
        return {};
    LoadedFavorites loaded = mManager.loadJSONFavorites(
        std::shared_ptr<zopIO::cInputStream>(archive->openEntryStream(*entry)), progress);
    if (!loaded.mTree)
        return {};
    checkArchiveBounds(loaded, *archive);
    loaded.mArchive = archive;
    return loaded;
}

int cFavoritesExchange::importLoaded(zopIO::cPath const& targetPath, LoadedFavorites const& loaded,
                                     DuplicateQuestion const& question)
{
    NodePtr target = mManager.getTree()->findDirectory(targetPath);
    if (!loaded.mTree || !target)
        return 0;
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
    cChangeBatch batch(mManager, false);
    Snapshot const before = snapshot();
    mManager.mThumbnailStore.holdRemovals();
    int count = 0;
    try
    {
        count = importDirectory(archive, targetPath, target, source, keepBoth, replace, false).mCount;
        // As save() would, but a failure undoes the import.
        bool const saving = !mManager.getPendingFavorite() && !mManager.getDataFolder().empty();
        if (saving && !mManager.mStoreFiles.writeStoreFile())
            throw zopCore::cExceptionBase(
                zopCore::cString("The bookmarks could not be saved, so the archive was not imported. Your "
                                 "bookmarks are as they were."));
    }
    catch (...)
    {
        undoImport(before);
        throw;
    }
    mManager.mThumbnailStore.removeHeld();
    return count;
}

cFavoritesExchange::Snapshot cFavoritesExchange::snapshot() const
{
    Snapshot folders;
    std::vector<NodePtr> open{mManager.getTree()->getRoot()};
    while (!open.empty())
    {
        NodePtr const node = open.back();
        open.pop_back();
        folders[node.get()] = node->mObjects;
        open.insert(open.end(), node->mDirectories.begin(), node->mDirectories.end());
    }
    return folders;
}

void cFavoritesExchange::undoImport(Snapshot const& before)
{
    // The thumbnails of what the import added go now; those it replaced stay.
    mManager.mThumbnailStore.keepHeld();
    std::unordered_set<cState const*> stored;
    for (auto const& [node, objects] : before)
        for (StatePtr const& state : objects)
            stored.insert(state.get());
    std::vector<std::pair<NodePtr, zopIO::cPath>> folders;
    std::vector<std::pair<NodePtr, zopIO::cPath>> open{{mManager.getTree()->getRoot(), zopIO::cPath("/")}};
    while (!open.empty())
    {
        auto const [node, path] = open.back();
        open.pop_back();
        if (!before.count(node.get()))
            continue;
        folders.emplace_back(node, path);
        for (NodePtr const& child : node->mDirectories)
            open.emplace_back(child, Tree::childPath(path, child));
    }
    for (auto const& [node, path] : folders)
    {
        std::vector<StatePtr> const objects = node->mObjects;
        for (StatePtr const& state : objects)
            if (!stored.count(state.get()))
                mManager.removeFavorite(state, path);
        std::vector<NodePtr> const children = node->mDirectories;
        for (NodePtr const& child : children)
            if (!before.count(child.get()))
                mManager.removeDirectory(path, child->mName);
    }
    for (auto const& [node, path] : folders)
    {
        std::vector<StatePtr> const& objects = before.at(node.get());
        for (size_t i = 0; i < objects.size(); ++i)
            if (!mManager.mFolderTree->holds(objects[i]))
                mManager.addFavorite(objects[i], path, static_cast<long>(i));
    }
    // A save that failed after the backup was written would leave the import
    // there; the store as it was goes back, if the disk takes it.
    if (!mManager.getPendingFavorite() && !mManager.getDataFolder().empty())
        mManager.mStoreFiles.writeStoreFile();
}

int cFavoritesExchange::importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                                DuplicateQuestion const& question)
{
    return importFavorites(
        targetPath,
        std::make_shared<zopIO::cZipEntryCollection>(std::make_shared<zopIO::cFileInputStream>(archive)),
        question);
}

void cFavoritesExchange::importFavoritesInBackground(zopIO::cPath const& targetPath,
                                                     zopIO::cFile const& archive,
                                                     DuplicateQuestion const& question,
                                                     std::shared_ptr<zopUI::cWindow> const& window,
                                                     std::function<void(int)> const& done)
{
    auto const progress = std::make_shared<zopUtilities::cConcreteProgress>();
    progress->setCancellable(true);
    std::shared_ptr<zopUI::cOKCancelModalFrame> const dialog =
        mDialogs ? mDialogs->makeImportProgressDialog(archive.getPath().getPath().getLastComponent(),
                                                      progress, cFavoritesManager::questionWindowOr(window))
                 : nullptr;
    if (dialog)
    {
        dialog->initialize();
        dialog->show({});
    }
    auto const loaded = std::make_shared<LoadedFavorites>();
    std::weak_ptr<cFavoritesManager> const weak = mManager.weak_from_this();
    zopUtilities::cThreadedProgressAction::runInBackground(
        [weak, archive, progress, loaded](std::shared_ptr<zopCore::cProgress> const&)
        {
            auto const store = weak.lock();
            if (store)
                *loaded =
                    store->mExchange->readImport(std::make_shared<zopIO::cZipEntryCollection>(
                                                     std::make_shared<zopIO::cFileInputStream>(archive)),
                                                 progress.get());
            return zopUtilities::cThreadedProgressAction::BackgroundResult{1, nullptr, {}};
        },
        [weak, targetPath, question, dialog, progress, loaded,
         done](zopUtilities::cThreadedProgressAction::BackgroundResult const& result)
        {
            // The reading is over: closing the window cancels nothing now.
            bool const cancelled = progress->isCancelled();
            progress->setCancellable(false);
            if (!cancelled && dialog)
                dialog->exitSuccess();
            auto const store = weak.lock();
            int count = 0;
            if (store && result.mStatus != 1)
                store->reportError(result.mMessage);
            else if (store && !cancelled)
            {
                try
                {
                    count = store->mExchange->importLoaded(targetPath, *loaded, question);
                }
                catch (zopCore::cExceptionBase const& e)
                {
                    store->reportError(e.getMessage());
                }
            }
            if (done)
                done(count);
        });
}

// The identifiers (and the identifiers they were imported under) of the
// stored bookmarks, gathered once for the import under way.
std::unordered_set<std::string>& cFavoritesExchange::importIdentifiers()
{
    if (!mImportIdentifiers)
    {
        mImportIdentifiers.emplace();
        for (StatePtr const& state : mManager.getFavorites())
        {
            mImportIdentifiers->insert(state->getIdentifier().toStdString());
            mImportIdentifiers->insert(
                state->getExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey)).toStdString());
        }
    }
    return *mImportIdentifiers;
}

// --- merging an imported folder ---

cFavoritesExchange::ImportResult
cFavoritesExchange::importDirectory(std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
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
        if (held != mManager.getPendingFavorite())
            takenNames.insert(held->getName().toLowerCase().utf16());
    std::unordered_set<std::u16string> folderNames;
    for (NodePtr const& child : targetNode->mDirectories)
        if (child != mManager.getPendingDirectory())
            folderNames.insert(child->mName.utf16());
    auto const nameTaken = [&](zopCore::cString const& name)
    {
        // A name with a separator would name a path below the folder.
        if (name.indexOf(u'/') >= 0)
            return mManager.nameExists(name, targetPath, false);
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
        zopCore::cString entryName =
            cFavoritesManager::getThumbnailLocation(state).getPath().getLastComponent();
        if (duplicate && replaced)
            mManager.removeFavorite(mManager.findFavoriteInDirectory(state->getName(), targetPath, false),
                                    targetPath);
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
            !cFavoritesManager::isSafeIdentifier(state->getIdentifier()))
        {
            state->setExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey),
                                state->getIdentifier());
            state->regenerateIdentifier();
            state->setThumbnailURI(zopIO::cURI(state->getIdentifier() + zopCore::cString(".png")));
            state->setURI(zopIO::cURI());
        }
        identifiers.insert(state->getIdentifier().toStdString());
        identifiers.insert(
            state->getExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey)).toStdString());
        takenNames.insert(state->getName().toLowerCase().utf16());
        if (archive)
            mManager.mThumbnailStore.copyThumbnail(*archive, entryName, state);
        mManager.addFavorite(state, targetPath, -1);
        ++result.mCount;
    }
    for (NodePtr const& child : sourceNode->mDirectories)
    {
        zopIO::cPath childPath = Tree::childPath(targetPath, child);
        NodePtr target = mManager.getTree()->findDirectory(childPath);
        if (!target && collectOnly)
        {
            target = std::make_shared<Tree::Node>();
            target->mName = child->mName;
        }
        else if (!target)
        {
            mManager.addDirectory(targetPath, child->mName);
            target = mManager.getTree()->findDirectory(childPath);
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
