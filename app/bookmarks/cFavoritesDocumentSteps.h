#pragma once

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesStoreContents.h"
#include "io/JSON.h"

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quoravex
{

// The store's document made a slice at a time, so that a large store leaves
// the main loop its turns while it is written: the folders (their names, data
// and which bookmarks they hold) are copied when the document is made, with
// the list of bookmarks, so that both are of the same moment; each step then
// writes bookmarks for about the slice (at least one), each turned into its
// object and at once into its text, so that what the document holds is about
// the size of its text, however large the store. Once the steps are done the
// rest touches no bookmark, so that it may run on any thread: finish() makes
// the folders' object, naming each bookmark by the identifier its object holds
// (or, for one the list does not hold, its identifier taken in the last step),
// then takeText() and contents() may be called.
class cFavoritesDocumentSteps
{
public:
    using StatePtr = cFavoritesManager::StatePtr;
    using TreePtr = cFavoritesManager::TreePtr;

    cFavoritesDocumentSteps(std::vector<StatePtr> favorites, TreePtr tree,
                            cFavoritesManager::AttributeFilter filter = nullptr);

    // Main thread; true once every bookmark is made.
    bool step(std::chrono::steady_clock::duration slice);
    void finish();
    // The steps and finish() at once.
    void run();
    // The document's text, once, after finish(): it takes what the steps wrote.
    std::string takeText();
    // The bookmarks and folders the document holds; only once finish() is done.
    cStoreContents contents() const;

private:
    struct sFolder
    {
        std::string mName;
        json11::Json::object mData;
        std::vector<StatePtr> mFavorites;  // until the last step
        std::vector<cState const*> mNamed; // from the last step: who, not what
        std::vector<sFolder> mFolders;
    };
    void nameFiled(sFolder& folder);
    static sFolder copyFolder(cFavoritesManager::NodePtr const& node,
                              cFavoritesManager::AttributeFilter const& filter);
    json11::Json folderJSON(sFolder const& folder) const;

    std::vector<StatePtr> mFavorites;
    size_t mNext = 0;
    std::vector<std::string> mStates; // the list's elements, as the document's text holds them, in pieces
    cStoreContents mContents;
    std::optional<sFolder> mTop;                                  // until the last step
    std::unordered_map<cState const*, json11::Json> mIdentifiers; // of the objects made
    json11::Json mDirectory;
};

} // namespace Quoravex
