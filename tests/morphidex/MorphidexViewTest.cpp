/*
 * Checks how a view document becomes a list of tree items and how the children below an item are
 * chosen. Items are either listed in the document by structure id or generated from the roots of a
 * relationship type. Each item carries its own relationship types, which getChildIds then follows
 * for any structure in that item's tree. The fixture supplies the small anatomy and its three view
 * documents, and further documents are written inline for the edge cases.
 */
#include "MorphidexTestSupport.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "morphidex/cMorphidexView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zopMorphidex;

namespace
{

using morphidexFixtures::ids;

class MorphidexViewTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of declaration, so the files must come before the
    // database that is loaded from them.
    morphidexFixtures::sTermFiles mFiles = morphidexFixtures::smallAnatomy();
    std::shared_ptr<cMorphidex> mDatabase = morphidexFixtures::loadDatabase(mFiles);
    // Roots are sorted by display text, which depends on the current locale, so the expected
    // orders hold only while English is set.
    morphidexFixtures::cLocaleScope mEnglish{"en"};

    std::unique_ptr<cMorphidexView> view(std::size_t index) const
    {
        return cMorphidexView::create(mDatabase, mFiles.mViews[index].second);
    }
};

} // namespace

TEST_F(MorphidexViewTest, ListedItems)
{
    auto regions = view(0);
    EXPECT_EQ(regions->getName(), "Regions");
    EXPECT_EQ(regions->getNameId(), 658);
    EXPECT_TRUE(regions->getDisplayChildren());
    EXPECT_EQ(regions->getRootRelationship(), 1);
    // Roots of part-of, by display text: Body is the only structure with parts and no parent.
    EXPECT_EQ(ids(regions->getRoots()), (std::vector<StructureId>{1}));
    ASSERT_EQ(regions->getItems().size(), 1u);
    EXPECT_EQ(regions->getItems()[0].mStructure->getId(), 1);
    EXPECT_EQ(regions->getItems()[0].mRelationshipTypes, (RelationshipTypeList{1}));

    std::vector<StructureId> children;
    // The item belongs to Body but the question is about Trunk: the item contributes only its
    // types, here part-of.
    regions->getChildIds(*mDatabase, regions->getItems()[0], *mDatabase->getStructure(3), children);
    EXPECT_EQ(children, (std::vector<StructureId>{6, 7}));
}

TEST_F(MorphidexViewTest, GeneratedItemsAndRequiredRelationship)
{
    auto systems = view(1);
    // Systems that are part of nothing, sorted by display text.
    ASSERT_EQ(systems->getItems().size(), 2u);
    EXPECT_EQ(systems->getItems()[0].mStructure->getId(), 20);
    EXPECT_EQ(systems->getItems()[1].mStructure->getId(), 22);
    // The types keep the order of "childRelationships" in the document, systemic (5) before
    // part-of (1), not numerical order.
    EXPECT_EQ(systems->getItems()[0].mRelationshipTypes, (RelationshipTypeList{5, 1}));
    EXPECT_EQ(systems->getFilterRelationship(), 1);
    EXPECT_EQ(systems->getRequireRelationship(), 4);

    // Through part-of, Trunk's parts with a regional parent (Heart, Lungs) are
    // held back; through systemic, everything is listed.
    std::vector<StructureId> children;
    auto const& item = systems->getItems()[0];
    systems->getChildIds(*mDatabase, item, *mDatabase->getStructure(3), children);
    EXPECT_TRUE(children.empty());
    // Skull and Brain have no regional parent, so they pass where Heart and Lungs did not.
    systems->getChildIds(*mDatabase, item, *mDatabase->getStructure(2), children);
    EXPECT_EQ(children, (std::vector<StructureId>{4, 5}));
    children.clear();
    systems->getChildIds(*mDatabase, item, *mDatabase->getStructure(20), children);
    EXPECT_EQ(children, (std::vector<StructureId>{6, 21}));
}

TEST_F(MorphidexViewTest, ACycleGivesNoRoots)
{
    // The two layers contain each other, so each has a parent and neither counts as a root. The
    // generated item list is therefore empty as well.
    auto layers = view(2);
    EXPECT_FALSE(layers->getDisplayChildren());
    EXPECT_TRUE(layers->getItems().empty());
    EXPECT_TRUE(layers->getRoots().empty());
}

TEST_F(MorphidexViewTest, FileVariants)
{
    // A "displayChildren" of 0 is a number, not a boolean, so it is disregarded and the default of
    // true stays.
    auto plain = cMorphidexView::create(mDatabase,
                                        zopIO::parseJSONString(R"({"name": "Plain", "displayChildren": 0})"));
    EXPECT_TRUE(plain->getDisplayChildren());
    EXPECT_TRUE(plain->getItems().empty());
    EXPECT_TRUE(plain->getRoots().empty());

    auto unknown = cMorphidexView::create(
        mDatabase,
        zopIO::parseJSONString(R"({"view": [{"structure": 7, "relationships": ["nerve", "part-of"]}]})"));
    // The unknown name "nerve" is kept as type 0 in its place instead of being dropped.
    EXPECT_EQ(unknown->getItems()[0].mRelationshipTypes, (RelationshipTypeList{0, 1}));

    EXPECT_EQ(ids(cMorphidexView::getRootStructures(mDatabase, 4, {1})), (std::vector<StructureId>{60}));
    // Head gets systemic children but is a part of Body.
    cStructure::addChild(5, mDatabase->getStructure(2), mDatabase->getStructure(4));
    // Without excluded types Head is a root too, and it sorts between Cardiovascular and
    // Respiratory system. Excluding part-of removes it, because Body is its parent under that
    // type.
    EXPECT_EQ(ids(cMorphidexView::getRootStructures(mDatabase, 5, {})),
              (std::vector<StructureId>{20, 2, 22}));
    EXPECT_EQ(ids(cMorphidexView::getRootStructures(mDatabase, 5, {1})), (std::vector<StructureId>{20, 22}));
    EXPECT_EQ(ids(cMorphidexView::getRootStructures(mDatabase, 7, {})), (std::vector<StructureId>{31, 30}));
    EXPECT_TRUE(cMorphidexView::getRootStructures(nullptr, 1, {}).empty());
    EXPECT_TRUE(cMorphidexView::getRootStructures(mDatabase, 0, {}).empty());
}

TEST_F(MorphidexViewTest, MissingStructureFails)
{
    struct sCase
    {
        char const* mDocument;
        char const* mMessage;
    };
    // A missing "structure" reads as 0, which matches nothing. The id 99999 is cut to 16 bits,
    // 99999 - 65536 = 34463, and one bad entry fails the whole view even though the entry before
    // it is valid.
    sCase const cases[] = {
        {R"({"name": "Bad", "view": [{"relationships": ["part-of"]}]})",
         "No matching structure id 0 when loading view \"Bad\""},
        {R"({"name": "Big", "view": [{"structure": 1}, {"structure": 99999}]})",
         "No matching structure id 34463 when loading view \"Big\""},
    };
    for (auto const& c : cases)
    {
        try
        {
            cMorphidexView::create(mDatabase, zopIO::parseJSONString(c.mDocument));
            // Reached only if create did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.mDocument;
        }
        catch (zopCore::cExceptionBase const& error)
        {
            EXPECT_EQ(error.getMessage(), c.mMessage);
        }
    }
}
