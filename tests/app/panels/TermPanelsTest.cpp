#include "CurrentDatasetTest.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/panels/cIndexView.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "app/panels/cMorphidexListView.h"
#include "app/panels/cQRXMorphidexTreeView.h"
#include "morphidex/cStructure.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"

#include <gtest/gtest.h>

using namespace zopMorphidex;
using Quoravex::QRXProperty;
using zopUI::IndexPath;

namespace
{

// The views of the small anatomy under the view property and the dataset
// current before any panel exists; the heart (6) and the left lung (8) present,
// the lungs (7) visible.
class TermPanelsTest : public CurrentDatasetTest
{
protected:
    TermPanelsTest()
    {
        setStates({{6, kStateAvailable}, {7, kStateVisible}, {8, kStateAvailable}});
        mTerms.addView("circulation",
                       termDatabases::plainView("Circulation", {20, 22}, {"systemic", "part-of"}));
        Properties::setProperty(QRXProperty::kSystemsView, mTerms.view("circulation"));
        Properties::setProperty(QRXProperty::kPinFeatures, true);
        publish();
    }
};

} // namespace

TEST_F(TermPanelsTest, TreeShowsTheDatasetCurrentBeforeItWasMade)
{
    auto tree = std::make_shared<Quoravex::cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
    tree->initialize();
    auto source = tree->getDataSource();
    ASSERT_EQ(tree->getTableTreePane()->columns().size(), 4u);
    ASSERT_EQ(source->getNumberOfChildren(zopUI::kRootPath), 2u);
    IndexPath const cardiovascular(0);
    EXPECT_EQ(source->getText(cardiovascular, 3).toStdString(), "Cardiovascular system");
    EXPECT_EQ(source->getText(cardiovascular, 0).toStdString(), "");
    // Heart present, aorta without state: the visible toggle is off, the row enabled.
    EXPECT_EQ(source->getTriState(cardiovascular, 0), zopUI::kUnchecked);
    EXPECT_TRUE(source->isRowEnabled(cardiovascular));
    source->setTriState(zopUI::kChecked, cardiovascular, 0);
    EXPECT_EQ(mModel->getState(mTerms.get(6)), kStateAvailable | kStateVisible);
    EXPECT_EQ(source->getTriState(cardiovascular, 0), zopUI::kChecked);
    // The respiratory system: the lungs are visible, the left lung only present.
    EXPECT_EQ(source->getTriState(IndexPath(1), 0), zopUI::kMixed);
    // No dataset pin anywhere: the pinned toggles are disabled.
    EXPECT_FALSE(source->isCellEnabled(cardiovascular, 2));
    EXPECT_TRUE(source->isCellEnabled(cardiovascular, 1));

    Properties::setProperty(QRXProperty::kDisplayIDs, true);
    EXPECT_EQ(source->getText(cardiovascular, 3).toStdString(), "Cardiovascular system (S 20; IO 20)");
    // Without a dataset the tree is empty.
    switchToNoDataset();
    EXPECT_TRUE(source->isEmpty());
    EXPECT_EQ(source->getNumberOfChildren(zopUI::kRootPath), 0u);
}

TEST_F(TermPanelsTest, WithoutPinsTheNameTakesTheThirdColumn)
{
    Properties::setProperty(QRXProperty::kPinFeatures, false);
    auto tree = std::make_shared<Quoravex::cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
    tree->initialize();
    EXPECT_EQ(tree->getTableTreePane()->columns().size(), 3u);
    EXPECT_EQ(tree->getDataSource()->getText(IndexPath(0), 2).toStdString(), "Cardiovascular system");
    auto list = std::make_shared<Quoravex::cMorphidexListView>();
    list->initialize();
    EXPECT_EQ(list->getTableListPane()->columns().size(), 3u);
}

TEST_F(TermPanelsTest, DestroyedPanelsHearNothingMore)
{
    {
        auto tree = std::make_shared<Quoravex::cQRXMorphidexTreeView>(QRXProperty::kSystemsView, false);
        tree->initialize();
        auto index = std::make_shared<Quoravex::cIndexView>();
        index->initialize();
    }
    mModel->setState(mTerms.get(6), kStateAvailable | kStateVisible);
    Properties::setProperty(QRXProperty::kDisplayIDs, true);
    switchToNoDataset();
}

TEST_F(TermPanelsTest, TheIndexSearchFieldFiltersTheList)
{
    auto index = std::make_shared<Quoravex::cIndexView>();
    index->initialize();
    auto const& list = *index->getListView();
    EXPECT_EQ(list.getRows().size(), 5u); // heart, left lung, lungs, trunk, body
    index->getSearchField()->setText("hea");
    ASSERT_EQ(list.getRows().size(), 1u);
    EXPECT_EQ(list.getRows()[0], mTerms.get(6));
    index->getSearchField()->setText("");
    EXPECT_EQ(list.getRows().size(), 5u);
    // A field replaced by none shows the whole list.
    index->getSearchField()->setText("lung");
    index->getListView()->setSearchField(nullptr);
    EXPECT_EQ(list.getRows().size(), 5u);
}
