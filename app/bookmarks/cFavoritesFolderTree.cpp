/*
 * Keeps the bookmarks in two shapes at once, a flat list and a tree of folders, with a set of
 * pointers beside them that answers whether a bookmark is stored. Paths are resolved to tree nodes
 * first; adding a bookmark then ends in finishAdd and taking one out in removeFromDirectory, which
 * fire the events listeners follow. A pending item already sits in the tree while the user names
 * it, until commitPending or cancelPending ends that state. Many-item operations open a
 * cChangeHold around the single-item ones. Listing indexes count a folder's subfolders first and
 * its bookmarks after them, so positions among the bookmarks are shifted by the number of
 * subfolders.
 */
#include "app/bookmarks/cFavoritesFolderTree.h"

#include "app/base/cQuoravexError.h"
#include "app/datasets/LocalizedText.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoManager.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"

#include <algorithm>
#include <iterator>

namespace Quoravex
{

namespace
{

// Numbers of localized texts; the placeholders in them, such as <> or <NAME>, are filled in where
// each text is used.
constexpr int kUndoApplyTitle = 158;
constexpr int kRedoApplyTitle = 197;
constexpr int kDatasetMissingText = 707;
constexpr char kDatasetMissingDetail[] = "The bookmark \"%s\" is kept, and the view is as it was.";
constexpr int kEmptyFavoriteNameText = 856;
constexpr int kNameTakenText = 857;
constexpr int kEmptyDirectoryNameText = 858;

// The trailing slash is what marks a path as a folder's, so a bare name must pass through here
// before it is joined to a parent path.
zopCore::cString directoryText(zopCore::cString const& name)
{
    return name + zopCore::cString("/");
}

// The folder path that holds the folder at path.
zopIO::cPath parentDirectory(zopIO::cPath const& path)
{
    std::string text = path.text();
    // The closing slash goes first, so that the parent of "/a/b/" is taken from "/a/b" and comes
    // out as the folder "a", not as "b" again.
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    zopIO::cPath parent = zopIO::cPath(text).getParent();
    // The result ends in a slash unless it is empty, because folder paths are compared and joined
    // in that form: "/a/b/" gives "/a/".
    return parent.isDirectory() || parent.isEmpty() ? parent : zopIO::cPath(parent.text() + "/");
}

// A name of spaces alone counts as blank, so it is refused just like an empty one.
bool isBlank(zopCore::cString const& name)
{
    return name.removeWhitespace().isEmpty();
}

cFavoritesFolderTree::NameCheck nameTaken(zopCore::cString const& name)
{
    return {false, localizedStringReplace(kNameTakenText, zopCore::cString("<NAME>"), name)};
}

// Removal question texts: (message, title) per case, and the words of case 839.
constexpr int kRemoveOneBookmark = 833;
constexpr int kRemoveBookmarkTitle = 834;
constexpr int kRemoveBookmarks = 835;
constexpr int kRemoveOneFolder = 836;
constexpr int kRemoveFolderTitle = 837;
constexpr int kRemoveFolders = 838;
constexpr int kRemoveMixed = 839;
// Singular and plural words put into the mixed question, one pair for folders and one for
// bookmarks.
constexpr int kFolderWord = 859;
constexpr int kFoldersWord = 860;
constexpr int kBookmarkWord = 861;
constexpr int kBookmarksWord = 862;

zopCore::cString text(int number)
{
    return zopCore::cNativeLocalization::getString(number);
}

zopCore::cString decimal(size_t n)
{
    return zopCore::cString(std::to_string(n));
}

} // namespace

// --- finding ---

cFavoritesFolderTree::cFavoritesFolderTree(cFavoritesThumbnails& thumbnails)
    : mThumbnails(thumbnails), mTree(std::make_shared<Tree>())
{
}

// Nesting works by counting: removeItems raises the count to 1, a removeDirectory inside it to 2,
// and only the drop back to 0 fires. The event comes at the end even if no item turned out to
// change, so open a hold after the checks that may return early.
class cFavoritesFolderTree::cChangeHold
{
public:
    explicit cChangeHold(cFavoritesFolderTree& tree) : mTree(tree) { ++mTree.mHeldChanges; }
    ~cChangeHold()
    {
        // This runs in a destructor, which is noexcept by default, so a listener must not let an
        // exception out of the changed event.
        if (--mTree.mHeldChanges == 0)
            mTree.mChangedEvent.fire();
    }
    // A copy would lower the count a second time without having raised it, and the event would
    // fire in the middle of the operation.
    cChangeHold(cChangeHold const&) = delete;
    cChangeHold& operator=(cChangeHold const&) = delete;

private:
    cFavoritesFolderTree& mTree;
};

// While a hold is open the call leaves no trace; the hold fires on its own account when it ends.
void cFavoritesFolderTree::changed()
{
    if (mHeldChanges == 0)
        mChangedEvent.fire();
}

zopCore::cString cFavoritesFolderTree::directoryName(zopIO::cPath const& path)
{
    std::string text = path.text();
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    // For "/a/b" the last slash is at 2, so the text from 3, "b", is returned. Without a slash,
    // rfind gives npos, and adding 1 wraps to 0, which keeps the whole text. The root gives an
    // empty name.
    return zopCore::cString(text.substr(text.rfind('/') + 1));
}

int cFavoritesFolderTree::levelOf(zopIO::cPath const& path)
{
    // Folder names hold no separator.
    std::string const& text = path.text();
    int level = 0;
    // Counts the characters that end a name, which are those followed by a slash or by the end of
    // the text. In "/a/b/" these are "a" and "b", giving 2; "/a/b" gives 2 as well, and a doubled
    // slash adds nothing.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '/' && (i + 1 == text.size() || text[i + 1] == '/'))
            ++level;
    return level;
}

// The deepest branch decides, not the number of folders: a node holding "x" and "y", where "y"
// holds "z", gives 2. A null node gives 0.
int cFavoritesFolderTree::levelsBelow(NodePtr const& node)
{
    int levels = 0;
    if (node)
        for (NodePtr const& child : node->mDirectories)
            levels = std::max(levels, 1 + levelsBelow(child));
    return levels;
}

// Call this on a store without bookmarks: the list is appended to, while the tree is replaced. No
// event fires here, so telling listeners about the loaded content is up to the caller.
void cFavoritesFolderTree::takeOver(LoadedFavorites const& loaded)
{
    mFavorites.insert(mFavorites.end(), loaded.mFavorites.begin(), loaded.mFavorites.end());
    for (StatePtr const& state : loaded.mFavorites)
        mStored.insert(state.get());
    mTree = loaded.mTree ? loaded.mTree : std::make_shared<Tree>();
    mVersion = loaded.mVersion;
}

// Case is ignored and the first match in list order wins, which matters because equal names may
// stand in different folders. No match gives null.
cFavoritesFolderTree::StatePtr cFavoritesFolderTree::findFavoriteByName(zopCore::cString const& name) const
{
    for (StatePtr const& state : mFavorites)
        if (state->getName().equalsIgnoreCase(name))
            return state;
    return nullptr;
}

cFavoritesFolderTree::StatePtr cFavoritesFolderTree::findFavoriteInDirectory(zopCore::cString const& name,
                                                                             zopIO::cPath const& path,
                                                                             bool includePending) const
{
    if (NodePtr node = mTree->findDirectory(path))
        for (StatePtr const& state : node->mObjects)
            if ((includePending || state != mPendingFavorite) && state->getName().equalsIgnoreCase(name))
                return state;
    return nullptr;
}

cFavoritesFolderTree::StatePtr cFavoritesFolderTree::findFavorite(zopCore::cString const& identifier,
                                                                  zopCore::cString const& alternateKey) const
{
    // The identifiers of the whole list are tried before any alternate key, so a real identifier
    // wins over another bookmark's extra data that happens to hold the same text.
    for (StatePtr const& state : mFavorites)
        if (state->getIdentifier() == identifier)
            return state;
    if (!alternateKey.isEmpty())
        for (StatePtr const& state : mFavorites)
            if (state->getExtraData(alternateKey) == identifier)
                return state;
    return nullptr;
}

std::pair<cFavoritesFolderTree::StatePtr, zopIO::cPath>
cFavoritesFolderTree::findFavoriteInTree(zopCore::cString const& identifier, zopIO::cPath const& path,
                                         bool recursive, zopCore::cString const& alternateKey) const
{
    // The folder itself is searched before its subfolders, by identifier and then by alternate
    // key. A match by alternate key here is therefore returned even if a deeper folder holds a
    // bookmark with that very identifier.
    NodePtr node = mTree->findDirectory(path);
    if (!node)
        return {nullptr, {}};
    for (StatePtr const& state : node->mObjects)
        if (state->getIdentifier() == identifier)
            return {state, path};
    if (!alternateKey.isEmpty())
        for (StatePtr const& state : node->mObjects)
            if (state->getExtraData(alternateKey) == identifier)
                return {state, path};
    if (recursive)
        for (NodePtr const& child : node->mDirectories)
        {
            // The path grows along with the recursion, so the pair returned names the folder that
            // really holds the bookmark, not the one the search began in.
            auto found = findFavoriteInTree(identifier, Tree::childPath(path, child), true, alternateKey);
            if (found.first)
                return found;
        }
    return {nullptr, {}};
}

// Position in the flat list across all folders, not to be mixed up with the listing index that
// indexInDirectory returns.
long cFavoritesFolderTree::indexOfFavorite(StatePtr const& state) const
{
    auto found = std::find(mFavorites.begin(), mFavorites.end(), state);
    return found == mFavorites.end() ? -1 : static_cast<long>(found - mFavorites.begin());
}

long cFavoritesFolderTree::indexInDirectory(StatePtr const& state, zopIO::cPath const& path) const
{
    NodePtr node = mTree->findDirectory(path);
    if (!node)
        return -1;
    // From the end: a bookmark is filed once, and those just added (which an
    // undone import removes) are found at once.
    auto found = std::find(node->mObjects.rbegin(), node->mObjects.rend(), state);
    if (found == node->mObjects.rend())
        return -1;
    // The distance from a reverse iterator to rend is the forward position plus one. With 3
    // subfolders and 4 bookmarks, a match on the third bookmark has distance 3, so the result is 3
    // + 3 - 1 = 5.
    return static_cast<long>(node->mDirectories.size() + (node->mObjects.rend() - found) - 1);
}

bool cFavoritesFolderTree::directoryExists(zopIO::cPath const& path, bool includePending) const
{
    NodePtr node = mTree->findDirectory(path);
    // The pending folder is recognised by its node, not its name, since its name can change while
    // it is pending.
    return node && (includePending || node != mPendingDirectory);
}

long cFavoritesFolderTree::indexOfDirectory(zopCore::cString const& name, zopIO::cPath const& path) const
{
    // The name must match exactly, including case. As folders come first in a listing, the
    // position found is also the listing index.
    if (NodePtr node = mTree->findDirectory(path))
        for (size_t i = 0; i < node->mDirectories.size(); ++i)
            if (node->mDirectories[i]->mName == name)
                return static_cast<long>(i);
    return -1;
}

bool cFavoritesFolderTree::nameExists(zopCore::cString const& name, zopIO::cPath const& path,
                                      bool includePending) const
{
    // Folders and bookmarks of one folder share their names: a name is taken if either kind has
    // it.
    return directoryExists(zopIO::cPath(path, zopIO::cPath(directoryText(name))), includePending) ||
           findFavoriteInDirectory(name, path, includePending);
}

zopIO::cPath cFavoritesFolderTree::directoryOf(StatePtr const& state) const
{
    zopIO::cPath holder;
    mTree->walkObjects(zopIO::cPath("/"), mTree->getRoot(),
                       [&](StatePtr const& object, zopIO::cPath const& path)
                       {
                           if (object == state)
                               holder = path;
                       });
    return holder;
}

// --- lists ---

std::vector<zopIO::cPath> cFavoritesFolderTree::getDirectories(zopIO::cPath const& path, bool recursive) const
{
    return mTree->getDirectories(path, recursive);
}

std::vector<cFavoritesFolderTree::StatePtr>
cFavoritesFolderTree::favoritesInDirectory(zopIO::cPath const& path, bool recursive) const
{
    return mTree->getObjects(path, recursive);
}

// A selected folder stands for all bookmarks at any depth below it. Nothing is filtered out, so a
// bookmark selected together with its folder appears twice.
std::vector<cFavoritesFolderTree::StatePtr> cFavoritesFolderTree::favoritesOfItems(Items const& items) const
{
    std::vector<StatePtr> favorites;
    for (boost::any const& item : items)
    {
        // The pointer form of any_cast gives null when the type differs, so an element that is
        // neither a path nor a bookmark is passed over without an exception.
        if (auto const* path = boost::any_cast<zopIO::cPath>(&item))
        {
            auto below = favoritesInDirectory(*path, true);
            favorites.insert(favorites.end(), below.begin(), below.end());
        }
        else if (auto const* state = boost::any_cast<StatePtr>(&item))
            favorites.push_back(*state);
    }
    return favorites;
}

std::vector<zopIO::cPath> cFavoritesFolderTree::allDirectories() const
{
    std::vector<zopIO::cPath> paths;
    mTree->walk(nullptr, [&](zopIO::cPath const& path) { paths.push_back(path); });
    return paths;
}

std::vector<zopIO::cPath> cFavoritesFolderTree::allEditableDirectories() const
{
    std::vector<zopIO::cPath> paths = allDirectories();
    std::erase_if(paths, [this](zopIO::cPath const& path) { return !isEditableDirectory(path); });
    return paths;
}

long cFavoritesFolderTree::indexInAllDirectories(zopIO::cPath const& path) const
{
    if (!path.isAbsolute())
        return -1;
    // A path that does not name a folder is taken to lie in one, so "/a/x" is looked up as "/a/".
    zopIO::cPath directory = path.isDirectory() ? path : parentDirectory(path);
    std::vector<zopIO::cPath> paths = allDirectories();
    auto found = std::find(paths.begin(), paths.end(), directory);
    return static_cast<long>(found - paths.begin());
}

bool cFavoritesFolderTree::isEditableDirectory(zopIO::cPath const& path) const
{
    return mTree->isEditableDirectory(path);
}

// --- applying ---

void cFavoritesFolderTree::applyFavorite(StatePtr const& state)
{
    // The lookups by name and by identifier pass on null when they find nothing, which makes
    // applying an unknown bookmark a call without effect.
    if (!state)
        return;
    // The manager is held weakly by the services and may be absent; the apply then goes ahead
    // without an undo group.
    auto undo = cStateServices::get().mUndoManager.lock();
    if (undo)
        undo->beginGroup(localizedStringReplace(kUndoApplyTitle, zopCore::cString("<>"), state->getName()),
                         localizedStringReplace(kRedoApplyTitle, zopCore::cString("<>"), state->getName()));
    mApplyEvent.fire(state);
    // A deferred apply answers twice (not applied now, the result later): the
    // group is closed by the first answer only.
    auto open = std::make_shared<bool>(true);
    std::weak_ptr<void> weak = mAlive;
    // Holding undo strongly lets the group be closed even when the answer comes after this object
    // has gone. What touches the members through this is done only if the weak token could still
    // be locked.
    auto finish = [this, weak, undo, open, state](StateApplyResult result)
    {
        // The exchange lets the first answer see true and any later one false. For NotApplied
        // followed by a real result, the first closes the group and the second fires the null
        // apply event.
        bool wasOpen = std::exchange(*open, false);
        auto self = weak.lock();
        if (!self && !undo)
            return;
        // NotApplied is not the outcome yet, so listeners keep regarding the bookmark as being
        // applied until a real result arrives.
        if (result != NotApplied && self)
            mApplyEvent.fire(nullptr);
        if (wasOpen && undo)
            undo->endGroup();
        // Told in a box: a click on the bookmark would otherwise do nothing visible.
        if (result == DatasetNotFound && self)
            mErrorEvent.fire(std::make_shared<cQuoravexError>(
                zopCore::kErrorLevelError,
                localizedStringReplace(kDatasetMissingText, zopCore::cString("<BOOKMARK_IDENTIFIER>"),
                                       state->getDatasetReference().getIdentifier()),
                zopCore::cString::format(kDatasetMissingDetail, state->getName())));
    };
    // The answer may arrive after this method has returned, so finish captures nothing by
    // reference.
    state->applyState(finish, true, true);
}

void cFavoritesFolderTree::applyFavoriteByName(zopCore::cString const& name)
{
    applyFavorite(findFavoriteByName(name));
}

void cFavoritesFolderTree::applyFavoriteByIdentifier(zopCore::cString const& identifier)
{
    applyFavorite(findFavorite(identifier));
}

// --- adding ---

void cFavoritesFolderTree::addFavorite(StatePtr const& state, zopIO::cPath const& path, long index)
{
    // The same object is never stored twice; a second add is ignored even if it names another
    // folder. Use moveFavorite to refile a bookmark.
    if (!state || mStored.count(state.get()) > 0)
        return;
    NodePtr node = mTree->findDirectory(path);
    // Checked before anything is stored, so a bad path throws and leaves the list, the set and the
    // tree as they were.
    if (!node)
        throw zopCore::cExceptionBase(zopCore::cString("Trying to add favorite to invalid directory"));
    mFavorites.push_back(state);
    mStored.insert(state.get());
    auto& objects = node->mObjects;
    // The index counts bookmarks only, and a negative or too large one means the end. In a folder
    // with 2 subfolders and 3 bookmarks, index 1 is reported as listing index 3, while index 9
    // appends at position 3 and is reported as 5.
    if (index < 0 || static_cast<size_t>(index) >= objects.size())
    {
        objects.push_back(state);
        index = static_cast<long>(objects.size() - 1);
    }
    else
        objects.insert(objects.begin() + index, state);
    finishAdd(state, path, index + static_cast<long>(node->mDirectories.size()), false);
}

// Common end of adding a bookmark and of committing a pending item; the item must already be in
// the tree. A null state means that the path is that of an added folder.
void cFavoritesFolderTree::finishAdd(StatePtr const& state, zopIO::cPath const& path, long listingIndex,
                                     bool committed)
{
    if (!state && path.isEmpty())
        return;
    changed();
    mAddedEvent.fire(state, path, static_cast<unsigned long>(listingIndex), committed);
    // A pending bookmark saves on change once it is committed.
    if (state && state != mPendingFavorite)
        mStoredEvent.fire(state);
}

std::pair<cFavoritesFolderTree::StatePtr, long> cFavoritesFolderTree::addFavorite(zopIO::cPath const& path)
{
    auto state = std::make_shared<cState>();
    state->setName({});
    state->saveState();
    // The picture is handed over before the bookmark is filed, so listeners of the added event can
    // already ask for it.
    if (auto image = mThumbnails.captureThumbnail())
        mThumbnails.saveThumbnail(state, *image);
    addFavorite(state, path, -1);
    return {state, indexInDirectory(state, path)};
}

// A folder at level 63 can still take one at 64, but a folder at level 64 takes none and the
// result is -1, without an error event. If the tree makes no node, its position is passed on and
// no event fires.
long cFavoritesFolderTree::addDirectory(zopIO::cPath const& path, zopCore::cString const& name)
{
    if (levelOf(path) >= kMaximumFolderDepth)
        return -1;
    auto [node, position] = mTree->addDirectory(path, name);
    if (!node)
        return position;
    changed();
    mAddedEvent.fire(nullptr, Tree::childPath(path, node), static_cast<unsigned long>(position), false);
    return position;
}

zopCore::cString cFavoritesFolderTree::uniqueDirectoryName(zopIO::cPath const& path) const
{
    // Takes the lowest free number: with "untitled folder 1" and "untitled folder 3" present, the
    // result is "untitled folder 2".
    for (int n = 1;; ++n)
    {
        zopCore::cString name = zopCore::cString::format("untitled folder %d", n);
        if (!mTree->findDirectory(zopIO::cPath(path, zopIO::cPath(directoryText(name)))))
            return name;
    }
}

// Removes what would split a name into path parts: "a/b\c" becomes "a-b-c" with dash and "abc"
// without it.
zopCore::cString cFavoritesFolderTree::sanitizeName(zopCore::cString const& name, bool dash)
{
    zopCore::cString replacement(dash ? "-" : "");
    return name.replace(zopCore::cString("/"), replacement).replace(zopCore::cString("\\"), replacement);
}

// --- pending items ---

std::pair<cFavoritesFolderTree::StatePtr, long>
cFavoritesFolderTree::addPendingFavorite(zopIO::cPath const& path)
{
    // One bookmark can be pending at a time; a second request gets null and -1, and the first
    // stays as it is.
    if (mPendingFavorite)
        return {nullptr, -1};
    auto state = std::make_shared<cState>();
    // Must be set before addFavorite, because finishAdd compares against it to hold back the
    // stored event until the bookmark is committed.
    mPendingFavorite = state;
    mPendingPath = path;
    state->setName({});
    state->saveState();
    // Taken now, while the view is the one being bookmarked, but only kept in memory;
    // commitPending saves it, so a cancelled bookmark has no picture saved here.
    mPendingThumbnail = mThumbnails.captureThumbnail();
    try
    {
        addFavorite(state, path, -1);
    }
    catch (zopCore::cExceptionBase const&)
    {
        // A failed add must not leave a pending item behind, or every later request would be
        // refused.
        mPendingFavorite.reset();
        mPendingThumbnail.reset();
        mPendingPath = {};
        throw;
    }
    return {state, indexInDirectory(state, path)};
}

long cFavoritesFolderTree::addPendingDirectory(zopIO::cPath const& path)
{
    NodePtr node = mTree->findDirectory(path);
    if (!node || mPendingDirectory)
        return -1;
    // The user asked for this folder, so unlike addDirectory the refusal is explained through the
    // error event.
    if (levelOf(path) >= kMaximumFolderDepth)
    {
        zopCore::cString const name = directoryName(path);
        mErrorEvent.fire(std::make_shared<cQuoravexError>(
            zopCore::kErrorLevelError, zopCore::cString::format("No folder can be made in \"%s\"", name),
            zopCore::cString::format("Folders nest at most %d levels deep, and \"%s\" is %d levels deep.",
                                     kMaximumFolderDepth, name, levelOf(path))));
        return -1;
    }
    mPendingPath = path;
    mPendingDirectory = std::make_shared<Tree::Node>();
    // Named before it joins its parent, so the search for a free name does not meet the new folder
    // itself.
    mPendingDirectory->mName = uniqueDirectoryName(path);
    node->mDirectories.push_back(mPendingDirectory);
    long position = static_cast<long>(node->mDirectories.size() - 1);
    // No changed event goes with it: the folder asks to be saved when commitPending reports it.
    mAddedEvent.fire(nullptr, path, static_cast<unsigned long>(position), false);
    return position;
}

// With nothing pending this has no effect beyond clearing the path.
void cFavoritesFolderTree::commitPending()
{
    zopIO::cPath path = std::exchange(mPendingPath, {});
    // The member is emptied before finishAdd runs, which is why finishAdd now treats the bookmark
    // as an ordinary one and fires the stored event.
    if (StatePtr state = std::exchange(mPendingFavorite, nullptr))
    {
        ImagePtr image = std::exchange(mPendingThumbnail, nullptr);
        // Thumbnails may have been turned off since the picture was captured, so the setting is
        // asked again here.
        if (image && mThumbnails.thumbnailsEnabled())
            mThumbnails.saveThumbnail(state, *image);
        finishAdd(state, path, indexInDirectory(state, path), true);
    }
    else if (NodePtr directory = std::exchange(mPendingDirectory, nullptr))
        finishAdd(nullptr, Tree::childPath(path, directory), indexOfDirectory(directory->mName, path), true);
}

void cFavoritesFolderTree::cancelPending()
{
    if (mPendingFavorite)
    {
        // The item goes the normal way of removal, so listeners that saw it added also see it
        // leave. The pending members are reset afterwards and still identify the item during those
        // events.
        removeFavorite(mPendingFavorite, mPendingPath);
        mPendingFavorite.reset();
        mPendingThumbnail.reset();
    }
    else if (mPendingDirectory)
    {
        removeDirectory(mPendingPath, mPendingDirectory->mName);
        mPendingDirectory.reset();
    }
    mPendingPath = {};
}

// Returns the folder's path after the rename, which the caller must use from then on, as the old
// path and those of folders below it no longer lead there. The name is taken as given, so check it
// with validateDirectoryName first.
zopIO::cPath cFavoritesFolderTree::renameDirectory(zopIO::cPath const& path, zopCore::cString const& name,
                                                   bool pending)
{
    if (pending)
    {
        if (!mPendingDirectory)
            return path;
        // The path given is ignored for a pending folder; its node and mPendingPath identify it.
        // The changed event waits for commitPending.
        mPendingDirectory->mName = name;
        return Tree::childPath(mPendingPath, mPendingDirectory);
    }
    NodePtr node = mTree->findDirectory(path);
    if (!node || path.isRoot() || path.isEmpty())
        return path;
    node->mName = name;
    changed();
    return zopIO::cPath(parentDirectory(path), zopIO::cPath(directoryText(name)));
}

// --- name checks ---

cFavoritesFolderTree::NameCheck cFavoritesFolderTree::validateFavoriteName(StatePtr const& state,
                                                                           zopIO::cPath const& path,
                                                                           zopCore::cString const& name) const
{
    // An invalid result with an empty message means that there is nothing to tell the user, as the
    // item itself is missing.
    if (!state)
        return {false, {}};
    if (isBlank(name))
        return {false, zopCore::cNativeLocalization::getString(kEmptyFavoriteNameText)};
    // A match with the bookmark itself is allowed, so keeping the name or changing only its case,
    // "Home" to "home", is valid. If a folder has the name, the second search finds no bookmark
    // and the name counts as taken.
    if (nameExists(name, path, false) && findFavoriteInDirectory(name, path, false) != state)
        return nameTaken(name);
    return {true, {}};
}

cFavoritesFolderTree::NameCheck
cFavoritesFolderTree::validateDirectoryName(zopIO::cPath const& path, zopCore::cString const& name) const
{
    if (!mTree->findDirectory(path))
        return {false, {}};
    if (isBlank(name))
        return {false, zopCore::cNativeLocalization::getString(kEmptyDirectoryNameText)};
    // The path is that of the folder being named, so its neighbours are looked up in the parent.
    // Pending items are left out, since a folder still being named would otherwise collide with
    // itself.
    if (nameExists(name, parentDirectory(path), false))
        return nameTaken(name);
    return {true, {}};
}

void cFavoritesFolderTree::restoreListOrder(std::vector<StatePtr> const& order)
{
    // A list of another length, or with a bookmark the store does not hold, is ignored as a whole.
    // Only the flat list is reordered; the folders stay as they are and no event fires.
    if (order.size() != mFavorites.size() ||
        !std::all_of(order.begin(), order.end(), [this](StatePtr const& state) { return holds(state); }))
        return;
    mFavorites = order;
}

// --- removing ---

void cFavoritesFolderTree::removeFavorite(StatePtr const& state, zopIO::cPath const& path)
{
    // This check guarantees removeFromDirectory a valid index, and it comes before the picture is
    // forgotten, so a wrong folder costs the bookmark nothing.
    if (!state || indexInDirectory(state, path) < 0)
        return;
    mThumbnails.forgetThumbnail(state);
    removeFromDirectory(state, path);
}

void cFavoritesFolderTree::removeFromDirectory(StatePtr const& state, zopIO::cPath const& path)
{
    if (!state)
        return;
    NodePtr node = mTree->findDirectory(path);
    if (!node)
        throw zopCore::cExceptionBase(zopCore::cString("Trying to remove state from invalid directory"));
    // The index is taken before the events and used after them, so listeners of the leaving and
    // removing events must not change this folder.
    long index = indexInDirectory(state, path);
    mLeavingEvent.fire(state);
    mRemovingEvent.fire(state, path, static_cast<unsigned long>(index));
    // Takes the subfolders off the listing index again: index 5 in a folder with 3 subfolders is
    // the bookmark at position 2.
    node->mObjects.erase(node->mObjects.begin() + (index - static_cast<long>(node->mDirectories.size())));
    // Searched from the end, where recent additions stand. The base of a reverse iterator points
    // one past its element, so prev is needed to erase the right one.
    if (auto listed = std::find(mFavorites.rbegin(), mFavorites.rend(), state); listed != mFavorites.rend())
        mFavorites.erase(std::prev(listed.base()));
    mStored.erase(state.get());
    mRemovedEvent.fire(state, path);
    changed();
}

// The path is that of the parent and the name that of the folder to remove. A name not found there
// returns before the hold opens, so no changed event is fired.
void cFavoritesFolderTree::removeDirectory(zopIO::cPath const& path, zopCore::cString const& name)
{
    NodePtr node = mTree->findDirectory(path);
    NodePtr child = Tree::findSubdirectory(node, name);
    if (!child)
        return;
    zopIO::cPath childPath = Tree::childPath(path, child);
    cChangeHold hold(*this);
    // The bookmarks are collected first because removing them during the walk would alter the very
    // lists being walked.
    std::vector<std::pair<StatePtr, zopIO::cPath>> below;
    mTree->walkObjects(childPath, child,
                       [&](StatePtr const& state, zopIO::cPath const& holder)
                       { below.emplace_back(state, holder); });
    // Each bookmark leaves one by one with its own events and its picture forgotten. Subfolders
    // vanish with their parent node and have no events of their own: a folder with 3 bookmarks
    // gives 4 removed events and one changed event.
    for (auto const& [state, holder] : below)
        removeFavorite(state, holder);
    mRemovingEvent.fire(nullptr, childPath, 0);
    std::erase(node->mDirectories, child);
    mRemovedEvent.fire(nullptr, childPath);
}

void cFavoritesFolderTree::removeDirectory(zopIO::cPath const& path)
{
    removeDirectory(parentDirectory(path), directoryName(path));
}

// The path is the folder the selection was made in: bookmarks are looked for directly in it, and
// relative folder paths are joined to it. A bookmark that lies elsewhere is skipped.
void cFavoritesFolderTree::removeItems(Items const& items, zopIO::cPath const& path)
{
    if (items.empty())
        return;
    cChangeHold hold(*this);
    for (boost::any const& item : items)
    {
        if (auto const* state = boost::any_cast<StatePtr>(&item))
            removeFavorite(*state, path);
        else if (auto const* folder = boost::any_cast<zopIO::cPath>(&item))
            removeDirectory(folder->isAbsolute() ? *folder : zopIO::cPath(path, *folder));
    }
}

// --- moving ---

void cFavoritesFolderTree::moveFavorite(StatePtr const& state, zopIO::cPath const& source,
                                        zopIO::cPath const& destination, long index)
{
    auto [before, node, after] = mTree->moveObject(state, source, destination, index);
    // A negative index means that the tree moved nothing, so listeners are told nothing.
    if (before < 0)
        return;
    mMovedEvent.fire(state, source, static_cast<unsigned long>(before), destination,
                     static_cast<unsigned long>(after));
    changed();
}

// Judges depth alone. True for a missing folder or a move into itself means just that depth is no
// obstacle; the tree handles the rest.
bool cFavoritesFolderTree::movableInto(zopIO::cPath const& source, zopIO::cPath const& destination)
{
    NodePtr const moved = mTree->findDirectory(source);
    if (!moved || destination.text() == source.text())
        return true;
    // The moved folder lands one level below the destination and brings its own levels along: into
    // "/a/b/" at level 2, a folder with 2 levels below it reaches 2 + 1 + 2 = 5.
    int const deepest = levelOf(destination) + 1 + levelsBelow(moved);
    if (deepest <= kMaximumFolderDepth)
        return true;
    zopCore::cString const name = directoryName(source);
    zopCore::cString const into = directoryName(destination);
    // The root has an empty name, so the heading for it leaves out the destination.
    mErrorEvent.fire(std::make_shared<cQuoravexError>(
        zopCore::kErrorLevelError,
        into.isEmpty() ? zopCore::cString::format("\"%s\" cannot be moved", name)
                       : zopCore::cString::format("\"%s\" cannot be moved into \"%s\"", name, into),
        zopCore::cString::format("Folders nest at most %d levels deep: there, \"%s\" and the folders in it "
                                 "would reach level %d. Nothing was moved.",
                                 kMaximumFolderDepth, name, deepest)));
    return false;
}

void cFavoritesFolderTree::moveDirectory(zopIO::cPath const& source, zopIO::cPath const& destination,
                                         long index)
{
    if (!movableInto(source, destination))
        return;
    // The paths in the event are the folder's old path and that of its new parent, not the
    // folder's own new path.
    auto [before, node, after] = mTree->moveDirectory(source, destination, index);
    mMovedEvent.fire(nullptr, source, static_cast<unsigned long>(before), destination,
                     static_cast<unsigned long>(after));
    changed();
}

void cFavoritesFolderTree::moveItems(zopIO::cPath const& source, Items const& items,
                                     zopIO::cPath const& destination)
{
    // Either all go or none.
    for (boost::any const& item : items)
        if (auto const* folder = boost::any_cast<zopIO::cPath>(&item);
            folder && !movableInto(*folder, destination))
            return;
    // Opened only after every folder has passed the depth check, so a refused move fires the error
    // event but no changed event.
    cChangeHold hold(*this);
    for (boost::any const& item : items)
    {
        if (auto const* state = boost::any_cast<StatePtr>(&item))
            moveFavorite(*state, source, destination, -1);
        else if (auto const* folder = boost::any_cast<zopIO::cPath>(&item))
            moveDirectory(*folder, destination, -1);
    }
}

// The last bookmark and the last folder seen are kept, which is enough because a name is shown
// only when exactly one item is selected. A selected bookmark must not be null, as its name is
// read.
std::pair<zopCore::cString, zopCore::cString> cFavoritesFolderTree::getRemovalQuestion(Items const& items)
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
    // For 2 folders and 1 bookmark the counts become "2" and "1", with the plural word for folders
    // and the singular one for bookmarks. The title is the one used for folders.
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
    // Reached with several folders and no bookmark, and also with an empty selection, which gives
    // a count of 0; callers should ask only when something is selected.
    return {localizedStringReplace(kRemoveFolders, zopCore::cString("<COUNT>"), decimal(folders)),
            text(kRemoveFolderTitle)};
}

} // namespace Quoravex
