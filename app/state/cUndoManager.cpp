/*
 * Collects undoable changes from many producers into one history. Each producer's event leads to
 * addUndoable, while the manager events decide which dataset and pin sets the producers watch. A
 * dataset switch or prosection load arrives as a pair of events: the changing one opens a group,
 * the changed one records the step and closes it. The flags for open groups keep the pairs
 * balanced when one half does not come. Listeners capture this object by raw pointer, so their
 * connections must not outlive it.
 */
#include "app/state/cUndoManager.h"

#include "app/base/cMenuItemDirectory.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/StateJSON.h"
#include "app/state/cDatasetsUndoable.h"
#include "app/state/cHighlightColorUndoable.h"
#include "app/state/cModelTransformUndoable.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cPlaneStateUndoable.h"
#include "app/state/cViewState.h"
#include "core/cNativeLocalization.h"
#include "morphidex/cIdentifiableObjectStateModelUndoable.h"
#include "morphidex/cMorphidexStateModel.h"
#include "ui/cMenuItem.h"
#include "utilities/cUndoableProducer.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinUndoableProducer.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

namespace Quoravex
{

namespace
{

constexpr int kDefaultUndoTitle = 118;
constexpr int kDefaultRedoTitle = 119;
constexpr int kDatasetUndoTitle = 121;
constexpr int kDatasetRedoTitle = 160;

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// Undo (or Redo) chosen undoes (or redoes); validated, the item is enabled and
// titled after the history's next step.
void bindHistoryItem(cUndoManager& manager, std::shared_ptr<zopUI::cMenuItem> const& item, bool undoing,
                     std::vector<zopCore::cScopedConnection>& connections)
{
    // A menu directory without this item is accepted; the other item still gets bound.
    if (!item)
        return;
    connections.emplace_back(item, item->selected,
                             [&manager, undoing](zopUI::cMenuItem const&)
                             { undoing ? manager.undo() : manager.redo(); });
    // The item passes its enabled flag and title by reference, and the handler overwrites both on
    // each update.
    connections.emplace_back(item, item->update,
                             [&manager, undoing](bool& enabled, zopCore::cString& title)
                             {
                                 enabled = undoing ? manager.isUndoAvailable() : manager.isRedoAvailable();
                                 title = undoing ? manager.getUndoTitle() : manager.getRedoTitle();
                             });
}

} // namespace

// Creates a producer and routes its undoables into this history. The caller stores the returned
// pointer, since the typed handle is needed later to bind the producer or to record through it.
template <typename T, typename... Args>
std::shared_ptr<T> cUndoManager::makeProducer(Args&&... args)
{
    auto producer = std::make_shared<T>(std::forward<Args>(args)...);
    mProducerConnections.emplace_back(producer, producer->getUndoableEvent(),
                                      [this](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                      { addUndoable(undoable); });
    return producer;
}

// Same wiring as makeProducer, but no typed handle is kept in a member, so the producer's owner
// remains responsible for configuring it.
void cUndoManager::followProducer(std::shared_ptr<zopUtilities::cUndoableProducer> const& producer)
{
    mProducerConnections.emplace_back(producer, producer->getUndoableEvent(),
                                      [this](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                      { addUndoable(undoable); });
}

cUndoManager::cUndoManager(std::shared_ptr<cPlaneManager> const& planes)
    : zopUtilities::cUndoManager(localized(kDefaultUndoTitle), localized(kDefaultRedoTitle))
{
    mStateModelProducer = makeProducer<zopMorphidex::cIdentifiableObjectStateModelUndoableProducer>();
    mDatasetsProducer = makeProducer<cDatasetsUndoableProducer>();
    if (!planes)
        logStateProblem("undo: no plane manager; plane state changes are not recorded");
    // Without a plane manager the producer is still created, with an empty plane list, so
    // getPlaneStateProducer returns an object in either case.
    mPlaneStateProducer = makeProducer<cPlaneStateUndoableProducer>(
        planes ? planes->getPlanes() : std::vector<std::shared_ptr<zopVolumeApp::cPlane>>());
    mHighlightColorProducer = makeProducer<cHighlightColorUndoableProducer>();
    mModelTransformProducer = makeProducer<cModelTransformUndoableProducer>();
    // A pin set type not listed here has no entry in the map, and the pin set handlers ignore it.
    for (auto type : {zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D,
                      zopVolumeApp::kPinSetTypeProsection, zopVolumeApp::kPinSetTypeUserProsection})
        mPinProducers[type] = makeProducer<zopVolumeApp::cPinUndoableProducer>(type);
}

cUndoManager::~cUndoManager() = default;

void cUndoManager::startRecording()
{
    // The history is emptied on every call, but mStarted limits the resume to the first one.
    clear();
    if (!mStarted)
        resumeRecording();
    mStarted = true;
}

void cUndoManager::setMenus(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    // The old items are released before the null check, so passing null unbinds them, and replaced
    // menus no longer drive this history.
    unbindMenuItems();
    if (menus)
        bindMenuItems(*menus);
}

void cUndoManager::bindDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    if (!manager)
        return;
    // Held weakly, so the undo history does not keep the dataset manager alive; users must lock it
    // and cope with null.
    mDatasetManager = manager;
    // The vector is shared with bindPinManager. Clearing it here would also cut the pin set
    // listeners.
    auto& connections = mManagerConnections;
    connections.emplace_back(manager, manager->mDatasetChangingEvent,
                             [this](auto const&, auto const& previous) { onDatasetChanging(previous); });
    connections.emplace_back(manager, manager->mDatasetChangedEvent,
                             [this](auto const& dataset, auto const& previous)
                             { onDatasetChanged(dataset, previous); });
    connections.emplace_back(manager, manager->mProsectionChangingEvent,
                             [this](auto const&, auto const& previous) { onProsectionChanging(previous); });
    connections.emplace_back(manager, manager->mProsectionChangedEvent,
                             [this](auto const&) { onProsectionChanged(); });
    // A dataset that is already current fires no change event for this listener, so it is followed
    // directly.
    if (manager->getCurrentDataset())
        followDataset(manager->getCurrentDataset());
}

void cUndoManager::bindMenuItems(cMenuItemDirectory const& menus)
{
    bindHistoryItem(*this, menus.findMenuItem("Undo"), true, mMenuConnections);
    bindHistoryItem(*this, menus.findMenuItem("Redo"), false, mMenuConnections);
}

void cUndoManager::unbindMenuItems()
{
    mMenuConnections.clear();
}

void cUndoManager::bindPinManager(std::shared_ptr<zopVolumeApp::cPinManager> const& manager)
{
    if (!manager)
        return;
    mManagerConnections.emplace_back(manager, manager->getPinSetAddedEvent(),
                                     [this](auto const& pinSet, zopVolumeApp::PinSetType type)
                                     { onPinSetAdded(pinSet, type); });
    mManagerConnections.emplace_back(manager, manager->getPinSetRemovedEvent(),
                                     [this](auto const&, zopVolumeApp::PinSetType type)
                                     { onPinSetRemoved(type); });
    // Sets added before the connection was made raised no event here, so they go through the same
    // handler by hand.
    for (auto const& [type, pinSet] : manager->getPinSetMap())
        onPinSetAdded(pinSet, type);
}

void cUndoManager::onPinSetAdded(std::shared_ptr<zopVolumeApp::cPinSet> const& pinSet,
                                 zopVolumeApp::PinSetType type)
{
    auto producer = mPinProducers.find(type);
    if (producer == mPinProducers.end())
        return;
    producer->second->setPinSet(pinSet);
    producer->second->setUndoEnabled(false);
}

// The dataset pins' producer stays bound to its set.
void cUndoManager::onPinSetRemoved(zopVolumeApp::PinSetType type)
{
    auto producer = mPinProducers.find(type);
    if (producer == mPinProducers.end() || type == zopVolumeApp::kPinSetTypeDataset)
        return;
    producer->second->setUndoEnabled(true);
    producer->second->setPinSet(nullptr);
}

void cUndoManager::onDatasetChanging(cDatasetManager::DatasetPtr const& previous)
{
    // A group still open means the previous switch never reported its end. It is closed first so
    // that the new group does not nest inside it.
    if (mDatasetGroupOpen)
        endGroup();
    beginGroup(localized(kDatasetUndoTitle), localized(kDatasetRedoTitle));
    mDatasetGroupOpen = true;
    // Stops listening to the old dataset's colours and model transforms, so changes made to them
    // during the switch are not recorded as separate edits.
    leaveDataset(previous);
}

// Fired for a switch to no dataset too: the group opened before the switch
// always closes here.
void cUndoManager::onDatasetChanged(cDatasetManager::DatasetPtr const& dataset,
                                    cDatasetManager::DatasetPtr const& previous)
{
    // Must come before endGroup, so that the switch is recorded inside the group opened for it.
    mDatasetsProducer->recordDatasetChange(dataset, previous);
    if (mDatasetGroupOpen)
        endGroup();
    mDatasetGroupOpen = false;
    // Normally a no-op, because onDatasetChanging has already left the old dataset. It matters
    // when that event did not come: otherwise listeners of two datasets would be active together.
    leaveDataset(mFollowedDataset);
    if (dataset)
        followDataset(dataset);
}

void cUndoManager::onProsectionChanging(ProsectionPtr const& previous)
{
    if (mProsectionGroupOpen)
        endGroup();
    auto manager = mDatasetManager.lock();
    // The series is read now, before the load, because the undo step needs the one that was active
    // then. It is null if the manager is gone.
    mRememberedSeries = manager ? manager->getActiveProsectionSeries() : nullptr;
    mRememberedProsection = previous;
    beginGroup("Undo Prosection Load", "Redo Prosection Load");
    mProsectionGroupOpen = true;
}

void cUndoManager::onProsectionChanged()
{
    // With no open group nothing was remembered, so there is no earlier prosection to record.
    if (!mProsectionGroupOpen)
        return;
    mDatasetsProducer->recordProsectionChange(mRememberedSeries, mRememberedProsection);
    endGroup();
    mProsectionGroupOpen = false;
    // Drops the shared ownership, so this object does not keep the previous series and prosection
    // alive after the load.
    mRememberedSeries.reset();
    mRememberedProsection.reset();
}

// The dataset must not be null; both callers check. Connections are appended, so a previously
// followed dataset has to be left first.
void cUndoManager::followDataset(cDatasetManager::DatasetPtr const& dataset)
{
    mFollowedDataset = dataset;
    mStateModelProducer->setIdentifiableObjectStateModel(dataset->getIdentifiableObjectStateModel());
    if (auto table = dataset->getColorTable())
        mDatasetConnections.emplace_back(table, table->mColorsChangedEvent,
                                         [this](auto const& previous)
                                         { mHighlightColorProducer->recordColorChange(previous); });
    // The handler captures a weak pointer, so the connection does not itself keep the dataset
    // alive.
    std::weak_ptr<cQuoravexDataset> weakDataset = dataset;
    mDatasetConnections.emplace_back(
        dataset, dataset->getModelTransformEvent(),
        [this, weakDataset](unsigned index, auto const&, zopMath::RigidBodyTransformT<float> const& previous)
        {
            auto followed = weakDataset.lock();
            // A transform is dropped when the dataset is gone, the index is past the models or
            // there is no state model to translate the id. With three models, index 2 is the last
            // one accepted.
            if (!followed || index >= followed->getModels().size() || !followed->getMorphidexStateModel())
                return;
            auto objectId = followed->getModels()[index]->getStructureId();
            // The step is keyed by structure id, not by the model's index in this dataset.
            mModelTransformProducer->recordTransformChange(
                followed->getMorphidexStateModel()->getStructureIdForObjectId(objectId), previous);
        });
}

void cUndoManager::leaveDataset(cDatasetManager::DatasetPtr const& dataset)
{
    // A dataset other than the followed one is ignored, so a late or mismatched event cannot cut
    // the current listeners.
    if (!dataset || dataset != mFollowedDataset)
        return;
    mDatasetConnections.clear();
    // The argument may be a reference to mFollowedDataset itself, so it must not be used after
    // this reset.
    mFollowedDataset.reset();
}

} // namespace Quoravex
