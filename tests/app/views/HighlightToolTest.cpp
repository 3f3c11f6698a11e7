/*
 * Taps one structure of a phantom head with the highlight and dissect tools and checks two
 * separate records: the state model's flag bits and the colour table's entry. The chosen colour
 * travels through a property, so each tap sets that property before it toggles. The state and
 * colour table belong to the loaded dataset, and a test's steps build on each other, each tap
 * starting from what the last one left.
 */
#include "../datasets/DatasetTestEnvironment.h"
#include "app/base/HighlightColor.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/views/ViewActions.h"
#include "math/Color4.h"
#include "morphidex/cColorTable.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppIdentifiableObjectStateModel.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using Color = zopMorphidex::cColorTable::Color;

// The highlight tool on the phantom head: a tapped structure takes the chosen
// highlight colour; tapped again in that colour it loses its highlight.
class HighlightToolTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        mDataset = loadCurrentDataset("phantom-head");
        // A failed assertion here keeps the test body from running, so the tests can use these
        // pointers unchecked.
        ASSERT_TRUE(mDataset && !mDataset->getModels().empty());
        mId = mDataset->getModels().front()->getStructureId();
        mStates = mDataset->getIdentifiableObjectStateModel();
        mTable = mDataset->getColorTable();
        ASSERT_TRUE(mStates && mTable);
    }
    void TearDown() override
    {
        // The property store is static, so a colour left behind would be the chosen one in the
        // next test.
        QRXPropertyStore::removeProperty(QRXProperty::kHighlightColor);
        cDatasetTest::TearDown();
    }

    // Taps with the colour chosen; answers whether the structure is highlighted then.
    bool tap(Color const& chosen)
    {
        // The toggle takes no colour argument, so the choice has to be in the property before the
        // call.
        QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, chosen);
        Quoravex::toggleHighlight(mDataset.get(), mId, false);
        return (mStates->getState(zopMorphidex::ObjectId(mId)) & Quoravex::kObjectHighlighted) != 0;
    }
    Color shown() const { return mTable->getColor(zopMorphidex::ObjectId(mId), false); }

    std::shared_ptr<Quoravex::cQuoravexDataset> mDataset;
    int mId = 0;
    std::shared_ptr<zopVolumeApp::cVolumeAppIdentifiableObjectStateModel> mStates;
    std::shared_ptr<zopMorphidex::cColorTable> mTable;
};

} // namespace

TEST_F(HighlightToolTest, TappingGivesTheHighlightColourAndTheSameColourAgainRemovesIt)
{
    Color const red{200, 30, 30, 255};
    Color const blue{30, 60, 220, 255};

    EXPECT_TRUE(tap(red));
    EXPECT_EQ(shown(), red);
    EXPECT_TRUE(tap(blue)) << "another colour recolours and keeps the highlight";
    EXPECT_EQ(shown(), blue);
    // The structure already shows blue, so this tap removes the highlight, where the same tap on a
    // red structure recoloured it.
    EXPECT_FALSE(tap(blue)) << "the colour it shows takes the highlight away";

    EXPECT_TRUE(tap(Color::kClear)) << "no colour chosen: the default highlight colour";
    EXPECT_EQ(shown(), Quoravex::kDefaultHighlightColor);
    // A clear choice stands for the default colour here too, so it matches what is shown and takes
    // the highlight off.
    EXPECT_FALSE(tap(Color::kClear));

    EXPECT_TRUE(tap(red));
    // Structure id 0 stands for a tap that hit nothing. The red highlight set just before proves
    // there was one to clear.
    Quoravex::toggleHighlight(mDataset.get(), 0, false);
    EXPECT_EQ(mStates->getState(zopMorphidex::ObjectId(mId)) & Quoravex::kObjectHighlighted, 0)
        << "a tap on nothing clears every highlight";
}

// The dissect tool hides a highlighted structure (its highlight goes with it)
// and shows it again without the highlight.
TEST_F(HighlightToolTest, DissectingAHighlightedStructureHidesIt)
{
    auto const object = zopMorphidex::ObjectId(mId);
    // The structure has to be highlighted first, or the missing highlight bit below would prove
    // nothing.
    ASSERT_TRUE(tap(Color::kClear));
    Quoravex::toggleObjectState(mDataset.get(), mId, Quoravex::kObjectVisible);
    EXPECT_EQ(mStates->getState(object) & (Quoravex::kObjectVisible | Quoravex::kObjectHighlighted), 0);
    Quoravex::toggleObjectState(mDataset.get(), mId, Quoravex::kObjectVisible);
    // Both bits are masked together, so equality with the visible bit alone shows the highlight
    // did not return.
    EXPECT_EQ(mStates->getState(object) & (Quoravex::kObjectVisible | Quoravex::kObjectHighlighted),
              Quoravex::kObjectVisible);
}
