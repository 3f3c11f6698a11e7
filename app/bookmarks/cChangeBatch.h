#pragma once

#include "app/bookmarks/cFavoritesManager.h"

namespace Quoravex
{

// A change batch of the bookmark store for the lifetime of the object: the store
// is not written while it is open, and it is closed again also when an exception
// leaves the batch, so that an error in the middle of a many-item operation never
// stops the store from saving for the rest of the session. Closing the last batch
// saves when asked to.
// The store is the manager, or its files' part (what the folder tree is handed).
template <typename Store>
class cChangeBatch
{
public:
    cChangeBatch(Store& store, bool saveAtEnd) : mStore(store), mSave(saveAtEnd) { mStore.beginChanges(); }
    ~cChangeBatch() { mStore.endChanges(mSave); }
    cChangeBatch(cChangeBatch const&) = delete;
    cChangeBatch& operator=(cChangeBatch const&) = delete;

private:
    Store& mStore;
    bool mSave;
};

} // namespace Quoravex
