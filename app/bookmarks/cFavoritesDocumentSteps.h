#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesStoreContents.h"
#include "io/JSON.h"

#include <chrono>
#include <string>
#include <vector>

namespace Quoravex
{

// The store's document made a slice at a time, so that a large store leaves
// the main loop its turns while it is written: the folders are taken when the
// document is made, with the list of bookmarks, so that both are of the same
// moment; each step then turns bookmarks into their objects for about the
// slice (at least one). The objects are plain values the bookmarks no longer
// share, so that text() and contents() may be called on any thread once the
// steps are done.
class cFavoritesDocumentSteps
{
public:
    using StatePtr = cFavoritesManager::StatePtr;
    using TreePtr = cFavoritesManager::TreePtr;

    cFavoritesDocumentSteps(std::vector<StatePtr> favorites, TreePtr tree,
                            cFavoritesManager::AttributeFilter filter = nullptr);

    // Main thread; true once the document is whole.
    bool step(std::chrono::steady_clock::duration slice);
    void run();
    // The document's text; only once the steps are done.
    std::string text() const;
    // The bookmarks and folders the document holds; only once the steps are done.
    sStoreContents contents() const;

private:
    std::vector<StatePtr> mFavorites;
    size_t mNext = 0;
    json11::Json::array mStates;
    json11::Json mDirectory;
};

} // namespace Quoravex
