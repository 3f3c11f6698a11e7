#pragma once

#include "app/datasets/DatasetLoadState.h"
#include "app/datasets/cDatasetLookup.h"
#include "app/datasets/cProsectionActivation.h"
#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/cProgress.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "dataset/cNetworkDatasetReference.h"
#include "json11.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Quoravex
{

// The application's datasets: the selectable ones in catalogue order, the one
// being loaded for a switch, the current one, the prosection series of the
// prosection datasets with the active prosection, and the map from structure ids
// of older states to the current ones. Published as the dataset manager property;
// switching, prosection activation and lookups run on the main thread.
class cDatasetManager : public zopCore::cErrorProducer
{
public:
    using DatasetPtr = std::shared_ptr<cQuoravexDataset>;
    using StructureIdMap = std::multimap<uint16_t, uint16_t>;
    // (new dataset, old dataset)
    using DatasetEvent = zopCore::EventBase<DatasetPtr, DatasetPtr>;
    // (new prosection, old prosection)
    using ProsectionChangingEvent = zopCore::EventBase<ProsectionPtr, ProsectionPtr>;
    using ProsectionChangedEvent = zopCore::EventBase<ProsectionPtr>;

    enum ProsectionLoadSource : int32_t
    {
        kUser = 0,
        kState = 1
    };

    // The string of the fatal error that ends the start-up without datasets.
    static constexpr int kDatasetsNotLoadedText = 327;
    // Listed position that appends.
    static constexpr uint64_t kAppend = static_cast<uint64_t>(-1);

    // Reads the structure id map from the application's resources and keeps the
    // current dataset's cross-section transform and view width in step with the
    // cross-section transform and slice width properties.
    cDatasetManager();
    ~cDatasetManager() override;
    cDatasetManager(cDatasetManager const&) = delete;
    cDatasetManager& operator=(cDatasetManager const&) = delete;

    // Loads the first dataset (every dataset with "loadAllDatasetsOnStartup"),
    // then the prosection datasets, whose series it keeps while they leave the
    // selectable list. 0 when datasets are loaded; 1, after a fatal error, when
    // no selectable dataset is left. Runs on the start-up thread.
    virtual int loadDatasets(std::shared_ptr<zopCore::cProgress> progress);

    // One reference per element of a JSON array; nothing for any other value.
    static std::vector<zopImaging::cNetworkDatasetReference> parseDatasetReferences(json11::Json const& json);
    // Inserts before the position; a position at or past the end appends.
    void insertDataset(DatasetPtr dataset, uint64_t position);

    std::vector<DatasetPtr> const& getDatasets() const { return mDatasets; }
    DatasetPtr getCurrentDataset() const { return mCurrentDataset; }
    DatasetPtr getLoadingDataset() const { return mLoadingDataset; }
    StructureIdMap const& getStructureIdMap() const { return mStructureIdMap; }
    std::vector<SeriesPtr> getProsectionSeriesList() const { return mProsectionSeriesList; }
    // The first series of exactly that name (letter case counts); empty when none.
    SeriesPtr findProsectionSeries(zopCore::cString const& name) const;
    SeriesPtr getActiveProsectionSeries() const { return mProsections.getActiveSeries(); }
    ProsectionPtr getActiveProsection() const { return mProsections.getActiveProsection(); }

    // Switching the current dataset (cDatasetManagerSwitching.cpp). Callable from
    // any thread: the switch runs on the main thread and the caller waits for it.
    // A dataset that is not loaded is loaded first under a modal progress.
    void setCurrentDataset(DatasetPtr dataset);
    void setCurrentDatasetThreadedProgress(DatasetPtr dataset);
    void onLoadingDatasetStateChanged(DatasetLoadState state);

    // Prosection activation (cProsectionActivation). Main thread; the
    // prosection loads on a worker and the changed event announces the end.
    // Throws zopCore::cExceptionBase "Can't activate prosection that is not
    // present in the series" before anything changes when no series holds it.
    void setActiveProsection(SeriesPtr series, ProsectionPtr prosection, bool applyLinkedState,
                             ProsectionLoadSource source);
    // The manager that fetches and applies the state a prosection links to;
    // without one a prosection opens without its linked state.
    void setSharedStateManager(std::shared_ptr<cSharedStateManager> const& manager)
    {
        mProsections.setSharedStateManager(manager);
    }

    // Lookup by identifier (cDatasetLookup over the selectable datasets). Main thread.
    DatasetPtr findDataset(zopCore::cString const& identifier, DatasetMatchType matchType) const;
    void datasetByIdentifier(zopCore::cString const& identifier, DatasetMatchType matchType,
                             std::function<void(DatasetPtr)> callback) const;
    void approveDataset(sDatasetMatch const& match, std::function<void(bool)> callback) const;

    DatasetEvent mDatasetChangingEvent;
    DatasetEvent mDatasetChangedEvent;
    DatasetEvent mDatasetSwitchedEvent;
    zopCore::EventBase<> mProsectionSeriesListChangedEvent;
    ProsectionChangingEvent mProsectionChangingEvent;
    ProsectionChangedEvent mProsectionChangedEvent;

protected:
    // The loading stops for a reason the user is told in a box: the application's
    // own error of level 3 with the text, through this manager's producer.
    void reportFatal(zopCore::cString const& message);
    // The loading of the datasets failed as a whole: a level 3 record of text 327
    // for the system log. The start-up that asked for the loading tells the user
    // the same words (a second box would only repeat them).
    void reportLoadFailed();

private:
    void readStructureIdMap();
    void collectProsectionSeries();
    void leaveCurrentDataset(DatasetPtr const& next);
    void followDataset(DatasetPtr const& dataset);

    StructureIdMap mStructureIdMap;
    std::vector<DatasetPtr> mDatasets;
    DatasetPtr mLoadingDataset;
    DatasetPtr mCurrentDataset;
    std::vector<SeriesPtr> mProsectionSeriesList;
    cProsectionActivation mProsections;
    std::vector<zopCore::cScopedConnection> mCurrentDatasetConnections;
};

} // namespace Quoravex
