/*
 * Checks the walks from a structure to its related structures: the full list, the count and the
 * access by position. All three take an ordered list of relationship types and an optional filter,
 * and have to agree on which structures they see and in what order. The filters are tested alone
 * and inside a walk, and cycles show that a walk ends.
 */
#include "MorphidexTestSupport.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationshipFilter.h"
#include "morphidex/cRelationshipIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zopMorphidex;

namespace
{

using morphidexFixtures::ids;

class RelatedStructuresTest : public ::testing::Test
{
protected:
    // The framework makes a new fixture for each test, so relationships added in one test do not
    // reach another.
    std::shared_ptr<cMorphidex> mDatabase =
        morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy());

    StructurePtr get(StructureId id) const { return mDatabase->getStructure(id); }

    // Refuses one structure, but only when it is reached through the given type; otherwise the
    // result of the base filter stands. With a null index and null parent that base accepts any
    // structure.
    std::shared_ptr<cRelationshipFilter> rejecting(StructureId id, RelationshipType type) const
    {
        return std::make_shared<cCustomRelationshipFilter>(
            nullptr, nullptr,
            [=](cRelationshipFilter const&, StructurePtr const& structure, RelationshipType through,
                bool base) { return base && !(structure->getId() == id && through == type); });
    }
};

} // namespace

TEST_F(RelatedStructuresTest, CollectsInDepthFirstPreOrderOncePerStructure)
{
    // Head comes with its parts 4 and 5 before Trunk (3) follows with its own.
    EXPECT_EQ(ids(get(1)->getRelatedStructures({1}, nullptr, true)),
              (std::vector<StructureId>{2, 4, 5, 3, 6, 7, 8, 9}));
    EXPECT_EQ(ids(get(1)->getRelatedStructures({1}, nullptr, false)), (std::vector<StructureId>{2, 3}));
    // Lungs is reached under group first, so it is not repeated under part-of.
    EXPECT_EQ(ids(get(31)->getRelatedStructures({7, 1}, nullptr, true)), (std::vector<StructureId>{7, 8, 9}));
    EXPECT_TRUE(get(6)->getRelatedStructures({1, 3}, nullptr, true).empty());
    EXPECT_TRUE(get(1)->getRelatedStructures({}, nullptr, true).empty());
}

TEST_F(RelatedStructuresTest, FilteredChildrenStayReachableUnderAnotherType)
{
    // Trunk's parts are Heart and Lungs; add Lungs as a branch of Trunk too.
    cStructure::addChild(3, get(3), get(7));
    auto filter = rejecting(7, 1);
    EXPECT_EQ(ids(get(3)->getRelatedStructures({1, 3}, nullptr, false)), (std::vector<StructureId>{6, 7}));
    // Lungs is refused as a part but accepted as a branch. A refused structure must therefore not
    // be marked as seen, or the later type could not deliver it.
    EXPECT_EQ(ids(get(3)->getRelatedStructures({1, 3}, filter, false)), (std::vector<StructureId>{6, 7}));
    EXPECT_EQ(get(3)->countRelatedStructures({1, 3}, filter), 2u);

    RelationshipType type = 0;
    EXPECT_EQ(get(3)->getRelatedStructureAt({1, 3}, filter, 1, type), get(7));
    EXPECT_EQ(type, 3);
    EXPECT_EQ(get(3)->getRelatedStructureAt({1, 3}, filter, 0, type), get(6));
    EXPECT_EQ(type, 1);
    // Position 2 is past the end: the result is null and the type keeps its value of 1 from the
    // call before.
    EXPECT_EQ(get(3)->getRelatedStructureAt({1, 3}, filter, 2, type), nullptr);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(get(3)->getRelatedStructureAt({1, 3}, nullptr, 1), get(7));
}

TEST_F(RelatedStructuresTest, FiltersOverAnIndex)
{
    auto groups = mDatabase->getRelationshipIndex(7, false);
    auto all = std::make_shared<cRelationshipFilter>(nullptr, nullptr);
    auto paired = std::make_shared<cRelationshipFilter>(groups, get(31));
    // An index with no parent accepts nothing, in contrast to the filter that has neither.
    auto nobody = std::make_shared<cRelationshipFilter>(groups, nullptr);
    EXPECT_TRUE(all->accept(get(5), 1));
    EXPECT_FALSE(all->accept(nullptr, 1));
    // Only paired organs pass: Heart is refused, Lungs and its parts are not.
    EXPECT_EQ(ids(get(3)->getRelatedStructures({1}, paired, true)), (std::vector<StructureId>{7, 8, 9}));
    // The filter is asked about the children, not about the structure where the walk starts.
    EXPECT_EQ(ids(get(7)->getRelatedStructures({1}, paired, true)), (std::vector<StructureId>{8, 9}));
    EXPECT_TRUE(get(7)->getRelatedStructures({1}, nobody, true).empty());

    // The filter calls its function without checking that one was given, so an empty one throws
    // during the walk.
    auto empty = std::make_shared<cCustomRelationshipFilter>(nullptr, nullptr, nullptr);
    EXPECT_THROW(get(7)->getRelatedStructures({1}, empty, false), std::bad_function_call);
}

// Files may hold cycles and ids above 15000: every walk ends and reaches them.
TEST_F(RelatedStructuresTest, CyclesEndAndHighIdsAreReached)
{
    // The start is not marked as seen beforehand, so a cycle brings it back once as the last
    // entry, and the walk stops there.
    EXPECT_EQ(ids(get(50)->getRelatedStructures({8}, nullptr, true)), (std::vector<StructureId>{51, 50}));
    EXPECT_EQ(ids(get(21)->getRelatedStructures({3}, nullptr, true)),
              (std::vector<StructureId>{23, 40000, 65535}));
    EXPECT_EQ(get(40000)->countRelatedStructures({3}, nullptr), 1u);
    EXPECT_EQ(get(40000)->getRelatedStructureAt({3}, nullptr, 0), get(65535));

    // Counterparts that name each other.
    cStructure::addChild(2, get(8), get(9));
    cStructure::addChild(2, get(9), get(8));
    EXPECT_EQ(ids(get(8)->getRelatedStructures({2}, nullptr, true)), (std::vector<StructureId>{9, 8}));
}
