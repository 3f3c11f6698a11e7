#include "app/datasets/cDatasetManager.h"

#include "app/base/QRXProperty.h"
#include "app/base/cQuoravexError.h"
#include "app/datasets/DatasetPreferences.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/StringToInt.h"
#include "core/cError.h"
#include "core/cNativeLocalization.h"
#include "io/JSON.h"
#include "io/Resources.h"
#include "utilities/cConcreteProgress.h"
#include "utilities/cSubProgress.h"
#include "volumeapp/cProsectionSeries.h"

#include <algorithm>

namespace Quoravex
{

cDatasetManager::cDatasetManager()
    : mProsections(mProsectionChangingEvent, mProsectionChangedEvent, [this] { return mCurrentDataset; })
{
    readStructureIdMap();
    QRXPropertyStore::addPropertyListener(
        QRXProperty::kModelTransform, this,
        [this](QRXProperty, boost::any value)
        {
            if (mCurrentDataset && !value.empty())
                mCurrentDataset->setCrossSectionTransform(
                    boost::any_cast<zopMath::RigidBodyTransformT<float>>(value));
        });
    QRXPropertyStore::addPropertyListener(QRXProperty::kSliceWidth, this,
                                          [this](QRXProperty, boost::any value)
                                          {
                                              if (mCurrentDataset && !value.empty())
                                                  mCurrentDataset->setViewWidth(
                                                      boost::any_cast<float>(value));
                                          });
}

cDatasetManager::~cDatasetManager()
{
    QRXPropertyStore::removeListeners(this);
}

void cDatasetManager::readStructureIdMap()
{
    std::shared_ptr<zopIO::cInputStream> stream =
        zopIO::openResourceInputStream(zopCore::cString("v5-structure-to-v6-structure-map.json"));
    json11::Json const map = zopIO::parseJSONStream(stream);
    for (auto const& [name, ids] : map.object_items())
    {
        auto const older = static_cast<uint16_t>(zopCore::stringToInt(zopCore::cString(name)));
        for (json11::Json const& id : ids.array_items())
            mStructureIdMap.emplace(older, static_cast<uint16_t>(id.int_value()));
    }
}

std::vector<zopImaging::cNetworkDatasetReference>
cDatasetManager::parseDatasetReferences(json11::Json const& json)
{
    std::vector<zopImaging::cNetworkDatasetReference> references;
    for (json11::Json const& entry : json.array_items())
        references.emplace_back(entry);
    return references;
}

void cDatasetManager::insertDataset(DatasetPtr dataset, uint64_t position)
{
    auto at =
        position >= mDatasets.size() ? mDatasets.end() : mDatasets.begin() + static_cast<long>(position);
    mDatasets.insert(at, std::move(dataset));
}

SeriesPtr cDatasetManager::findProsectionSeries(zopCore::cString const& name) const
{
    for (SeriesPtr const& series : mProsectionSeriesList)
        if (series->getName() == name)
            return series;
    return nullptr;
}

cDatasetManager::DatasetPtr cDatasetManager::findDataset(zopCore::cString const& identifier,
                                                         DatasetMatchType matchType) const
{
    int score = 0;
    return cDatasetLookup(mDatasets, mCurrentDataset).find(identifier, matchType, score);
}

void cDatasetManager::datasetByIdentifier(zopCore::cString const& identifier, DatasetMatchType matchType,
                                          std::function<void(DatasetPtr)> callback) const
{
    cDatasetLookup(mDatasets, mCurrentDataset).byIdentifier(identifier, matchType, std::move(callback));
}

void cDatasetManager::approveDataset(sDatasetMatch const& match, std::function<void(bool)> callback) const
{
    cDatasetLookup::approve(match, std::move(callback));
}

void cDatasetManager::setActiveProsection(SeriesPtr series, ProsectionPtr prosection, bool applyLinkedState,
                                          ProsectionLoadSource source)
{
    mProsections.activate(mProsectionSeriesList, std::move(series), std::move(prosection), applyLinkedState,
                          source == kState);
}

void cDatasetManager::reportFatal(zopCore::cString const& message)
{
    dispatchError(std::make_shared<cQuoravexError>(3, message, zopCore::cString()));
}

void cDatasetManager::reportLoadFailed()
{
    dispatchError(std::make_shared<zopCore::cError>(
        3, zopCore::cNativeLocalization::getString(kDatasetsNotLoadedText)));
}

int cDatasetManager::loadDatasets(std::shared_ptr<zopCore::cProgress> progress)
{
    if (mDatasets.empty())
    {
        reportLoadFailed();
        return 1;
    }
    size_t const count =
        QRXPropertyStore::getBoolProperty(QRXProperty::kLoadAllDatasetsOnStartup) ? mDatasets.size() : 1;
    std::shared_ptr<zopUtilities::cSubProgress> steps;
    if (progress)
        steps = std::make_shared<zopUtilities::cSubProgress>(progress, (1.0f - progress->getProgress()) /
                                                                           static_cast<float>(count));
    // The list is copied: a dataset's load must not see the list change.
    std::vector<DatasetPtr> const toLoad(mDatasets.begin(), mDatasets.begin() + static_cast<long>(count));
    for (DatasetPtr const& dataset : toLoad)
    {
        dataset->load(steps);
        if (steps)
            steps->nextStep();
    }
    collectProsectionSeries();
    cDatasetApplication::get()->setQuestionMode(0);
    // A catalogue of prosection datasets only leaves nothing to open.
    if (mDatasets.empty())
    {
        reportLoadFailed();
        return 1;
    }
    // When a prosection dataset stood first, the dataset the start-up opens
    // moved up unloaded: load it too, so that the start-up has one to open.
    if (mDatasets.front()->getLoadState() == kNotLoaded)
        mDatasets.front()->load(steps);
    writeDatasetsLoaded(true);
    return 0;
}

void cDatasetManager::collectProsectionSeries()
{
    for (DatasetPtr const& dataset : mDatasets)
    {
        if (!dataset->hasProsections())
            continue;
        if (dataset->getLoadState() == kNotLoaded)
            dataset->load(std::make_shared<zopUtilities::cConcreteProgress>(zopCore::cString(), 1));
        if (dataset->getProsectionSeries())
            mProsectionSeriesList.push_back(dataset->getProsectionSeries());
    }
    std::erase_if(mDatasets, [](DatasetPtr const& dataset) { return dataset->hasProsections(); });
    if (!mProsectionSeriesList.empty())
        mProsectionSeriesListChangedEvent.fire();
}

} // namespace Quoravex
