/*
 * Makes dataset switches and prosection loads undoable. The producer hands each step only the
 * earlier value; the step's constructor reads the new one from the dataset manager, so a change
 * must be recorded after it is made and before the next one. Undo and redo both end in applyValue,
 * which sets the given value through the manager.
 */
#include "app/state/cDatasetsUndoable.h"

#include "app/state/StateJSON.h"
#include "app/state/cStateServices.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"

namespace Quoravex
{

namespace
{

constexpr int kDatasetUndoTitle = 121;
constexpr int kDatasetRedoTitle = 160;

// The manager is held weakly by the services; the returned pointer keeps it alive while the caller
// uses it. A missing one is logged here, so callers just do nothing or use empty values.
std::shared_ptr<cDatasetManager> datasetManager()
{
    auto manager = cStateServices::get().mDatasetManager.lock();
    if (!manager)
        logStateProblem("no dataset manager for the undo step");
    return manager;
}

cDatasetManager::DatasetPtr currentDataset()
{
    auto manager = datasetManager();
    return manager ? manager->getCurrentDataset() : nullptr;
}

sActiveProsection activeProsection()
{
    auto manager = datasetManager();
    return manager ? sActiveProsection{manager->getActiveProsectionSeries(), manager->getActiveProsection()}
                   : sActiveProsection{};
}

} // namespace

void cDatasetsUndoableProducer::recordDatasetChange(cDatasetManager::DatasetPtr const&,
                                                    cDatasetManager::DatasetPtr const& previous)
{
    // shared_from_this requires that the producer is itself owned by a shared_ptr.
    addUndoable(std::make_shared<cDatasetsUndoable>(shared_from_this(), previous));
}

void cDatasetsUndoableProducer::recordProsectionChange(SeriesPtr const& series, ProsectionPtr const& previous)
{
    addUndoable(std::make_shared<cProsectionsUndoable>(shared_from_this(), series, previous));
}

cDatasetsUndoable::cDatasetsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                     cDatasetManager::DatasetPtr previous)
    : cValueUndoable(std::move(producer), currentDataset(), std::move(previous))
{
}

zopCore::cString cDatasetsUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kDatasetUndoTitle);
}

zopCore::cString cDatasetsUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kDatasetRedoTitle);
}

// The flag is ignored because restoring the old dataset and the new one take the same call.
void cDatasetsUndoable::applyValue(cDatasetManager::DatasetPtr const& dataset, bool)
{
    if (auto manager = datasetManager())
        manager->setCurrentDataset(dataset);
}

cProsectionsUndoable::cProsectionsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                           SeriesPtr series, ProsectionPtr previous)
    : cValueUndoable(std::move(producer), activeProsection(), {std::move(series), std::move(previous)})
{
}

void cProsectionsUndoable::applyValue(sActiveProsection const& active, bool)
{
    auto manager = datasetManager();
    if (!manager)
        return;
    // A prosection that cannot be set is logged and the exception stops here, so it does not reach
    // whoever runs the undo or redo.
    try
    {
        manager->setActiveProsection(active.mSeries, active.mProsection, false, cDatasetManager::kState);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        logStateProblem(std::string("prosection of the undo step not restored: ") + error.what());
    }
}

} // namespace Quoravex
