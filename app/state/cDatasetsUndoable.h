#pragma once

#include "app/datasets/cDatasetManager.h"
#include "app/state/cValueUndoable.h"
#include "utilities/cUndoableProducer.h"

#include <memory>

namespace Quoravex
{

// Records dataset switches and prosection loads.
class cDatasetsUndoableProducer : public zopUtilities::cUndoableProducer
{
public:
    // After the switch: the dataset manager's current dataset is the new one.
    void recordDatasetChange(cDatasetManager::DatasetPtr const& dataset,
                             cDatasetManager::DatasetPtr const& previous);
    // After the load: the active series and prosection are the new ones.
    void recordProsectionChange(SeriesPtr const& series, ProsectionPtr const& previous);
};

// A switch of the current dataset.
class cDatasetsUndoable : public cValueUndoable<cDatasetManager::DatasetPtr>
{
public:
    cDatasetsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer,
                      cDatasetManager::DatasetPtr previous);

    zopCore::cString getUndoTitle() const override;
    zopCore::cString getRedoTitle() const override;
    size_t getSize() const override { return 28; }

private:
    void applyValue(cDatasetManager::DatasetPtr const& dataset, bool after) override;
};

// The active prosection and the series it belongs to.
struct sActiveProsection
{
    SeriesPtr mSeries;
    ProsectionPtr mProsection;
};

// A prosection load; undoing it restores the earlier prosection without its linked state.
class cProsectionsUndoable : public cValueUndoable<sActiveProsection>
{
public:
    cProsectionsUndoable(std::shared_ptr<zopUtilities::cUndoableProducer> producer, SeriesPtr series,
                         ProsectionPtr previous);

    zopCore::cString getUndoTitle() const override { return "Undo Prosection Load"; }
    zopCore::cString getRedoTitle() const override { return "Redo Prosection Load"; }
    size_t getSize() const override { return 44; }

private:
    void applyValue(sActiveProsection const& active, bool after) override;
};

} // namespace Quoravex
