/*
 * Checks the list of anatomical terms: which structures it shows, how the filter and the
 * identifiers change the rows, and how its check columns read and write the state model. The list
 * collects the structures and the data source turns them into sorted, filtered rows. States are
 * set by structure number in the fixture, before the dataset is published.
 */
#include "CurrentDatasetTest.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/panels/cMorphidexList.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopMorphidex;
using Quoravex::QRXProperty;
using zopUI::IndexPath;

namespace
{

// The heart (6) and the left lung (8) present.
class TermListTest : public CurrentDatasetTest
{
protected:
    // Both the states and the current dataset are in place before a test makes its list, so the
    // list is filled without any event.
    TermListTest()
    {
        mDatabase = mTerms.mDatabase;
        setStates({{6, kStateAvailable}, {8, kStateAvailable | kStateVisible}});
        publish();
    }

    // Reads column 3, which holds the text; columns 0 and 1 are the check boxes.
    static std::vector<std::string> texts(Quoravex::cMorphidexListDataSource& source)
    {
        std::vector<std::string> result;
        for (size_t row = 0; row < source.getNumberOfRows(); ++row)
            result.push_back(source.getText(IndexPath(row), 3).toStdString());
        return result;
    }

    std::shared_ptr<cMorphidex> mDatabase;
};

} // namespace

// A list made while the dataset is already current shows it at once.
TEST_F(TermListTest, ListsPresentStructuresAndTheirWholesSorted)
{
    auto list = std::make_shared<Quoravex::cMorphidexList>(false);
    Quoravex::cMorphidexListDataSource source(false);
    source.setMorphidexList(list);
    // Only Heart and the left lung have a state. Body, Lungs and Trunk are listed as wholes that
    // contain them, and structures that are neither are left out.
    EXPECT_EQ(texts(source), (std::vector<std::string>{"Body", "Heart", "Lung - Left", "Lungs", "Trunk"}));

    int reloads = 0;
    source.dataReplaced.connect(&reloads, [&] { ++reloads; });
    source.setFilterText("LUNG");
    EXPECT_EQ(texts(source), (std::vector<std::string>{"Lung - Left", "Lungs"}));
    // The filter differs only in case and finds the same two rows, yet it still counts as a
    // reload, which makes two.
    source.setFilterText("lung");
    EXPECT_EQ(source.getRows().size(), 2u);
    EXPECT_EQ(reloads, 2);
    source.setDisplayIds(true);
    EXPECT_EQ(texts(source)[0], "Lung - Left (Structure Id: 8, Mask Id: 8)");
    // Only two rows are left, so row 9 is out of range and gives an empty text.
    EXPECT_EQ(source.getText(IndexPath(9), 3).toStdString(), "");

    // No dataset: the list empties, the filter stays.
    switchToNoDataset();
    EXPECT_EQ(source.getNumberOfRows(), 0u);
    EXPECT_EQ(source.getFilterText().toStdString(), "lung");
}

TEST_F(TermListTest, TogglesShowAndChangeStructuresWithTheirParts)
{
    auto list = std::make_shared<Quoravex::cMorphidexList>(false);
    Quoravex::cMorphidexListDataSource source(false);
    source.setMorphidexList(list);
    // "Lungs" leaves one row, since "Lung - Left" does not contain it.
    source.setFilterText("Lungs");
    ASSERT_EQ(source.getNumberOfRows(), 1u);
    IndexPath const lungs(0);
    // Only the left lung is visible; the lungs themselves have no state.
    EXPECT_EQ(source.getTriState(lungs, 0), zopUI::kChecked);
    EXPECT_EQ(source.getTriState(lungs, 1), zopUI::kUnchecked);
    // The right lung (9) now counts too. It is available but not visible, so visibility turns from
    // checked to mixed.
    mModel->setState(mDatabase->getStructure(9), kStateAvailable);
    EXPECT_EQ(source.getTriState(lungs, 0), zopUI::kMixed);

    int redisplays = 0;
    source.displayChanged.connect(&redisplays, [&] { ++redisplays; });
    // Highlighting the whole reaches its parts and also makes them visible: the right lung goes
    // from available alone to all three flags.
    source.setTriState(zopUI::kChecked, lungs, 1);
    EXPECT_EQ(mModel->getState(mDatabase->getStructure(9)),
              kStateAvailable | kStateVisible | kStateHighlighted);
    EXPECT_EQ(source.getTriState(lungs, 1), zopUI::kChecked);
    EXPECT_GE(redisplays, 2); // the state change and the click
    // Hiding clears the highlight along with the visibility, so the left lung is back to available
    // alone.
    source.setTriState(zopUI::kUnchecked, lungs, 0);
    EXPECT_EQ(mModel->getState(mDatabase->getStructure(8)), kStateAvailable);
    EXPECT_EQ(source.getTriState(lungs, 1), zopUI::kUnchecked);
}

TEST_F(TermListTest, CyclicWholesAndReleasedListeners)
{
    // The superficial and deep layers name each other as wholes.
    cStructure::addChild(kRelationshipPartOf, mDatabase->getStructure(50), mDatabase->getStructure(51));
    // Closes the loop 50, 51, 50, so a walk up the wholes ends only if it stops at structures it
    // has already met.
    cStructure::addChild(kRelationshipPartOf, mDatabase->getStructure(51), mDatabase->getStructure(50));
    // The relations were added directly to the structures, so the index has to be rebuilt to
    // contain them.
    mDatabase->getRelationshipIndex(kRelationshipPartOf, true)->rebuild(mDatabase->getStructureList());
    mModel->setState(mDatabase->getStructure(51), kStateAvailable);
    {
        auto list = std::make_shared<Quoravex::cMorphidexList>(false);
        // The five structures of the first test plus the two layers: 51 has a state, and 50 comes
        // in once as its whole.
        EXPECT_EQ(list->getStructures().size(), 7u);
    }
    // Neither the dataset change nor a state change reaches the destroyed list.
    mModel->setState(mDatabase->getStructure(51), kStateAvailable | kStateVisible);
    // With the list gone, this event and the state change above must find no listener of it left.
    switchToNoDataset();
}
