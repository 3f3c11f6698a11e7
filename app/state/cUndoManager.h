#pragma once

#include "app/datasets/cDatasetManager.h"
#include "core/cScopedConnection.h"
#include "utilities/cUndoManager.h"
#include "volumeapp/PinTypes.h"

#include <map>
#include <memory>
#include <vector>

namespace zopMorphidex
{
class cIdentifiableObjectStateModelUndoableProducer;
}
namespace zopVolumeApp
{
class cPinManager;
class cPinSet;
class cPinUndoableProducer;
} // namespace zopVolumeApp

namespace zopUI
{
class cMenuItem;
}
namespace zopUtilities
{
class cUndoableProducer;
}

namespace Quoravex
{

class cDatasetsUndoableProducer;
class cHighlightColorUndoableProducer;
class cMenuItemDirectory;
class cModelTransformUndoableProducer;
class cPlaneManager;
class cPlaneStateUndoableProducer;

// The application's undo history. It owns a producer for every kind of
// undoable change of the model (the views' producers are handed to it through
// followProducer), binds them to the dataset manager, the current dataset and
// the pin manager it is handed, makes a switch between datasets and a
// prosection load one step each, and drives the Edit menu's Undo and Redo items.
class cUndoManager : public zopUtilities::cUndoManager
{
public:
    // Records the state changes of the manager's section planes; without one
    // plane state changes are not recorded.
    explicit cUndoManager(std::shared_ptr<cPlaneManager> const& planes = nullptr);
    ~cUndoManager() override;

    // Follows the manager's dataset switches, prosection loads and current
    // dataset (the one current now included).
    void bindDatasetManager(std::shared_ptr<cDatasetManager> const& manager);
    // Follows the manager's pin sets (those it holds now included).
    void bindPinManager(std::shared_ptr<zopVolumeApp::cPinManager> const& manager);
    // Drives the Undo and Redo items of the menus; the items of menus bound
    // before are let go, and none lets them go only.
    void setMenus(std::shared_ptr<cMenuItemDirectory> const& menus);

    // Empties the history and, the first time, lifts the suspension recording
    // starts with; the application calls it once its window is shown.
    void startRecording();

    std::shared_ptr<cPlaneStateUndoableProducer> getPlaneStateProducer() const { return mPlaneStateProducer; }

    // Records the undoables of a producer made elsewhere: the views' own
    // producers (the cross-section and dissection areas) belong to the UI,
    // which hands them here. The producer may outlive this manager.
    void followProducer(std::shared_ptr<zopUtilities::cUndoableProducer> const& producer);

private:
    template <typename T, typename... Args>
    std::shared_ptr<T> makeProducer(Args&&... args);
    void bindMenuItems(cMenuItemDirectory const& menus);
    void unbindMenuItems();
    void onPinSetAdded(std::shared_ptr<zopVolumeApp::cPinSet> const& pinSet, zopVolumeApp::PinSetType type);
    void onPinSetRemoved(zopVolumeApp::PinSetType type);
    void onDatasetChanging(cDatasetManager::DatasetPtr const& previous);
    void onDatasetChanged(cDatasetManager::DatasetPtr const& dataset,
                          cDatasetManager::DatasetPtr const& previous);
    void onProsectionChanging(ProsectionPtr const& previous);
    void onProsectionChanged();
    void followDataset(cDatasetManager::DatasetPtr const& dataset);
    void leaveDataset(cDatasetManager::DatasetPtr const& dataset);

    std::shared_ptr<cDatasetsUndoableProducer> mDatasetsProducer;
    std::shared_ptr<cHighlightColorUndoableProducer> mHighlightColorProducer;
    std::shared_ptr<cModelTransformUndoableProducer> mModelTransformProducer;
    SeriesPtr mRememberedSeries;
    ProsectionPtr mRememberedProsection;
    std::shared_ptr<zopMorphidex::cIdentifiableObjectStateModelUndoableProducer> mStateModelProducer;
    std::shared_ptr<cPlaneStateUndoableProducer> mPlaneStateProducer;
    std::map<zopVolumeApp::PinSetType, std::shared_ptr<zopVolumeApp::cPinUndoableProducer>> mPinProducers;

    std::weak_ptr<cDatasetManager> mDatasetManager;
    cDatasetManager::DatasetPtr mFollowedDataset;
    // Whether the group of a dataset switch or of a prosection load is open, so
    // that a switch to no dataset or an abandoned load never leaves one open.
    bool mDatasetGroupOpen = false;
    bool mProsectionGroupOpen = false;
    bool mStarted = false;
    // Last, so that the listeners go before what they use.
    std::vector<zopCore::cScopedConnection> mProducerConnections;
    std::vector<zopCore::cScopedConnection> mManagerConnections;
    std::vector<zopCore::cScopedConnection> mMenuConnections;
    std::vector<zopCore::cScopedConnection> mDatasetConnections; // of mFollowedDataset
};

} // namespace Quoravex
