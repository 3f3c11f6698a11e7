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

std::shared_ptr<cDatasetManager> datasetManager()
{
    auto manager = cStateServices::get().mDatasetManager.lock();
    if (!manager)
        logStateProblem("no dataset manager for the undo step");
    return manager;
}

} // namespace

void cDatasetsUndoableProducer::recordDatasetChange(cDatasetManager::DatasetPtr const&,
                                                    cDatasetManager::DatasetPtr const& previous)
{
    addUndoable(std::make_shared<cDatasetsUndoable>(shared_from_this(), previous));
}

void cDatasetsUndoableProducer::recordProsectionChange(cDatasetManager::SeriesPtr const& series,
                                                       cDatasetManager::ProsectionPtr const& previous)
{
    addUndoable(std::make_shared<cProsectionsUndoable>(shared_from_this(), series, previous));
}

cDatasetsUndoable::cDatasetsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                     cDatasetManager::DatasetPtr previous)
    : cStateUndoable(std::move(producer)), mBefore(std::move(previous))
{
    if (auto manager = datasetManager())
        mAfter = manager->getCurrentDataset();
}

zopCore::cString cDatasetsUndoable::getUndoTitle() const
{
    return zopCore::cNativeLocalization::getString(kDatasetUndoTitle);
}

zopCore::cString cDatasetsUndoable::getRedoTitle() const
{
    return zopCore::cNativeLocalization::getString(kDatasetRedoTitle);
}

void cDatasetsUndoable::apply(bool after)
{
    if (auto manager = datasetManager())
        manager->setCurrentDataset(after ? mAfter : mBefore);
}

cProsectionsUndoable::cProsectionsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                                           cDatasetManager::SeriesPtr series,
                                           cDatasetManager::ProsectionPtr previous)
    : cStateUndoable(std::move(producer)), mBeforeSeries(std::move(series)),
      mBeforeProsection(std::move(previous))
{
    if (auto manager = datasetManager())
    {
        mAfterSeries = manager->getActiveProsectionSeries();
        mAfterProsection = manager->getActiveProsection();
    }
}

void cProsectionsUndoable::apply(bool after)
{
    auto manager = datasetManager();
    if (!manager)
        return;
    try
    {
        manager->setActiveProsection(after ? mAfterSeries : mBeforeSeries,
                                     after ? mAfterProsection : mBeforeProsection, false,
                                     cDatasetManager::kState);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        logStateProblem(std::string("prosection of the undo step not restored: ") + error.what());
    }
}

} // namespace Quoravex
