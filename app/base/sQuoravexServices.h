#pragma once

#include <functional>
#include <memory>

namespace zopMorphidex
{
class cMorphidex;
}

namespace zopVolumeApp
{
class cPinManager;
}

namespace Quoravex
{

class cDatasetManager;
class cPlaneManager;
class cQuoravexDataset;
class cSharedStateManager;
class cUndoManager;

// The shared objects of the running application that the model's classes work
// on, handed to them instead of being looked up in the property store. The
// application object owns the record and fills it during start-up in the order
// the managers are made (the planes, the shared states and the pins first, then
// the term database, the dataset manager and the undo manager); an object not yet made is empty. The
// record holds no manager alive: the application does.
struct sQuoravexServices
{
    std::weak_ptr<cPlaneManager> mPlaneManager;
    std::weak_ptr<cSharedStateManager> mSharedStateManager;
    std::weak_ptr<zopVolumeApp::cPinManager> mPinManager;
    std::weak_ptr<zopMorphidex::cMorphidex> mMorphidex;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::weak_ptr<cUndoManager> mUndoManager;
    // The dataset the views show; set together with the dataset manager.
    std::function<std::shared_ptr<cQuoravexDataset>()> mCurrentDataset;

    std::shared_ptr<cQuoravexDataset> currentDataset() const
    {
        return mCurrentDataset ? mCurrentDataset() : nullptr;
    }
};

} // namespace Quoravex
