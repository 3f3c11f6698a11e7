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
std::shared_ptr<zopUI::cMenuItem> bindHistoryItem(cUndoManager& manager,
                                                  std::shared_ptr<zopUI::cMenuItem> item, bool undoing)
{
    if (!item)
        return nullptr;
    item->selected.connect(&manager, [&manager, undoing](zopUI::cMenuItem const&)
                           { undoing ? manager.undo() : manager.redo(); });
    item->update.connect(&manager,
                         [&manager, undoing](bool& enabled, zopCore::cString& title)
                         {
                             enabled = undoing ? manager.isUndoAvailable() : manager.isRedoAvailable();
                             title = undoing ? manager.getUndoTitle() : manager.getRedoTitle();
                         });
    return item;
}

} // namespace

template <typename T, typename... Args>
std::shared_ptr<T> cUndoManager::makeProducer(Args&&... args)
{
    auto producer = std::make_shared<T>(std::forward<Args>(args)...);
    producer->getUndoableEvent().connect(this, [this](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                         { addUndoable(undoable); });
    return producer;
}

void cUndoManager::followProducer(std::shared_ptr<zopUtilities::cUndoableProducer> const& producer)
{
    producer->getUndoableEvent().connect(this, [this](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                         { addUndoable(undoable); });
    mFollowedProducers.push_back(producer);
}

cUndoManager::cUndoManager(std::shared_ptr<cPlaneManager> const& planes)
    : zopUtilities::cUndoManager(localized(kDefaultUndoTitle), localized(kDefaultRedoTitle))
{
    mStateModelProducer = makeProducer<zopMorphidex::cIdentifiableObjectStateModelUndoableProducer>();
    mDatasetsProducer = makeProducer<cDatasetsUndoableProducer>();
    if (!planes)
        logStateProblem("undo: no plane manager; plane state changes are not recorded");
    mPlaneStateProducer = makeProducer<cPlaneStateUndoableProducer>(
        planes ? planes->getPlanes() : std::vector<std::shared_ptr<zopVolumeApp::cPlane>>());
    mHighlightColorProducer = makeProducer<cHighlightColorUndoableProducer>();
    mModelTransformProducer = makeProducer<cModelTransformUndoableProducer>();
    for (auto type : {zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D,
                      zopVolumeApp::kPinSetTypeProsection, zopVolumeApp::kPinSetTypeUserProsection})
        mPinProducers[type] = makeProducer<zopVolumeApp::cPinUndoableProducer>(type);
}

cUndoManager::~cUndoManager()
{
    if (auto manager = mDatasetManager.lock())
    {
        manager->mDatasetChangingEvent.disconnect(this);
        manager->mDatasetChangedEvent.disconnect(this);
        manager->mProsectionChangingEvent.disconnect(this);
        manager->mProsectionChangedEvent.disconnect(this);
    }
    if (auto manager = mPinManager.lock())
    {
        manager->getPinSetAddedEvent().disconnect(this);
        manager->getPinSetRemovedEvent().disconnect(this);
    }
    leaveDataset(mFollowedDataset);
    unbindMenuItems();
    for (auto const& weak : mFollowedProducers)
        if (auto const producer = weak.lock())
            producer->getUndoableEvent().disconnect(this);
}

void cUndoManager::startRecording()
{
    clear();
    if (!mStarted)
        resumeRecording();
    mStarted = true;
}

void cUndoManager::setMenus(std::shared_ptr<cMenuItemDirectory> const& menus)
{
    unbindMenuItems();
    if (menus)
        bindMenuItems(*menus);
}

void cUndoManager::bindDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    if (!manager)
        return;
    mDatasetManager = manager;
    manager->mDatasetChangingEvent.connect(this, [this](auto const&, auto const& previous)
                                           { onDatasetChanging(previous); });
    manager->mDatasetChangedEvent.connect(this, [this](auto const& dataset, auto const& previous)
                                          { onDatasetChanged(dataset, previous); });
    manager->mProsectionChangingEvent.connect(this, [this](auto const&, auto const& previous)
                                              { onProsectionChanging(previous); });
    manager->mProsectionChangedEvent.connect(this, [this](auto const&) { onProsectionChanged(); });
    if (manager->getCurrentDataset())
        followDataset(manager->getCurrentDataset());
}

void cUndoManager::bindMenuItems(cMenuItemDirectory const& menus)
{
    mUndoItem = bindHistoryItem(*this, menus.findMenuItem("Undo"), true);
    mRedoItem = bindHistoryItem(*this, menus.findMenuItem("Redo"), false);
}

void cUndoManager::unbindMenuItems()
{
    for (auto const& weak : {mUndoItem, mRedoItem})
        if (auto const item = weak.lock())
        {
            item->selected.disconnect(this);
            item->update.disconnect(this);
        }
    mUndoItem.reset();
    mRedoItem.reset();
}

void cUndoManager::bindPinManager(std::shared_ptr<zopVolumeApp::cPinManager> const& manager)
{
    if (!manager)
        return;
    mPinManager = manager;
    manager->getPinSetAddedEvent().connect(this, [this](auto const& pinSet, zopVolumeApp::PinSetType type)
                                           { onPinSetAdded(pinSet, type); });
    manager->getPinSetRemovedEvent().connect(this, [this](auto const&, zopVolumeApp::PinSetType type)
                                             { onPinSetRemoved(type); });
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
    if (mDatasetGroupOpen)
        endGroup();
    beginGroup(localized(kDatasetUndoTitle), localized(kDatasetRedoTitle));
    mDatasetGroupOpen = true;
    leaveDataset(previous);
}

// Fired for a switch to no dataset too: the group opened before the switch
// always closes here.
void cUndoManager::onDatasetChanged(cDatasetManager::DatasetPtr const& dataset,
                                    cDatasetManager::DatasetPtr const& previous)
{
    mDatasetsProducer->recordDatasetChange(dataset, previous);
    if (mDatasetGroupOpen)
        endGroup();
    mDatasetGroupOpen = false;
    leaveDataset(mFollowedDataset);
    if (dataset)
        followDataset(dataset);
}

void cUndoManager::onProsectionChanging(ProsectionPtr const& previous)
{
    if (mProsectionGroupOpen)
        endGroup();
    auto manager = mDatasetManager.lock();
    mRememberedSeries = manager ? manager->getActiveProsectionSeries() : nullptr;
    mRememberedProsection = previous;
    beginGroup("Undo Prosection Load", "Redo Prosection Load");
    mProsectionGroupOpen = true;
}

void cUndoManager::onProsectionChanged()
{
    if (!mProsectionGroupOpen)
        return;
    mDatasetsProducer->recordProsectionChange(mRememberedSeries, mRememberedProsection);
    endGroup();
    mProsectionGroupOpen = false;
    mRememberedSeries.reset();
    mRememberedProsection.reset();
}

void cUndoManager::followDataset(cDatasetManager::DatasetPtr const& dataset)
{
    mFollowedDataset = dataset;
    mStateModelProducer->setIdentifiableObjectStateModel(dataset->getIdentifiableObjectStateModel());
    if (auto table = dataset->getColorTable())
        table->mColorsChangedEvent.connect(this, [this](auto const& previous)
                                           { mHighlightColorProducer->recordColorChange(previous); });
    std::weak_ptr<cQuoravexDataset> weakDataset = dataset;
    dataset->getModelTransformEvent().connect(
        this,
        [this, weakDataset](unsigned index, auto const&, zopMath::RigidBodyTransformT<float> const& previous)
        {
            auto followed = weakDataset.lock();
            if (!followed || index >= followed->getModels().size() || !followed->getMorphidexStateModel())
                return;
            auto objectId = followed->getModels()[index]->getStructureId();
            mModelTransformProducer->recordTransformChange(
                followed->getMorphidexStateModel()->getStructureIdForObjectId(objectId), previous);
        });
}

void cUndoManager::leaveDataset(cDatasetManager::DatasetPtr const& dataset)
{
    if (!dataset)
        return;
    if (auto table = dataset->getColorTable())
        table->mColorsChangedEvent.disconnect(this);
    dataset->getModelTransformEvent().disconnect(this);
    if (dataset == mFollowedDataset)
        mFollowedDataset.reset();
}

} // namespace Quoravex
