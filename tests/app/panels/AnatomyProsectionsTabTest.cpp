/*
 * Checks when the anatomy view gains its fourth tab, the one for prosections. One view is
 * initialised before the manager loads its datasets and has to add the tab on hearing of the
 * series; another is initialised afterwards and has to find them at once. Both read the same
 * published manager.
 */
#include "../datasets/DatasetTestEnvironment.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/lessons/cProsectionsView.h"
#include "app/panels/cAnatomyView.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"

#include <gtest/gtest.h>

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

namespace
{

// Lists chosen dataset folders by hand.
class cListedDatasetManager : public Quoravex::cDatasetManager
{
public:
    void add(std::filesystem::path const& folder)
    {
        // Each dataset folder carries its description under this fixed name.
        auto path = folder / "quoravex-dataset.json";
        insertDataset(Quoravex::cQuoravexDataset::createFromFile(zopIO::cPath(path.string())), kAppend);
    }
};

class AnatomyProsectionsTab : public datasetTest::cDatasetTest
{
protected:
    // The property would otherwise keep the manager published beyond this test.
    void TearDown() override
    {
        QRXPropertyStore::removeProperty(QRXProperty::kDatasetManager);
        datasetTest::cDatasetTest::TearDown();
    }
};

// The tab comes once the manager lists a series, whether the view was made
// before the series were collected or after; it is added only once.
TEST_F(AnatomyProsectionsTab, AddedOnceWhenTheManagerListsASeries)
{
    auto manager = std::make_shared<cListedDatasetManager>();
    manager->add(datasetFolder("phantom-prosections"));
    manager->add(datasetFolder("phantom-head"));
    QRXPropertyStore::setProperty(QRXProperty::kDatasetManager,
                                  std::static_pointer_cast<Quoravex::cDatasetManager>(manager));
    mServices->mDatasetManager = manager;

    // Nothing is loaded yet, so the manager has no series to offer and the view starts with three
    // tabs.
    auto early = std::make_shared<Quoravex::cAnatomyView>();
    early->initialize();
    EXPECT_EQ(early->getTabButtons().size(), 3u);
    EXPECT_FALSE(early->getProsectionsView());

    // The datasets are only listed until this call; loading them collects the series. The early
    // view is not touched in between, so its new tab comes from the manager's events.
    ASSERT_EQ(manager->loadDatasets(std::make_shared<zopCore::cProgress>()), 0);
    ASSERT_EQ(manager->getProsectionSeriesList().size(), 1u);
    // An assertion, because the next lines index the fourth tab.
    ASSERT_EQ(early->getTabButtons().size(), 4u);
    // The new tab arrives switched off and leaves the current choice alone.
    EXPECT_FALSE(early->getTabButtons()[3]->toggleState());
    ASSERT_TRUE(early->getProsectionsView());
    EXPECT_EQ(early->getProsectionsView()->getProsectionSeries(), manager->getProsectionSeriesList());
    // Tab and card share the index 3.
    early->getTabButtons()[3]->toggle(false);
    EXPECT_EQ(early->getCardLayout()->getVisibleComponent(), 3u);

    // The same list is announced again, which must not add a second tab.
    manager->mProsectionSeriesListChangedEvent.fire();
    EXPECT_EQ(early->getTabButtons().size(), 4u);

    auto late = std::make_shared<Quoravex::cAnatomyView>();
    late->initialize();
    EXPECT_EQ(late->getTabButtons().size(), 4u);
}

} // namespace
