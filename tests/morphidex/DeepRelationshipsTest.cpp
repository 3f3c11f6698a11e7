// Relationship files may nest as deep as the 16-bit ids allow; every walk over
// them must survive a chain that deep.

#include "morphidex/cIdentifiableObjectStateModel.h"
#include "morphidex/cMemoryIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cMorphidexStateModelState.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace zopMorphidex;

namespace
{

TEST(DeepRelationshipsTest, WalksOverAPartOfChainSixtyThousandDeep)
{
    constexpr int kDepth = 60000;
    constexpr RelationshipType kPartOf = 1;
    auto database = std::make_shared<cMorphidex>();
    std::vector<StructurePtr> chain;
    std::map<StructureId, ObjectId> objects;
    for (int id = 1; id <= kDepth; ++id)
    {
        // Ids start at 1, because a lookup of 0 finds no structure, and 60000 still fits the
        // 16-bit id.
        auto structure = std::make_shared<cStructure>(StructureId(id), "part", "part", 0);
        database->addStructure(structure);
        if (!chain.empty())
            cStructure::addChild(kPartOf, chain.back(), structure);
        chain.push_back(structure);
        objects[StructureId(id)] = ObjectId(id);
    }
    // The start is not part of its own result, so a chain of 60000 gives 59999 entries, ordered
    // from the second structure down to the deepest.
    StructureList const related = chain.front()->getRelatedStructures({kPartOf}, nullptr, true);
    ASSERT_EQ(related.size(), size_t(kDepth - 1));
    EXPECT_EQ(related.back(), chain.back());

    // Room for 65536 objects gives every 16-bit object id a slot, including 60000.
    auto states = std::make_shared<cMemoryIdentifiableObjectStateModel>(65536);
    cMorphidexStateModel model;
    model.setMorphidex(database);
    model.setIdentifiableObjectStateModel(states);
    model.setObjectIdMap(objects);
    model.beginChanges();
    for (auto const& entry : objects)
        states->setState(entry.second, kStateAvailable);
    model.endChanges();
    model.setVisibleRecursive(chain.front(), true, kPartOf, nullptr);
    EXPECT_TRUE(states->isVisible(ObjectId(kDepth)));
    uint8_t common = 0;
    uint8_t any = 0;
    // The deepest part is already known to be visible; the bit in common also shows that no
    // structure in between was skipped.
    model.getSubtreeStates(chain.front(), kPartOf, nullptr, common, any);
    EXPECT_EQ(common & kStateVisible, kStateVisible);
    EXPECT_EQ(any & kStateVisible, kStateVisible);

    // A snapshot applied down the whole chain: the root shown, the deepest part hidden.
    cMorphidexStateModelState snapshot;
    snapshot.fromJSON(
        json11::Json::object{{"visible", json11::Json::array{1}}, {"hidden", json11::Json::array{kDepth}}});
    // This second model works on the same states object, so it starts with the whole chain
    // visible. The deepest part can therefore only end up hidden through the snapshot, while its
    // parent at 59999 must stay shown.
    auto shared = std::make_shared<cMorphidexStateModel>();
    shared->setMorphidex(database);
    shared->setIdentifiableObjectStateModel(states);
    shared->setObjectIdMap(objects);
    snapshot.applyState(shared);
    EXPECT_TRUE(states->isVisible(ObjectId(kDepth - 1)));
    EXPECT_FALSE(states->isVisible(ObjectId(kDepth)));
}

} // namespace
