/*
 * Checks the registry of relationship types, a single relationship with its children, the
 * relationships a structure holds, and the index that leads from a child back to its parents. The
 * tests build small structures by hand and link them with cStructure::addChild, which takes the
 * type, the parent and the child. The type registry is reached through free functions and outlives
 * a test, so types registered in one test are still there in the next. The checks on it therefore
 * allow for more types than the eight built in.
 */
#include "core/cExceptionBase.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipIndex.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopMorphidex;
using zopCore::cString;

namespace
{

StructurePtr make(StructureId id, char const* name)
{
    return std::make_shared<cStructure>(id, name, "", 0);
}

} // namespace

TEST(RelationshipTest, BuiltInTypes)
{
    RelationshipTypeList types = getRelationshipTypes();
    // Stops the test here on a shorter list, since begin() + 8 below would run past its end.
    ASSERT_GE(types.size(), 8u);
    EXPECT_EQ(RelationshipTypeList(types.begin(), types.begin() + 8),
              (RelationshipTypeList{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(getRelationshipTypeId("part-of"), 1);
    // Names are matched with their case, and 0 is the answer for a name that is not registered.
    EXPECT_EQ(getRelationshipTypeId("Part-Of"), 0);
    EXPECT_EQ(getRelationshipTypeId("layer"), 8);
    EXPECT_EQ(getRelationshipTypeId(""), 0);
    EXPECT_EQ(getChildRelationshipName(8), "members");
    EXPECT_EQ(getChildRelationshipName(1), "parts");
    EXPECT_EQ(getRelationshipTypeDisplayName(2), "Bilateral Counterpart");
    EXPECT_EQ(getRelationshipTypeName(999), "");
}

TEST(RelationshipTest, RegistersNewTypesOnce)
{
    // "tissue" is built in as type 6, so registering it again returns 6 and drops the new display
    // name.
    EXPECT_EQ(registerRelationshipType("tissue", "Other", "other"), 6);
    EXPECT_EQ(getRelationshipTypeDisplayName(6), "Tissue");

    std::string error;
    loadRelationshipTypes(json11::Json::parse(
        R"([{"name": "innervation", "displayName": "Innervation", "childRelationshipName": "nerves"},
            {"name": "drainage"}])",
        error));
    RelationshipType innervation = getRelationshipTypeId("innervation");
    RelationshipType drainage = getRelationshipTypeId("drainage");
    EXPECT_GE(innervation, 9);
    // Ids are handed out in the order of the array, so the second entry gets the next number.
    EXPECT_EQ(drainage, innervation + 1);
    EXPECT_EQ(getChildRelationshipName(innervation), "nerves");
    EXPECT_EQ(getChildRelationshipName(drainage), "");
    EXPECT_EQ(getRelationshipTypes().back(), drainage);
    EXPECT_EQ(registerRelationshipType("innervation", "", ""), innervation);
}

TEST(RelationshipTest, ChildrenOfOneRelationship)
{
    auto parent = make(1, "Arm");
    auto a = make(2, "A");
    auto b = make(3, "B");
    cRelationship relationship(1, parent);
    relationship.addChild(a);
    relationship.addChild(a);
    relationship.addChild(b);
    EXPECT_EQ(relationship.getChildren(), (StructureList{a, b}));
    // b already sits at index 1. Inserting it at 0 moves it: the single removeChild below leaves
    // no second copy behind.
    relationship.insertChild(0, b);
    EXPECT_EQ(relationship.indexOfChild(b), 0);
    // The list holds two children here, so index 9 lies past its end and throws.
    EXPECT_THROW(relationship.insertChild(9, a), zopCore::cExceptionBase);
    relationship.removeChild(b);
    EXPECT_EQ(relationship.getChildren(), (StructureList{a}));
    EXPECT_FALSE(relationship.hasChild(nullptr));
    EXPECT_EQ(relationship.indexOfChild(nullptr), -1);

    relationship.addChild(make(4, "C"));
    relationship.sortChildren([](StructurePtr const& x, StructurePtr const& y)
                              { return x->getId() > y->getId(); });
    EXPECT_EQ(relationship.getChildren().front()->getId(), 4);

    EXPECT_EQ(relationship.getParent(), parent);
    // The relationship does not keep its parent alive: once the last owner lets go, getParent()
    // returns null.
    parent.reset();
    EXPECT_EQ(relationship.getParent(), nullptr);
}

TEST(RelationshipTest, StructureHoldsOneRelationshipPerType)
{
    auto arm = make(7, "Arm");
    auto bone = make(8, "Bone");
    auto artery = make(9, "Artery");
    cStructure::addChild(1, arm, bone);
    cStructure::addChild(3, arm, artery);
    // The artery is now a child under types 1 and 3, and type 1 holds bone, then artery.
    cStructure::addChild(1, arm, artery);

    EXPECT_TRUE(arm->hasChild(artery));
    EXPECT_TRUE(arm->hasChild(artery, 3));
    EXPECT_FALSE(arm->hasChild(bone, 3));
    EXPECT_FALSE(arm->hasChild(nullptr));
    EXPECT_EQ(arm->getChild(1, 1), artery);
    EXPECT_EQ(arm->getChild(1, 2), nullptr);
    EXPECT_EQ(arm->getChild(5, 0), nullptr);
    EXPECT_EQ(arm->getRelationshipsWithChild(artery).size(), 2u);

    try
    {
        // Caught by hand because the message is checked too: it names the type, the structure and
        // its id.
        arm->addRelationship(std::make_shared<cRelationship>(1, arm));
        FAIL() << "a second part-of relationship was accepted";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(),
                  "Relationship with type part-of already exists in structure Arm (id: 7)");
    }
    // The rejected relationship must not have replaced the one that holds bone and artery.
    EXPECT_EQ(arm->getRelationship(1)->getChildren().size(), 2u);

    cStructure::removeChild(1, arm, bone);
    EXPECT_EQ(arm->getChild(1, 0), artery);
    EXPECT_TRUE(arm->removeRelationship(3));
    EXPECT_FALSE(arm->removeRelationship(3));
}

TEST(RelationshipTest, IndexListsParentsInListOrder)
{
    auto first = make(1, "First");
    auto second = make(2, "Second");
    auto child = make(3, "Child");
    auto other = make(4, "Other");
    cStructure::addChild(1, first, child);
    cStructure::addChild(1, second, child);
    cStructure::addChild(1, second, other);
    cStructure::addChild(3, first, other);

    // Other is a child of First under type 3, which an index of type 1 leaves out.
    cRelationshipIndex index(1, StructureList{first, second, child, other});
    EXPECT_EQ(index.getType(), 1);
    EXPECT_EQ(index.getRelatedCount(child), 2u);
    EXPECT_EQ(index.getRelated(child, 0), first);
    EXPECT_EQ(index.getRelated(child, 1), second);
    EXPECT_EQ(index.getRelated(child, 2), nullptr);
    EXPECT_EQ(index.getAllRelated(other), (StructureList{second}));
    EXPECT_FALSE(index.hasRelated(first));
    EXPECT_TRUE(index.isRelated(child, second));

    index.addRelated(child, other);
    index.addRelated(child, other);
    EXPECT_EQ(index.getAllRelated(child), (StructureList{first, second, other}));
    index.removeRelated(child, second);
    EXPECT_EQ(index.getAllRelated(child), (StructureList{first, other}));

    // Rebuilding reads the structures again, so the edits made by hand above are lost: Second is
    // back and Other is gone. Parents now follow the new list order, and the child itself need not
    // be in that list.
    index.rebuild(StructureList{second, first});
    EXPECT_EQ(index.getAllRelated(child), (StructureList{second, first}));
}
