#include "app/bookmarks/cFavoritesImportMerge.h"
#include "app/bookmarks/cFavoritesFolderTree.h"

namespace Quoravex
{

namespace
{

using Tree = cFavoritesManager::Tree;

std::unordered_set<cState const*> pointers(std::vector<cFavoritesManager::StatePtr> const& states)
{
    std::unordered_set<cState const*> set;
    for (auto const& state : states)
        set.insert(state.get());
    return set;
}

size_t countBookmarks(cFavoritesManager::NodePtr const& node)
{
    size_t count = node->mObjects.size();
    for (auto const& child : node->mDirectories)
        count += countBookmarks(child);
    return count;
}

} // namespace

// One folder under way: where it goes, how far it got, and indexes instead of
// searches, so that the merge takes time linear in the number of bookmarks:
// the names the target folder held when the merge came to it (as nameExists
// compares them), the names the merge gave the bookmarks it brought in, and
// the numbers the copies of a name reached.
struct cFavoritesImportMerge::sFolder
{
    zopIO::cPath mPath;
    NodePtr mTarget;
    NodePtr mSource;
    size_t mNextBookmark = 0;
    size_t mNextFolder = 0;
    std::unordered_set<std::u16string> mStoredNames;
    std::unordered_set<std::u16string> mFolderNames;
    std::unordered_set<std::u16string> mImportedNames;
    std::unordered_map<std::u16string, int> mNextNumber;
};

cFavoritesImportMerge::cFavoritesImportMerge(cFavoritesFolderTree& folders, cFavoritesThumbnails& thumbnails,
                                             std::shared_ptr<zopIO::cZipEntryCollection> archive,
                                             zopIO::cPath const& targetPath, NodePtr const& targetNode,
                                             NodePtr const& sourceNode, std::vector<StatePtr> const& keepBoth,
                                             std::vector<StatePtr> const& replace, bool collectOnly,
                                             std::unordered_set<std::string>& identifiers)
    : mFolders(folders), mThumbnails(thumbnails), mArchive(std::move(archive)), mKeeping(pointers(keepBoth)),
      mReplacing(pointers(replace)), mCollectOnly(collectOnly), mIdentifiers(identifiers)
{
    if (targetNode && sourceNode)
        mTotal = countBookmarks(sourceNode);
    if (!mCollectOnly)
        mListBefore = mFolders.getFavorites();
    enter(targetPath, targetNode, sourceNode);
}

cFavoritesImportMerge::~cFavoritesImportMerge() = default;

std::unordered_set<std::string> cFavoritesImportMerge::identifiersOf(std::vector<StatePtr> const& favorites)
{
    std::unordered_set<std::string> identifiers;
    for (StatePtr const& state : favorites)
    {
        identifiers.insert(state->getIdentifier().toStdString());
        identifiers.insert(
            state->getExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey)).toStdString());
    }
    return identifiers;
}

void cFavoritesImportMerge::enter(zopIO::cPath const& path, NodePtr const& target, NodePtr const& source)
{
    if (!target || !source)
        return;
    auto folder = std::make_unique<sFolder>();
    folder->mPath = path;
    folder->mTarget = target;
    folder->mSource = source;
    for (StatePtr const& held : target->mObjects)
        if (held != mFolders.getPendingFavorite())
            folder->mStoredNames.insert(held->getName().toLowerCase().utf16());
    for (NodePtr const& child : target->mDirectories)
        if (child != mFolders.getPendingDirectory())
            folder->mFolderNames.insert(child->mName.utf16());
    mOpen.push_back(std::move(folder));
}

bool cFavoritesImportMerge::step(std::chrono::steady_clock::duration slice)
{
    auto const end = std::chrono::steady_clock::now() + slice;
    size_t const seenBefore = mSeen;
    mRetired.reset();
    while (!mOpen.empty())
    {
        if (mSeen > seenBefore && std::chrono::steady_clock::now() >= end)
            return false;
        sFolder& folder = *mOpen.back();
        if (folder.mNextBookmark < folder.mSource->mObjects.size())
        {
            ++mSeen;
            merge(folder, folder.mSource->mObjects[folder.mNextBookmark++]);
        }
        else if (folder.mNextFolder < folder.mSource->mDirectories.size())
            enterNextFolder();
        else
        {
            // A large folder's indexes take a while to let go of: that ends
            // the slice, and the next one begins with it.
            mRetired = std::move(mOpen.back());
            mOpen.pop_back();
            if (!mOpen.empty())
                return false;
        }
    }
    return true;
}

void cFavoritesImportMerge::run()
{
    while (!step(std::chrono::steady_clock::duration::max() / 2))
        ;
}

float cFavoritesImportMerge::fraction() const
{
    return mTotal == 0 ? 1.0f : float(mSeen) / float(mTotal);
}

// The imported sub-folder goes into the target's sub-folder of its name, made
// when missing (the dry run stands in a detached empty one).
void cFavoritesImportMerge::enterNextFolder()
{
    sFolder& folder = *mOpen.back();
    NodePtr const child = folder.mSource->mDirectories[folder.mNextFolder++];
    zopIO::cPath const childPath = Tree::childPath(folder.mPath, child);
    NodePtr target = mFolders.getTree()->findDirectory(childPath);
    if (!target && mCollectOnly)
    {
        target = std::make_shared<Tree::Node>();
        target->mName = child->mName;
    }
    else if (!target)
    {
        // Noted first: a listener that throws leaves the change made.
        mChanges.push_back({sChange::kAddedFolder, nullptr, folder.mPath, child->mName, -1});
        mFolders.addDirectory(folder.mPath, child->mName);
        target = mFolders.getTree()->findDirectory(childPath);
    }
    enter(childPath, target, child);
}

// A folder's sub-folders are merged after its bookmarks: while these go in,
// the sub-folders are those the store held.
bool cFavoritesImportMerge::heldBefore(sFolder const& folder, zopCore::cString const& name) const
{
    // A name with a separator would name a path below the folder.
    bool const folderNamed =
        name.indexOf(u'/') >= 0
            ? mFolders.directoryExists(zopIO::cPath(folder.mPath, zopIO::cPath(name + zopCore::cString("/"))),
                                       false)
            : folder.mFolderNames.count(name.utf16()) > 0;
    return folderNamed || folder.mStoredNames.count(name.toLowerCase().utf16()) > 0;
}

bool cFavoritesImportMerge::nameTaken(sFolder const& folder, zopCore::cString const& name) const
{
    return heldBefore(folder, name) || folder.mImportedNames.count(name.toLowerCase().utf16()) > 0;
}

// The store's bookmark of the name goes; false when the name is held by a
// bookmark this merge brought in, which stays.
bool cFavoritesImportMerge::replaceStored(zopIO::cPath const& path, zopCore::cString const& name)
{
    StatePtr const stored = mFolders.findFavoriteInDirectory(name, path, false);
    if (!stored)
        return true;
    if (mAdded.count(stored.get()) > 0)
        return false;
    // Its place among the folder's bookmarks, which later sub-folders leave as it is.
    long const index = mFolders.indexInDirectory(stored, path) -
                       long(mFolders.getTree()->findDirectory(path)->mDirectories.size());
    mChanges.push_back({sChange::kRemovedBookmark, stored, path, {}, index});
    mFolders.removeFavorite(stored, path);
    return true;
}

// Numbering goes on where the last copy of the name stopped.
void cFavoritesImportMerge::renameAsCopy(sFolder& folder, StatePtr const& state)
{
    zopCore::cString const base = state->getName();
    int& n = folder.mNextNumber[base.toLowerCase().utf16()];
    zopCore::cString name;
    while (nameTaken(folder, name = base + zopCore::cString::format(" %d", ++n)))
        ;
    state->setName(name);
    state->setURI(zopIO::cURI());
}

// A bookmark whose name the folder held is a duplicate the user was asked
// about: it comes in as a copy, in place of the held one, or not at all. One
// whose name an earlier bookmark of the same archive took comes in as a copy,
// so that every bookmark of the archive arrives.
void cFavoritesImportMerge::merge(sFolder& folder, StatePtr const& state)
{
    bool const duplicate = heldBefore(folder, state->getName());
    bool const keep = duplicate && mKeeping.count(state.get()) > 0;
    bool const replaced = duplicate && mReplacing.count(state.get()) > 0;
    if (duplicate)
        mResult.mDuplicates.push_back(state);
    if ((duplicate && !keep && !replaced) || mCollectOnly)
        return;
    zopCore::cString const entryName =
        cFavoritesManager::getThumbnailLocation(state).getPath().getLastComponent();
    if (replaced ? !replaceStored(folder.mPath, state->getName()) : nameTaken(folder, state->getName()))
        renameAsCopy(folder, state);
    if (mIdentifiers.count(state->getIdentifier().toStdString()) > 0 ||
        !cFavoritesManager::isSafeIdentifier(state->getIdentifier()))
    {
        state->setExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey),
                            state->getIdentifier());
        state->regenerateIdentifier();
        state->setThumbnailURI(zopIO::cURI(state->getIdentifier() + zopCore::cString(".png")));
        state->setURI(zopIO::cURI());
    }
    mIdentifiers.insert(state->getIdentifier().toStdString());
    mIdentifiers.insert(
        state->getExtraData(zopCore::cString(cFavoritesManager::kImportIdentifierKey)).toStdString());
    folder.mImportedNames.insert(state->getName().toLowerCase().utf16());
    mAdded.insert(state.get());
    mChanges.push_back({sChange::kAddedBookmark, state, folder.mPath, {}, -1});
    if (mArchive)
        mThumbnails.copyThumbnail(*mArchive, entryName, state);
    mFolders.addFavorite(state, folder.mPath, -1);
    ++mResult.mCount;
}

void cFavoritesImportMerge::undo()
{
    while (!undoStep(std::chrono::steady_clock::duration::max() / 2))
        ;
}

bool cFavoritesImportMerge::undoStep(std::chrono::steady_clock::duration slice)
{
    auto const end = std::chrono::steady_clock::now() + slice;
    if (!mOpen.empty() || mChangesToUndo == 0)
        mChangesToUndo = mChanges.size();
    mOpen.clear();
    size_t undone = 0;
    while (!mChanges.empty())
    {
        if (undone > 0 && std::chrono::steady_clock::now() >= end)
            return false;
        sChange const change = std::move(mChanges.back());
        mChanges.pop_back();
        ++undone;
        undoChange(change);
    }
    mFolders.restoreListOrder(mListBefore);
    return true;
}

float cFavoritesImportMerge::undoFraction() const
{
    return mChangesToUndo == 0 ? 0.0f : float(mChanges.size()) / float(mChangesToUndo);
}

void cFavoritesImportMerge::undoChange(sChange const& change)
{
    if (change.mKind == sChange::kAddedBookmark && mFolders.holds(change.mState))
        mFolders.removeFavorite(change.mState, change.mPath);
    else if (change.mKind == sChange::kAddedBookmark)
        mThumbnails.forgetThumbnail(change.mState);
    else if (change.mKind == sChange::kRemovedBookmark)
        mFolders.addFavorite(change.mState, change.mPath, change.mIndex);
    else
        mFolders.removeDirectory(change.mPath, change.mName);
}

} // namespace Quoravex
