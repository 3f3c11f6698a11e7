/*
 * Tests the in-memory pin sets without files. The fixture gives a cMorphidexPinSet a state model
 * holding a term database and a map from structures to objects; loadPins() uses these to name the
 * pins and to index them by structure and by object. The last test joins two plain cPinSets in a
 * cCombinedPinSets and checks that reads and state changes reach the sets behind it.
 */
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cMorphidexPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include "JsonText.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using zopVolumeApp::cCombinedPinSets;
using zopVolumeApp::cMorphidexPinSet;
using zopVolumeApp::cPinSet;
using zopVolumeApp::PinPtr;

// A dataset pin set over a term database holding the heart (structure 7,
// object 107); structure 8 is mapped to object 108 but not in the database.
class DatasetPinSetTest : public testing::Test
{
protected:
    DatasetPinSetTest()
        : mModel(std::make_shared<zopMorphidex::cMorphidexStateModel>()),
          mSet("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr)
    {
        auto database = std::make_shared<zopMorphidex::cMorphidex>();
        database->addStructure(std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0));
        mModel->setMorphidex(database);
        // Structure 8 is mapped without being in the database, so lookup by object can be tested
        // apart from lookup of the name.
        mModel->setObjectIdMap({{7, 107}, {8, 108}});
        // The state model has to be in place before a test calls loadPins(), which takes the
        // labels from it.
        mSet.setStateModel(mModel);
    }

    std::shared_ptr<zopMorphidex::cMorphidexStateModel> mModel;
    cMorphidexPinSet mSet;
};

TEST_F(DatasetPinSetTest, LoadedPinsAreHiddenNamedAfterTheirStructureAndIndexed)
{
    // The last element is not an object. loadPins() itself still makes a pin of it, with structure
    // 0; the reader of whole pins documents is what leaves such elements out.
    mSet.loadPins(parseJson(R"([{"structureId": 7, "label": {"name": "Old", "isStructureText": false}},
                            {"structureId": 8, "label": {"name": "Kept", "isStructureText": false}},
                            {"structureId": 7}, 5])"));
    std::vector<PinPtr> const& pins = mSet.getPins();
    ASSERT_EQ(pins.size(), 4u);
    for (PinPtr const& pin : pins)
        EXPECT_FALSE(pin->isVisible());
    // A structure found in the database overrides both the stored name and the false
    // isStructureText flag. An unknown structure keeps its stored label as a custom one.
    EXPECT_EQ(pins[0]->getLabel(), "Heart");
    EXPECT_TRUE(pins[0]->isStructureText());
    EXPECT_EQ(pins[1]->getLabel(), "Kept");
    EXPECT_EQ(pins[1]->getLabelMode(), zopVolumeApp::kPinLabelCustom);
    EXPECT_EQ(pins[1]->getStructure(), nullptr);
    EXPECT_EQ(pins[3]->getStructureId(), 0);

    // The later pin on the heart wins; removing it leaves the heart without one.
    EXPECT_EQ(mSet.getPinForStructure(7), pins[2]);
    EXPECT_EQ(mSet.getPinForObject(108), pins[1]);
    // Held by its own pointer, because after the removal pins[2] may no longer be this pin.
    PinPtr const later = pins[2];
    mSet.removePin(later);
    // The index does not fall back to pins[0], which also stands on the heart.
    EXPECT_EQ(mSet.getPinForStructure(7), nullptr);
    EXPECT_FALSE(mSet.contains(later));

    mSet.removeAllPins();
    EXPECT_EQ(mSet.getPinForObject(108), nullptr);
}

TEST_F(DatasetPinSetTest, ContainsFindsPinsAddedAfterLoading)
{
    mSet.loadPins(parseJson(R"([{"structureId": 7}, {"structureId": 8}])"));
    auto added = std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeDataset, 8, nullptr);
    mSet.addPin(added);
    for (PinPtr const& pin : mSet.getPins())
        EXPECT_TRUE(mSet.contains(pin));
    // Structure 8 already had a loaded pin; the one added later replaces it in the index, just as
    // during loading.
    EXPECT_EQ(mSet.getPinForStructure(8), added);
}

TEST(CombinedPinSets, JoinsSetsInOrderAndFollowsTheirChanges)
{
    auto setA = std::make_shared<cPinSet>("A", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    // This set gets an applier and set A gets none, which is what separates their reactions to
    // setPinsState() below.
    auto setB = std::make_shared<cPinSet>("B", zopVolumeApp::kPinSetTypeUser3D,
                                          std::make_shared<zopVolumeApp::cPinStateApplier>(false), nullptr);
    auto makePin = []
    { return std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr); };
    PinPtr const a1 = makePin(), a2 = makePin(), b1 = makePin();
    setA->addPins({a1, a2});
    setB->addPin(b1);

    cCombinedPinSets combined({setA, setB});
    EXPECT_EQ(combined.getPins(), (std::vector<PinPtr>{a1, a2, b1}));
    EXPECT_EQ(combined.findPin(b1->getPinId()), b1);

    setA->removePin(a1);
    // The combination was not told of the removal; it reflects the present content of its sets.
    EXPECT_EQ(combined.getPins(), (std::vector<PinPtr>{a2, b1}));

    combined.setPinsState(zopVolumeApp::kPinStateShowPins);
    EXPECT_TRUE(b1->isVisible());
    EXPECT_FALSE(a2->isVisible()); // set A has no applier
    combined.removeAllPins();
    EXPECT_TRUE(combined.getPins().empty());
}

} // namespace
