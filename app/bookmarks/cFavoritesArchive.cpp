// Bookmark archives (".qbm"): ZIP files holding the bookmarks document and the
// bookmarks' thumbnail images, written from a selection and merged into a folder.
#include "app/bookmarks/cChangeBatch.h"
#include "app/bookmarks/cFavoritesManager.h"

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

#include <set>

namespace Quoravex
{

namespace
{

// Removal question texts: (message, title) per case, and the words of case 839.
constexpr int kRemoveOneBookmark = 833;
constexpr int kRemoveBookmarkTitle = 834;
constexpr int kRemoveBookmarks = 835;
constexpr int kRemoveOneFolder = 836;
constexpr int kRemoveFolderTitle = 837;
constexpr int kRemoveFolders = 838;
// Used when a selection mixes both kinds; that question takes its title from kRemoveFolderTitle.
constexpr int kRemoveMixed = 839;
constexpr int kFolderWord = 859;
constexpr int kFoldersWord = 860;
constexpr int kBookmarkWord = 861;
constexpr int kBookmarksWord = 862;
// The duplicate question: its title, buttons (845 copy, 302 cancel, 847 replace)
// and check box.
constexpr int kDuplicateQuestion = 848;
constexpr int kDuplicateOptionSet = 15;
constexpr int kCriticalMessage = 3;
// Has its own text because exactly one following duplicate needs no number; two or more use
// kMoreDuplicates with the amount filled in.
constexpr int kOneMoreDuplicate = 709;
constexpr int kMoreDuplicates = 710;

zopCore::cString text(int number)
{
    return zopCore::cNativeLocalization::getString(number);
}

zopCore::cString decimal(size_t n)
{
    return zopCore::cString(std::to_string(n));
}

} // namespace

// Writes the picked items as a document of their own, through a temporary tree whose root holds
// the picked bookmarks and folders. mFavorites is the flat list beside it: picking bookmark A and
// folder F with B and C inside gives a root with A and F, and the list A, B, C. A bookmark picked
// together with its folder is listed twice, so users of the list must allow for repeats. A failed
// write is reported in mOk, not thrown.
cFavoritesManager::ExportedItems
cFavoritesManager::outputItems(Items const& items, std::shared_ptr<zopIO::cEncodedOutputStream> const& output,
                               AttributeFilter const& filter) const
{
    ExportedItems exported;
    auto root = std::make_shared<Tree::Node>();
    for (boost::any const& item : items)
    {
        // The pointer form of any_cast gives null on another type instead of throwing. It matches
        // the exact type, so an item that holds neither a StatePtr nor a cPath is passed over.
        if (auto const* state = boost::any_cast<StatePtr>(&item))
        {
            root->mObjects.push_back(*state);
            exported.mFavorites.push_back(*state);
        }
        else if (auto const* path = boost::any_cast<zopIO::cPath>(&item))
        {
            // A path without a folder in the tree is skipped, and the rest of the selection still
            // goes out.
            NodePtr node = mTree->findDirectory(*path);
            if (!node)
                continue;
            // The node itself is shared with the live tree, not copied, so changing it through the
            // temporary tree would change the user's bookmarks.
            root->mDirectories.push_back(node);
            exported.mFolders.push_back(node);
            auto below = favoritesInDirectory(*path, true);
            exported.mFavorites.insert(exported.mFavorites.end(), below.begin(), below.end());
        }
    }
    auto tree = std::make_shared<Tree>();
    tree->setRoot(root);
    exported.mOk = outputFavorites(exported.mFavorites, tree, output, filter);
    return exported;
}

// Puts the document in memory first, then gathers the images, and opens the target last. A
// document that cannot be written therefore throws before the target is touched. An empty
// selection returns without making a file.
void cFavoritesManager::exportFavoritesToZip(zopIO::cFile const& target, Items const& items) const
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
        std::make_shared<zopIO::cZipEntryBufferOutput>(zopCore::cString(kStoreFileName), buffer->getBuffer(),
                                                       false)};
    // Paths of the images already added. They are needed because a bookmark chosen both directly
    // and through its folder appears twice in mFavorites.
    std::set<std::string> names;
    for (StatePtr const& state : exported.mFavorites)
    {
        // The tests below run in this order so that a path enters the set only when its file
        // exists.
        zopIO::cFile image = getThumbnailFile(state);
        // A bookmark without an image file goes out without one; one listed twice once.
        if (image.getPath().isEmpty() || !image.exists() || !names.insert(image.getPath().text()).second)
            continue;
        entries.push_back(std::make_shared<zopIO::cZipEntryFileOutput>(image, true));
    }
    auto output = std::make_shared<zopIO::cAtomicFileOutputStream>(target);
    zopIO::cZipWriter(output).write(entries);
    // Reached only after all entries are written; an exception from write leaves the function
    // before this call.
    output->close();
}

// Sorts the duplicates into the two lists by the answers given. For duplicates A, B and C,
// "replace" for A and then "keep both" with the box ticked for B gives replace = {A} and keepBoth
// = {B, C}. An answer that is none of the three import answers puts the bookmark in neither list.
// The lists are only appended to, so the caller passes them empty. False means the user cancelled.
bool cFavoritesManager::askToImportDuplicates(std::vector<StatePtr> const& duplicates,
                                              DuplicateQuestion const& question,
                                              std::vector<StatePtr>& keepBoth, std::vector<StatePtr>& replace)
{
    for (size_t i = 0; i < duplicates.size(); ++i)
    {
        // The second argument is how many duplicates come after this one: 2, 1, 0 for a list of
        // three. Without a question function, a default-made reply decides.
        DuplicateReply reply =
            question ? question(duplicates[i], duplicates.size() - i - 1) : DuplicateReply{};
        if (reply.mAnswer == kImportCancel)
        {
            // Cancelling also drops the answers already given, so no half-answered import can
            // follow.
            keepBoth.clear();
            replace.clear();
            return false;
        }
        std::vector<StatePtr>* list = reply.mAnswer == kImportKeepBoth  ? &keepBoth
                                      : reply.mAnswer == kImportReplace ? &replace
                                                                        : nullptr;
        if (list && reply.mApplyToRest)
        {
            // Starts at i, not i + 1: the duplicate just asked about belongs to the rest as well.
            list->insert(list->end(), duplicates.begin() + static_cast<long>(i), duplicates.end());
            return true;
        }
        if (list)
            list->push_back(duplicates[i]);
    }
    return true;
}

// The returned function holds the window by shared pointer, so the window object lives at least as
// long as the question does.
cFavoritesManager::DuplicateQuestion
cFavoritesManager::askDuplicatesQuestion(std::shared_ptr<zopUI::cWindow> const& window)
{
    return [window](StatePtr const& duplicate, size_t following)
    {
        zopUI::cOptionPaneOptions options(
            questionWindowOr(window), zopCore::cString(),
            localizedStringReplace(kDuplicateQuestion, "<NAME>", duplicate->getName()), kDuplicateOptionSet,
            kCriticalMessage);
        // For the last duplicate following is 0 and no check box text is set, as there is no rest
        // to apply the answer to.
        if (following == 1)
            options.setCheckBoxMessage(zopCore::cNativeLocalization::getString(kOneMoreDuplicate));
        else if (following > 1)
            options.setCheckBoxMessage(
                localizedStringReplace(kMoreDuplicates, "<AMOUNT>", decimal(following)));
        zopUI::UserOption const answer = zopUI::cOptionPane::showOptionPane(options);
        return DuplicateReply{answer, options.checked()};
    };
}

// Imports in two passes over the same folders: a dry run gathers the duplicates, the user is asked
// about them, and the second pass imports with the answers. The result is the second pass's count.
// It is 0 when the archive is missing or empty, holds no bookmarks document or one that does not
// load, when the target folder does not exist, or when the user cancels.
int cFavoritesManager::importFavorites(zopIO::cPath const& targetPath,
                                       std::shared_ptr<zopIO::cZipEntryCollection> const& archive,
                                       DuplicateQuestion const& question)
{
    if (!archive || archive->getEntries().empty())
        return 0;
    zopIO::cZipEntry const* entry = findDocumentEntry(*archive);
    if (!entry)
        return 0;
    LoadedFavorites loaded =
        loadJSONFavorites(std::shared_ptr<zopIO::cInputStream>(archive->openEntryStream(*entry)));
    NodePtr target = mTree->findDirectory(targetPath);
    if (!loaded.mTree || !target)
        return 0;
    NodePtr source = loaded.mTree->getRoot();
    // The answer lists are empty here because nothing has been asked yet; only mDuplicates of this
    // result is used.
    ImportResult dryRun = importDirectory(archive, targetPath, target, source, {}, {}, true);
    // Opened before the question, so the batch spans the dialog too, and the return after a cancel
    // closes it like the normal one.
    cChangeBatch batch(*this, true);
    std::vector<StatePtr> keepBoth;
    std::vector<StatePtr> replace;
    // Without duplicates no question appears, and the second pass runs with both lists empty.
    if (!dryRun.mDuplicates.empty() &&
        !askToImportDuplicates(dryRun.mDuplicates, question, keepBoth, replace))
        return 0;
    return importDirectory(archive, targetPath, target, source, keepBoth, replace, false).mCount;
}

// Catches nothing, so an exception from opening or reading the file reaches the caller.
int cFavoritesManager::importFavoritesFromFile(zopIO::cPath const& targetPath, zopIO::cFile const& archive,
                                               DuplicateQuestion const& question)
{
    return importFavorites(
        targetPath,
        std::make_shared<zopIO::cZipEntryCollection>(std::make_shared<zopIO::cFileInputStream>(archive)),
        question);
}

// Picks the wording from the number of items of each kind. A folder counts as one, whatever it
// holds. The last bookmark and folder seen are remembered, but their names are used only when that
// kind's count is 1, where the last is also the sole one.
std::pair<zopCore::cString, zopCore::cString> cFavoritesManager::getRemovalQuestion(Items const& items)
{
    size_t bookmarks = 0;
    size_t folders = 0;
    StatePtr bookmark;
    zopIO::cPath folder;
    for (boost::any const& item : items)
    {
        if (auto const* state = boost::any_cast<StatePtr>(&item))
        {
            ++bookmarks;
            bookmark = *state;
        }
        else if (auto const* path = boost::any_cast<zopIO::cPath>(&item))
        {
            ++folders;
            folder = *path;
        }
    }
    if (bookmarks == 1 && folders == 0)
        return {localizedStringReplace(kRemoveOneBookmark, zopCore::cString("<NAME>"), bookmark->getName()),
                text(kRemoveBookmarkTitle)};
    if (folders == 1 && bookmarks == 0)
        return {localizedStringReplace(kRemoveOneFolder, zopCore::cString("<NAME>"), directoryName(folder)),
                text(kRemoveFolderTitle)};
    // The two words are chosen separately: 2 folders and 1 bookmark give the plural folder word
    // beside the singular bookmark word.
    if (bookmarks > 0 && folders > 0)
        return {text(kRemoveMixed)
                    .replace(zopCore::cString("<DIR_COUNT>"), decimal(folders))
                    .replace(zopCore::cString("<BOOKMARK_COUNT>"), decimal(bookmarks))
                    .replace(zopCore::cString("<FOLDER>"), text(folders == 1 ? kFolderWord : kFoldersWord))
                    .replace(zopCore::cString("<BOOKMARK>"),
                             text(bookmarks == 1 ? kBookmarkWord : kBookmarksWord)),
                text(kRemoveFolderTitle)};
    if (bookmarks >= 2)
        return {localizedStringReplace(kRemoveBookmarks, zopCore::cString("<COUNT>"), decimal(bookmarks)),
                text(kRemoveBookmarkTitle)};
    // Left for two or more folders; a selection without any bookmark or folder also ends here,
    // with a count of 0.
    return {localizedStringReplace(kRemoveFolders, zopCore::cString("<COUNT>"), decimal(folders)),
            text(kRemoveFolderTitle)};
}

} // namespace Quoravex
