#pragma once

#include "app/bookmarks/cFavoritesThumbnails.h"
#include "app/state/cState.h"
#include "core/EventBase.h"
#include "core/cError.h"
#include "core/cString.h"
#include "core/cVersion.h"
#include "io/cPath.h"
#include "utilities/cCustomDirectoryTree.h"

#include <boost/any.hpp>

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zopIO
{
class cZipEntryCollection;
}

namespace Quoravex
{

// The bookmarks of the store in their flat list and the tree of named folders
// they are filed in: finding, listing, applying, adding (also the pending item
// the user is still naming), name checks, renaming, removing and moving. It is
// handed the thumbnails (the pictures of what it adds and removes). Every
// change fires its events and the changed event, which asks for a save; a
// many-item operation fires the changed event once, at its end. The manager
// is one (its folder operations and events are the tree's) and saves when it
// says it changed. Main thread.
class cFavoritesFolderTree
{
public:
    using StatePtr = std::shared_ptr<cState>;
    using Tree = zopUtilities::cCustomDirectoryTree<cState>;
    using TreePtr = std::shared_ptr<Tree>;
    using NodePtr = Tree::NodePtr;
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;
    // A selection: each element a StatePtr (a bookmark) or a zopIO::cPath (a folder).
    using Items = std::vector<boost::any>;

    // A bookmarks document as read: its bookmarks, their folders and, for an
    // archive, the archive its pictures come from.
    struct LoadedFavorites
    {
        TreePtr mTree;
        std::vector<StatePtr> mFavorites;
        zopCore::cVersion mVersion;
        std::shared_ptr<zopIO::cZipEntryCollection> mArchive;
    };

    struct NameCheck
    {
        bool mValid = false;
        zopCore::cString mMessage;
    };

    // Folders nest at most this deep (the root's own folders are at level 1):
    // the store's file and its archives are read by a reader of bounded
    // nesting, two of its levels for each folder, and whatever the store
    // writes must read again. No folder is made or moved past it.
    static constexpr int kMaximumFolderDepth = 64;

    explicit cFavoritesFolderTree(cFavoritesThumbnails& thumbnails);
    cFavoritesFolderTree(cFavoritesFolderTree const&) = delete;
    cFavoritesFolderTree& operator=(cFavoritesFolderTree const&) = delete;

    std::vector<StatePtr> const& getFavorites() const { return mFavorites; }
    TreePtr const& getTree() const { return mTree; }
    zopCore::cVersion const& getVersion() const { return mVersion; }
    ImagePtr const& getPendingThumbnail() const { return mPendingThumbnail; }
    // Whether the bookmark is in the store.
    bool holds(StatePtr const& state) const { return mStored.count(state.get()) > 0; }
    // Lists the bookmarks in that order again when it holds exactly the
    // store's bookmarks (an undone import puts back those it replaced).
    void restoreListOrder(std::vector<StatePtr> const& order);
    // The bookmarks and folders of a loaded document become the store's.
    void takeOver(LoadedFavorites const& loaded);
    // (message, title) of the question that confirms removing the items.
    static std::pair<zopCore::cString, zopCore::cString> getRemovalQuestion(Items const& items);
    // The last name of a folder path ("b" for "/a/b/").
    static zopCore::cString directoryName(zopIO::cPath const& path);
    // The level of the folder at the path: 0 for the root, 2 for "/a/b/".
    static int levelOf(zopIO::cPath const& path);
    // The levels of folders the node holds below it: 0 when it holds none.
    static int levelsBelow(NodePtr const& node);

    StatePtr findFavoriteByName(zopCore::cString const& name) const;
    StatePtr findFavoriteInDirectory(zopCore::cString const& name, zopIO::cPath const& path,
                                     bool includePending) const;
    StatePtr findFavorite(zopCore::cString const& identifier,
                          zopCore::cString const& alternateKey = {}) const;
    std::pair<StatePtr, zopIO::cPath> findFavoriteInTree(zopCore::cString const& identifier,
                                                         zopIO::cPath const& path, bool recursive,
                                                         zopCore::cString const& alternateKey = {}) const;
    long indexOfFavorite(StatePtr const& state) const;
    long indexInDirectory(StatePtr const& state, zopIO::cPath const& path) const;
    bool directoryExists(zopIO::cPath const& path, bool includePending) const;
    long indexOfDirectory(zopCore::cString const& name, zopIO::cPath const& path) const;
    bool nameExists(zopCore::cString const& name, zopIO::cPath const& path, bool includePending) const;
    std::vector<zopIO::cPath> getDirectories(zopIO::cPath const& path, bool recursive) const;
    std::vector<StatePtr> favoritesInDirectory(zopIO::cPath const& path, bool recursive) const;
    std::vector<StatePtr> favoritesOfItems(Items const& items) const;
    std::vector<zopIO::cPath> allDirectories() const;
    std::vector<zopIO::cPath> allEditableDirectories() const;
    long indexInAllDirectories(zopIO::cPath const& path) const;
    bool isEditableDirectory(zopIO::cPath const& path) const;
    // The folder that holds the bookmark; empty when it is not filed.
    zopIO::cPath directoryOf(StatePtr const& state) const;

    void applyFavorite(StatePtr const& state);
    void applyFavoriteByName(zopCore::cString const& name);
    void applyFavoriteByIdentifier(zopCore::cString const& identifier);

    void addFavorite(StatePtr const& state, zopIO::cPath const& path, long index);
    std::pair<StatePtr, long> addFavorite(zopIO::cPath const& path);
    long addDirectory(zopIO::cPath const& path, zopCore::cString const& name);
    zopCore::cString uniqueDirectoryName(zopIO::cPath const& path) const;
    static zopCore::cString sanitizeName(zopCore::cString const& name, bool dash);

    std::pair<StatePtr, long> addPendingFavorite(zopIO::cPath const& path);
    long addPendingDirectory(zopIO::cPath const& path);
    void commitPending();
    void cancelPending();
    StatePtr const& getPendingFavorite() const { return mPendingFavorite; }
    NodePtr const& getPendingDirectory() const { return mPendingDirectory; }
    zopIO::cPath renameDirectory(zopIO::cPath const& path, zopCore::cString const& name, bool pending);

    NameCheck validateFavoriteName(StatePtr const& state, zopIO::cPath const& path,
                                   zopCore::cString const& name) const;
    NameCheck validateDirectoryName(zopIO::cPath const& path, zopCore::cString const& name) const;

    void removeFavorite(StatePtr const& state, zopIO::cPath const& path);
    void removeDirectory(zopIO::cPath const& path, zopCore::cString const& name);
    void removeDirectory(zopIO::cPath const& path);
    void removeItems(Items const& items, zopIO::cPath const& path);

    void moveFavorite(StatePtr const& state, zopIO::cPath const& source, zopIO::cPath const& destination,
                      long index);
    void moveDirectory(zopIO::cPath const& source, zopIO::cPath const& destination, long index);
    void moveItems(zopIO::cPath const& source, Items const& items, zopIO::cPath const& destination);

    // A change to save (held back by the store's open batch or a pending bookmark).
    zopCore::EventBase<> mChangedEvent;
    // A bookmark about to be applied, then null once it was.
    zopCore::EventBase<StatePtr> mApplyEvent;
    // (item, folder, listing index, committed): a bookmark (or, with a null
    // item, the folder at the path) was added; committed for a pending item
    // that was named.
    zopCore::EventBase<StatePtr, zopIO::cPath const&, unsigned long, bool> mAddedEvent;
    // (item, folder, listing index) before an item goes, then (item, folder) once it went.
    zopCore::EventBase<StatePtr, zopIO::cPath const&, unsigned long> mRemovingEvent;
    zopCore::EventBase<StatePtr, zopIO::cPath const&> mRemovedEvent;
    // (item, folder before, index before, folder after, index after).
    zopCore::EventBase<StatePtr, zopIO::cPath const&, unsigned long, zopIO::cPath const&, unsigned long>
        mMovedEvent;
    // A bookmark is in the store for good (added, or its pending add
    // committed), after the added event: its changes are to be saved.
    zopCore::EventBase<StatePtr> mStoredEvent;
    // A bookmark leaves the store (its removal is certain), before the
    // removing event: its changes are no longer saved.
    zopCore::EventBase<StatePtr> mLeavingEvent;
    // A problem the user is told (a bookmark whose dataset is missing).
    zopCore::EventBase<std::shared_ptr<zopCore::cError>> mErrorEvent;

private:
    // Holds the changed event back while a many-item operation runs; fires it
    // once when the outermost one ends (also through an exception).
    class cChangeHold;
    void changed();
    // Whether the folder at source, with the folders it holds, stays within
    // the deepest level in the folder at destination; the user is told when not.
    bool movableInto(zopIO::cPath const& source, zopIO::cPath const& destination);
    void finishAdd(StatePtr const& state, zopIO::cPath const& path, long listingIndex, bool committed);
    void removeFromDirectory(StatePtr const& state, zopIO::cPath const& path);

    cFavoritesThumbnails& mThumbnails;
    int mHeldChanges = 0;
    // An apply's answer that comes after the tree went finds it gone.
    std::shared_ptr<void> mAlive = std::make_shared<int>(0);
    std::vector<StatePtr> mFavorites;
    zopCore::cVersion mVersion;
    StatePtr mPendingFavorite;
    NodePtr mPendingDirectory;
    ImagePtr mPendingThumbnail;
    zopIO::cPath mPendingPath;
    TreePtr mTree;
    std::unordered_set<cState const*> mStored; // the bookmarks of mFavorites
};

} // namespace Quoravex
