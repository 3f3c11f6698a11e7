/*
 * Takes datasets from their description file through loading, applying the initial state and
 * unloading. Listeners record each state as an integer, while callbacks registered with
 * onLoadStateChanged show when waiters for a given state are released. The datasets are prepared
 * folders opened by identifier or small files written into the test's own folder, some of them
 * broken on purpose.
 */
#include "DatasetTestEnvironment.h"
#include "app/datasets/cQuoravexDataset.h"
#include "core/cExceptionBase.h"
#include "volumeapp/cProsectionSeries.h"

#include <gtest/gtest.h>

#include <vector>

using Quoravex::cQuoravexDataset;
using Quoravex::DatasetLoadState;

namespace
{

class QuoravexDatasetTest : public datasetTest::cDatasetTest
{
protected:
    // Only the description file is read into a dataset here; the test still has to call load.
    std::shared_ptr<cQuoravexDataset> open(char const* identifier)
    {
        auto path = datasetFolder(identifier) / "quoravex-dataset.json";
        return cQuoravexDataset::createFromFile(zopIO::cPath(path.string()));
    }
};

} // namespace

// The head loads through every state with the progress split over its steps,
// and waits for a state end once, when it is reached.
TEST_F(QuoravexDatasetTest, HeadLoadsThroughItsStatesAndReleasesWaiters)
{
    auto head = open("phantom-head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getDatasetVersion(), zopCore::cVersion(zopCore::cString("3.6")));
    std::vector<int> states;
    head->mLoadStateEvent.addListener([&](DatasetLoadState state) { states.push_back(state); });
    std::vector<bool> waited;
    // Registered before load, so the callback must wait and receives true. The registration
    // further down comes after the state has been passed and receives false.
    head->onLoadStateChanged(Quoravex::kLoaded, [&](bool later) { waited.push_back(later); });
    auto progress = std::make_shared<zopCore::cProgress>();
    head->load(progress);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(waited, (std::vector<bool>{true}));
    EXPECT_NEAR(progress->getProgress(), 1.0f, 1e-3);
    EXPECT_TRUE(head->isLoaded());
    EXPECT_FALSE(head->getModels().empty());

    // Moving on to the next state must not call the first waiter again, so waited still has its
    // single entry.
    head->loadInitialState(true);
    EXPECT_EQ(head->getLoadState(), Quoravex::kStateApplied);
    EXPECT_EQ(waited, (std::vector<bool>{true}));
    // The dataset is already past kLoaded, so the callback runs inside the registration call and
    // adds false at once.
    head->onLoadStateChanged(Quoravex::kLoaded, [&](bool later) { waited.push_back(later); });
    EXPECT_EQ(waited, (std::vector<bool>{true, false}));

    // Without the property, unload only takes back the applied state and the models stay. With
    // kUnloadDatasetOnSwitch set, the second call goes down to kNotLoaded and drops the models.
    head->unload();
    EXPECT_EQ(head->getLoadState(), Quoravex::kLoaded);
    Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kUnloadDatasetOnSwitch, true);
    head->unload();
    EXPECT_EQ(head->getLoadState(), Quoravex::kNotLoaded);
    EXPECT_TRUE(head->getModels().empty());
}

// State 2, which the head passes through, is skipped here: the recorded sequence is 1, 3 instead
// of 1, 2, 3. Passing null for the progress is allowed.
TEST_F(QuoravexDatasetTest, ProsectionDatasetBuildsItsSeriesWithoutVolumes)
{
    auto prosections = open("phantom-prosections");
    ASSERT_TRUE(prosections);
    std::vector<int> states;
    prosections->mLoadStateEvent.addListener([&](DatasetLoadState state) { states.push_back(state); });
    prosections->load(nullptr);
    EXPECT_EQ(states, (std::vector<int>{1, 3}));
    ASSERT_TRUE(prosections->getProsectionSeries());
    EXPECT_EQ(prosections->getProsectionSeries()->getProsections().size(), 2u);
}

// A load that fails goes back to not loaded, so that asking again loads anew.
TEST_F(QuoravexDatasetTest, FailedLoadReturnsToNotLoaded)
{
    // The description is valid but names a volume file that is not there, so creating the dataset
    // succeeds and only load fails. It also gives no version, which is read as 1.0.
    mFolder.write("broken/quoravex-dataset.json",
                  R"({"identifier": "broken", "name": "Broken", "colorVolumes": [{"file": "missing.vol"}]})");
    auto broken =
        cQuoravexDataset::createFromFile(zopIO::cPath(mFolder.path("broken/quoravex-dataset.json")));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->getDatasetVersion(), zopCore::cVersion(zopCore::cString("1.0")));
    std::vector<int> states;
    broken->mLoadStateEvent.addListener([&](DatasetLoadState state) { states.push_back(state); });
    EXPECT_THROW(broken->load(nullptr), zopCore::cExceptionBase);
    // The listener sees the fall back from 1 to 0 even though load leaves by an exception.
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
    EXPECT_FALSE(broken->isLoaded());
}

// A state applied before the dataset loaded stands; the dataset still reaches
// the state applied, so waiters for it are released.
TEST_F(QuoravexDatasetTest, StateAppliedBeforeLoadingStillReachesStateApplied)
{
    auto head = open("phantom-head");
    ASSERT_TRUE(head);
    // Turns off applying the initial state before loading. The later loadInitialState must still
    // move the dataset on, or the waiter would never be called.
    head->setApplyInitialState(false);
    bool released = false;
    head->onLoadStateChanged(Quoravex::kStateApplied, [&](bool) { released = true; });
    head->load(nullptr);
    head->loadInitialState(true);
    EXPECT_TRUE(released);
}

// There are two ways to fail, and callers must handle both: an empty path, a folder or a JSON null
// gives a null dataset, while text that does not parse throws.
TEST_F(QuoravexDatasetTest, CreateFromFileRefusesFoldersAndReportsBadFiles)
{
    EXPECT_FALSE(cQuoravexDataset::createFromFile(zopIO::cPath()));
    EXPECT_FALSE(cQuoravexDataset::createFromFile(zopIO::cPath(mFolder.path())));
    mFolder.write("null.json", "null");
    EXPECT_FALSE(cQuoravexDataset::createFromFile(zopIO::cPath(mFolder.path("null.json"))));
    mFolder.write("bad.json", "{");
    EXPECT_THROW(cQuoravexDataset::createFromFile(zopIO::cPath(mFolder.path("bad.json"))),
                 zopCore::cExceptionBase);
}
