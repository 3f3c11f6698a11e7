#pragma once

#include "app/bookmarks/cFavoritesManager.h"

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Quoravex
{

class cFavoritesFolderTree;

// The merge of an imported folder into a folder of the store, done a slice at
// a time: each step merges at least one bookmark and goes on until its time is
// up, so that a large import can leave the main loop its turns. The bookmarks
// go in document order, each folder's before its sub-folders', with the names,
// numbers and identifiers a merge in one piece would give them. Every change is
// noted, so that undo() takes back exactly what the merge did. With collectOnly
// nothing changes and only the duplicates are gathered: the bookmarks named
// like one the target folder held before the import. A bookmark named like an
// earlier one of the same archive is no duplicate: it comes in numbered as a
// copy. It is handed the
// folder tree it merges into and the thumbnails that receive the archive's
// pictures. Main thread.
class cFavoritesImportMerge
{
public:
    using StatePtr = cFavoritesManager::StatePtr;
    using NodePtr = cFavoritesManager::NodePtr;
    using ImportResult = cFavoritesManager::ImportResult;

    // identifiers: those of the store (and those it imported under), kept up
    // to date as bookmarks come in; it must outlive the merge.
    cFavoritesImportMerge(cFavoritesFolderTree& folders, cFavoritesThumbnails& thumbnails,
                          std::shared_ptr<zopIO::cZipEntryCollection> archive, zopIO::cPath const& targetPath,
                          NodePtr const& targetNode, NodePtr const& sourceNode,
                          std::vector<StatePtr> const& keepBoth, std::vector<StatePtr> const& replace,
                          bool collectOnly, std::unordered_set<std::string>& identifiers);
    ~cFavoritesImportMerge();
    // The identifiers of the bookmarks and those they were imported under.
    static std::unordered_set<std::string> identifiersOf(std::vector<StatePtr> const& favorites);
    cFavoritesImportMerge(cFavoritesImportMerge const&) = delete;
    cFavoritesImportMerge& operator=(cFavoritesImportMerge const&) = delete;

    // Merges for about the slice; true once everything is merged.
    bool step(std::chrono::steady_clock::duration slice);
    void run();
    bool isFinished() const { return mOpen.empty(); }
    // The share of the imported bookmarks looked at so far.
    float fraction() const;
    ImportResult const& result() const { return mResult; }
    // Takes back every change of the merge, the latest first: what it added
    // goes (with its thumbnail), what it replaced is put back in its place.
    // undoStep does it for about the slice (at least one change) and is true
    // once all are taken back and the store's list is in its old order.
    void undo();
    bool undoStep(std::chrono::steady_clock::duration slice);
    // The share of the merge's changes still to take back.
    float undoFraction() const;

private:
    struct sFolder;
    struct sChange
    {
        enum Kind
        {
            kAddedBookmark,
            kRemovedBookmark,
            kAddedFolder,
        };
        Kind mKind;
        StatePtr mState;
        zopIO::cPath mPath;
        zopCore::cString mName;
        long mIndex = -1;
    };

    void enter(zopIO::cPath const& path, NodePtr const& target, NodePtr const& source);
    void enterNextFolder();
    void merge(sFolder& folder, StatePtr const& state);
    bool heldBefore(sFolder const& folder, zopCore::cString const& name) const;
    bool nameTaken(sFolder const& folder, zopCore::cString const& name) const;
    bool replaceStored(zopIO::cPath const& path, zopCore::cString const& name);
    void renameAsCopy(sFolder& folder, StatePtr const& state);

    cFavoritesFolderTree& mFolders;
    cFavoritesThumbnails& mThumbnails;
    std::shared_ptr<zopIO::cZipEntryCollection> mArchive;
    std::unordered_set<cState const*> mKeeping;
    std::unordered_set<cState const*> mReplacing;
    bool mCollectOnly;
    std::unordered_set<std::string>& mIdentifiers;
    std::unordered_set<cState const*> mAdded;    // the bookmarks the merge brought in
    std::vector<std::unique_ptr<sFolder>> mOpen; // the folders being merged, innermost last
    std::unique_ptr<sFolder> mRetired;           // the last folder done, let go of at the next step
    void undoChange(sChange const& change);

    std::vector<sChange> mChanges;
    size_t mChangesToUndo = 0;         // the number of changes when the undo began
    std::vector<StatePtr> mListBefore; // the store's list of bookmarks as the merge found it
    size_t mTotal = 0;
    size_t mSeen = 0;
    ImportResult mResult;
};

} // namespace Quoravex
