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

class cClassroomManager;
class cDatasetManager;
class cFavoritesManager;
class cMenuItemDirectory;
class cPlaneManager;
class cQuoravexDataset;
class cSharedStateManager;
class cUndoManager;
class cXRStateController;

// The shared objects of the running application that the model's classes work
// on, handed to them instead of being looked up in the property store. The
// application object owns the record and fills it during start-up in the order
// the managers are made (the planes, the shared states and the pins first, then
// the bookmarks, the classrooms and the headset controller, then the term
// database, the dataset manager, the undo manager and the menus); an object not
// yet made is empty. The record holds no manager alive: the application does.
struct sQuoravexServices
{
    std::weak_ptr<cPlaneManager> mPlaneManager;
    std::weak_ptr<cSharedStateManager> mSharedStateManager;
    std::weak_ptr<zopVolumeApp::cPinManager> mPinManager;
    std::weak_ptr<zopMorphidex::cMorphidex> mMorphidex;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::weak_ptr<cUndoManager> mUndoManager;
    std::weak_ptr<cFavoritesManager> mFavoritesManager;
    std::weak_ptr<cClassroomManager> mClassroomManager;
    std::weak_ptr<cXRStateController> mXRStateController;
    std::weak_ptr<cMenuItemDirectory> mMenuItemDirectory;
    // The dataset the views show; set together with the dataset manager.
    std::function<std::shared_ptr<cQuoravexDataset>()> mCurrentDataset;

    std::shared_ptr<cQuoravexDataset> currentDataset() const
    {
        return mCurrentDataset ? mCurrentDataset() : nullptr;
    }
};

} // namespace Quoravex
