#include "DatasetTestEnvironment.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "math/RigidBodyTransformT.h"
#include "volumeapp/cProsection.h"
#include "volumeapp/cProsectionSeries.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

using Quoravex::cDatasetManager;
using Quoravex::cQuoravexDataset;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using DatasetPtr = std::shared_ptr<cQuoravexDataset>;
using RigidTransform = zopMath::RigidBodyTransformT<float>;

namespace
{

// The manager's list is filled by a derived manager: this one takes datasets as given.
class cListedDatasetManager : public cDatasetManager
{
public:
    void add(DatasetPtr dataset) { insertDataset(std::move(dataset), kAppend); }
};

class DatasetManagerTest : public datasetTest::cDatasetTest
{
protected:
    DatasetPtr open(char const* identifier)
    {
        auto path = datasetFolder(identifier) / "quoravex-dataset.json";
        return cQuoravexDataset::createFromFile(zopIO::cPath(path.string()));
    }

    // A dataset known by its identifier only.
    static DatasetPtr named(std::string const& identifier)
    {
        return std::make_shared<cQuoravexDataset>(
            json11::Json::object{{"identifier", identifier}, {"name", "Dataset " + identifier}},
            zopIO::cPath("/nonexistent/"));
    }

    // "changing/changed/switched:new,old" with the datasets' identifiers.
    void recordEvents(cDatasetManager& manager)
    {
        auto record = [this](char const* kind)
        {
            return [this, kind](DatasetPtr next, DatasetPtr old)
            {
                auto id = [](DatasetPtr const& d)
                { return d ? d->getDatasetReference().getIdentifier().toStdString() : std::string("-"); };
                std::lock_guard lock(mMutex);
                mEvents.push_back(std::string(kind) + ":" + id(next) + "," + id(old));
            };
        };
        manager.mDatasetChangingEvent.connect(this, record("changing"));
        manager.mDatasetChangedEvent.connect(this, record("changed"));
        manager.mDatasetSwitchedEvent.connect(this, record("switched"));
    }
    std::vector<std::string> events()
    {
        std::lock_guard lock(mMutex);
        return mEvents;
    }

    std::mutex mMutex;
    std::vector<std::string> mEvents;
};

} // namespace

// The catalogue's first dataset loads; the prosection dataset becomes a series
// and leaves the list; "datasetsLoaded" is written.
TEST_F(DatasetManagerTest, LoadDatasetsLoadsTheFirstAndCollectsProsectionSeries)
{
    cListedDatasetManager manager;
    manager.add(open("phantom-prosections"));
    manager.add(open("phantom-head"));
    manager.add(open("phantom-body"));
    int seriesEvents = 0;
    manager.mProsectionSeriesListChangedEvent.connect(this, [&] { ++seriesEvents; });
    zopUtilities::cPreferences::getUserPreferences()->setBool(zopCore::cString("datasetsLoaded"), false);

    auto progress = std::make_shared<zopCore::cProgress>();
    EXPECT_EQ(manager.loadDatasets(progress), 0);
    ASSERT_EQ(manager.getDatasets().size(), 2u);
    DatasetPtr const head = manager.getDatasets()[0];
    EXPECT_EQ(head->getDatasetReference().getIdentifier(), zopCore::cString("phantom-head"));
    // The prosection dataset stood first: the dataset that moved up is loaded too.
    EXPECT_TRUE(head->isLoaded());
    EXPECT_EQ(manager.getDatasets()[1]->getLoadState(), Quoravex::kNotLoaded);
    ASSERT_EQ(manager.getProsectionSeriesList().size(), 1u);
    EXPECT_EQ(seriesEvents, 1);
    EXPECT_TRUE(manager.findProsectionSeries(manager.getProsectionSeriesList()[0]->getName()));
    EXPECT_FALSE(manager.findProsectionSeries(zopCore::cString("PHANTOM-PROSECTIONS")));
    EXPECT_TRUE(datasetsLoaded());
    EXPECT_EQ(mApplication->mModes, (std::vector<int>{0}));
}

// Nothing selectable is a fatal error, whether the list is empty or holds only
// prosection datasets.
TEST_F(DatasetManagerTest, NoSelectableDatasetIsAFatalError)
{
    for (bool withProsections : {false, true})
    {
        SCOPED_TRACE(withProsections);
        cListedDatasetManager manager;
        if (withProsections)
            manager.add(open("phantom-prosections"));
        std::vector<int> levels;
        manager.getErrorEvent().connect(this, [&](std::shared_ptr<zopCore::cError> const& error)
                                        { levels.push_back(error->getLevel()); });
        EXPECT_EQ(manager.loadDatasets(nullptr), 1);
        EXPECT_EQ(levels, (std::vector<int>{3}));
        EXPECT_TRUE(manager.getDatasets().empty());
    }
}

TEST_F(DatasetManagerTest, StructureIdMapKeepsEveryPairInOrder)
{
    cListedDatasetManager manager;
    auto range = manager.getStructureIdMap().equal_range(9153);
    std::vector<uint16_t> ids;
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second);
    EXPECT_EQ(ids, (std::vector<uint16_t>{2530, 2540}));
}

TEST_F(DatasetManagerTest, ListHelpers)
{
    EXPECT_TRUE(cDatasetManager::parseDatasetReferences(json11::Json::object{{"id", "x"}}).empty());
    EXPECT_TRUE(cDatasetManager::parseDatasetReferences(json11::Json()).empty());
    auto references = cDatasetManager::parseDatasetReferences(
        parseJson(R"([{"id": "a", "url": "http://h/m"}, {"id": "b"}])"));
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[1].getIdentifier(), zopCore::cString("b"));

    cListedDatasetManager manager;
    manager.add(named("a"));
    manager.add(named("b"));
    manager.insertDataset(named("first"), 0);
    manager.insertDataset(named("last"), 3);
    std::vector<std::string> order;
    for (auto const& dataset : manager.getDatasets())
        order.push_back(dataset->getDatasetReference().getIdentifier().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b", "last"}));
}

// A dataset opened the way the start-up opens it: loaded from the start-up
// thread, then made current from there; the call returns once the main thread
// has switched. (The download tests open the phantom body the same way.)
TEST_F(DatasetManagerTest, DatasetLoadsAndBecomesCurrentFromTheStartUpThread)
{
    cListedDatasetManager manager;
    DatasetPtr const body = open("phantom-head");
    manager.add(body);
    recordEvents(manager);
    auto startUp = std::async(std::launch::async,
                              [&]
                              {
                                  int const result =
                                      manager.loadDatasets(std::make_shared<zopCore::cProgress>());
                                  manager.setCurrentDataset(manager.getDatasets().front());
                                  return result;
                              });
    ASSERT_TRUE(pumpUntil([&]
                          { return startUp.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                          std::chrono::seconds(120)));
    EXPECT_EQ(startUp.get(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"changed:phantom-head,-", "switched:phantom-head,-"}));
    EXPECT_EQ(manager.getCurrentDataset(), body);
    EXPECT_EQ(QRXPropertyStore::getProperty<DatasetPtr>(QRXProperty::kCurrentDataset), body);
    EXPECT_EQ(body->getLoadState(), Quoravex::kStateApplied);
    zopMath::Vector3<float> const centre = body->getColorVolume(0)->getCenter();
    RigidTransform const placed = QRXPropertyStore::getProperty<RigidTransform>(QRXProperty::kModelTransform);
    EXPECT_FLOAT_EQ(placed.getTranslation().x, centre.x);
    EXPECT_FLOAT_EQ(placed.getTranslation().z, centre.z);
}

// Switching to a dataset that is not loaded leaves the current one, loads the
// new one under the modal progress and switches when it has loaded.
TEST_F(DatasetManagerTest, SwitchThroughLoadingAndBack)
{
    cListedDatasetManager manager;
    DatasetPtr const head = open("phantom-head");
    DatasetPtr const other = named("other");
    manager.add(other);
    manager.add(head);
    head->load(nullptr);
    recordEvents(manager);
    manager.setCurrentDataset(head);
    EXPECT_EQ(events(), (std::vector<std::string>{"changed:phantom-head,-", "switched:phantom-head,-"}));

    manager.setCurrentDataset(head);
    manager.setCurrentDataset(other);
    // The second request while loading is the same dataset: ignored.
    manager.setCurrentDataset(other);
    ASSERT_TRUE(pumpUntil([&] { return manager.getLoadingDataset() == nullptr; }, std::chrono::seconds(30)));
    // "other" has no volumes to open: its load fails, nothing is current and a
    // later request is not blocked by the failure.
    EXPECT_EQ(manager.getCurrentDataset(), nullptr);
    EXPECT_EQ(other->getLoadState(), Quoravex::kNotLoaded);
    EXPECT_EQ(events(), (std::vector<std::string>{"changed:phantom-head,-", "switched:phantom-head,-",
                                                  "changing:-,phantom-head", "changed:-,phantom-head"}));
    EXPECT_TRUE(head->getSavedState() == nullptr);

    manager.setCurrentDataset(head);
    EXPECT_EQ(manager.getCurrentDataset(), head);
    EXPECT_EQ(events().back(), "switched:phantom-head,-");
    manager.setCurrentDataset(nullptr);
    EXPECT_EQ(events().back(), "changed:-,phantom-head");
    EXPECT_EQ(QRXPropertyStore::getProperty<DatasetPtr>(QRXProperty::kCurrentDataset), nullptr);
}

// The dataset's own transform and width changes reach the properties unless they
// equal them within the tolerances.
TEST_F(DatasetManagerTest, DatasetChangesEchoIntoThePropertiesBeyondTolerance)
{
    cListedDatasetManager manager;
    DatasetPtr const head = open("phantom-head");
    manager.add(head);
    head->load(nullptr);
    manager.setCurrentDataset(head);
    int transformSets = 0;
    int widthSets = 0;
    QRXPropertyStore::getPropertyEvent(QRXProperty::kModelTransform)
        .connect(this, [&](QRXProperty, boost::any) { ++transformSets; });
    QRXPropertyStore::getPropertyEvent(QRXProperty::kSliceWidth)
        .connect(this, [&](QRXProperty, boost::any) { ++widthSets; });
    RigidTransform const placed = QRXPropertyStore::getProperty<RigidTransform>(QRXProperty::kModelTransform);

    struct sCase
    {
        float mOffset;
        int mSets;
    };
    for (sCase const c : {sCase{0.005f, 0}, sCase{0.02f, 1}})
    {
        SCOPED_TRACE(c.mOffset);
        transformSets = 0;
        zopMath::Vector3<float> moved = placed.getTranslation();
        moved.x += c.mOffset;
        moved.y += c.mOffset;
        moved.z += c.mOffset;
        RigidTransform const old = placed;
        head->getCrossSectionEvent().fire(RigidTransform(moved, placed.getRotation()), old);
        EXPECT_EQ(transformSets, c.mSets);
    }
    QRXPropertyStore::setProperty(QRXProperty::kSliceWidth, 300.0f);
    widthSets = 0;
    head->getViewWidthEvent().fire(300.0f, 200.0f);
    EXPECT_EQ(widthSets, 0);
    head->getViewWidthEvent().fire(301.0f, 300.0f);
    EXPECT_EQ(widthSets, 1);
    QRXPropertyStore::getPropertyEvent(QRXProperty::kModelTransform).disconnect(this);
    QRXPropertyStore::getPropertyEvent(QRXProperty::kSliceWidth).disconnect(this);
}

// Lookup by identifier: exact (case ignored), best match by leading parts, and
// the approval question.
TEST_F(DatasetManagerTest, LookupByIdentifier)
{
    cListedDatasetManager manager;
    for (char const* id : {"A.3.6", "B.3.6", "C.3.6.1", "C.3.6.2"})
        manager.add(named(id));
    struct sCase
    {
        char const* mRequest;
        Quoravex::DatasetMatchType mType;
        char const* mFound; // "" none
    };
    using enum Quoravex::DatasetMatchType;
    for (sCase const c : {sCase{"a.3.6", kMatchExact, "A.3.6"}, sCase{"A.3.2", kMatchExact, ""},
                          sCase{"A.3.2", kMatchBest, "A.3.6"}, sCase{"X.3.6", kMatchBest, ""},
                          sCase{"", kMatchBest, ""}, sCase{"C.3.6.9", kMatchBest, "C.3.6.1"}})
    {
        SCOPED_TRACE(c.mRequest);
        DatasetPtr found = manager.findDataset(zopCore::cString(c.mRequest), c.mType);
        EXPECT_EQ(found ? found->getDatasetReference().getIdentifier().toStdString() : std::string(),
                  c.mFound);
    }

    auto lookUp = [&](char const* request)
    {
        std::string answer = "unanswered";
        manager.datasetByIdentifier(
            zopCore::cString(request), kMatchBestWithApproval,
            [&](DatasetPtr found)
            { answer = found ? found->getDatasetReference().getIdentifier().toStdString() : std::string(); });
        return answer;
    };
    // Score 2 is below 3: refused without a question.
    EXPECT_EQ(lookUp("A.3.2"), "");
    // An exact match that differs in letter case needs no approval.
    EXPECT_EQ(lookUp("a.3.6"), "A.3.6");
    // The request begins with the dataset's identifier: approved without a question.
    EXPECT_EQ(lookUp("C.3.6.1.5"), "C.3.6.1");
    EXPECT_TRUE(mApplication->asked().empty());
    // Score 3, asked: the answer decides.
    mApplication->answer(1);
    EXPECT_EQ(lookUp("C.3.6.9"), "C.3.6.1");
    mApplication->answer(0);
    EXPECT_EQ(lookUp("C.3.6.9"), "");
    ASSERT_EQ(mApplication->asked().size(), 2u);
    EXPECT_EQ(mApplication->asked()[0].mOptionSet, 2);
    EXPECT_NE(mApplication->asked()[0].mText.find("C.3.6.9"), std::string::npos);
}

// Activating a prosection of a collected series loads it on a worker and the
// changed event ends the activation; a prosection no series holds is refused
// before any event; switching it off fires changing and changed with nothing.
TEST_F(DatasetManagerTest, ProsectionActivationLoadsRefusesStrangersAndSwitchesOff)
{
    cListedDatasetManager manager;
    manager.add(open("phantom-prosections"));
    manager.add(open("phantom-head"));
    ASSERT_EQ(manager.loadDatasets(std::make_shared<zopCore::cProgress>()), 0);
    ASSERT_EQ(manager.getProsectionSeriesList().size(), 1u);
    auto const series = manager.getProsectionSeriesList()[0];
    auto const prosection = series->getProsections().at(0);

    std::vector<std::string> events;
    auto name = [](Quoravex::ProsectionPtr const& p)
    { return p ? p->getName().toStdString() : std::string("-"); };
    manager.mProsectionChangingEvent.connect(this,
                                             [&](Quoravex::ProsectionPtr next, Quoravex::ProsectionPtr old) {
                                                 events.push_back("changing:" + name(next) + "," + name(old));
                                             });
    manager.mProsectionChangedEvent.connect(this, [&](Quoravex::ProsectionPtr next)
                                            { events.push_back("changed:" + name(next)); });

    // A prosection of another copy of the dataset belongs to no collected series.
    DatasetPtr const stranger = open("phantom-prosections");
    stranger->load(nullptr);
    ASSERT_TRUE(stranger->getProsectionSeries());
    auto const foreign = stranger->getProsectionSeries()->getProsections().at(0);
    EXPECT_THROW(manager.setActiveProsection(nullptr, foreign, false, cDatasetManager::kUser),
                 zopCore::cExceptionBase);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager.getActiveProsection(), nullptr);

    std::string const id = name(prosection);
    manager.setActiveProsection(nullptr, prosection, false, cDatasetManager::kUser);
    EXPECT_EQ(manager.getActiveProsectionSeries(), series);
    ASSERT_TRUE(pumpUntil([&] { return events.size() == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(events, (std::vector<std::string>{"changing:" + id + ",-", "changed:" + id}));
    EXPECT_EQ(manager.getActiveProsection(), prosection);
    // Asking again for the active prosection changes nothing.
    manager.setActiveProsection(series, prosection, false, cDatasetManager::kUser);
    EXPECT_EQ(events.size(), 2u);

    manager.setActiveProsection(nullptr, nullptr, false, cDatasetManager::kUser);
    EXPECT_EQ(events, (std::vector<std::string>{"changing:" + id + ",-", "changed:" + id, "changing:-," + id,
                                                "changed:-"}));
    EXPECT_EQ(manager.getActiveProsection(), nullptr);
    EXPECT_EQ(manager.getActiveProsectionSeries(), nullptr);
    manager.mProsectionChangingEvent.disconnect(this);
    manager.mProsectionChangedEvent.disconnect(this);
}
