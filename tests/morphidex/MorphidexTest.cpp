/*
 * Checks the term database from its JSON documents to its structures, relationships, terms and
 * indexes, and back to JSON. Structures have to be loaded first, because relationship and term
 * entries refer to them by id. Most tests build a tiny database from inline JSON, while the round
 * trip and the index test use the small anatomy. Faults show up in two ways: a reused structure id
 * is reported through the global error event and loading goes on, while a damaged relationship
 * file throws. The helpers below capture both kinds as text that can be compared.
 */
#include "MorphidexTestSupport.h"
#include "TempFolder.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cRelationship.h"
#include "morphidex/cRelationshipIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopMorphidex;
using morphidexFixtures::cLocaleScope;
using zopCore::cString;

namespace
{

json11::Json parse(std::string const& text)
{
    return zopIO::parseJSONString(text);
}

// Collects the messages of the process-wide error event while it lives.
class cErrorLog
{
public:
    // The object's own address is the key of the connection, and the handler writes into this
    // object. The destructor has to disconnect with the same key, or a later error would be
    // delivered to a dead log.
    cErrorLog()
    {
        zopCore::cErrorProducer::getGlobalErrorEvent().connect(this,
                                                               [this](std::shared_ptr<zopCore::cError> error)
                                                               { mMessages.push_back(error->getMessage()); });
    }
    ~cErrorLog() { zopCore::cErrorProducer::getGlobalErrorEvent().disconnect(this); }

    std::vector<cString> mMessages;
};

// Turns the outcome of an action into a string. An action that does not throw gives "no
// exception", so a comparison with an expected message fails in that case too. Exceptions of other
// types pass through to the test framework.
std::string messageOf(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (zopCore::cExceptionBase const& error)
    {
        return error.getMessage().toStdString();
    }
    return "no exception";
}

// A missing relationship and one without children both give an empty list. A test that has to tell
// them apart must look at getRelationship itself.
std::vector<StructureId> childIds(StructurePtr const& parent, RelationshipType type)
{
    std::vector<StructureId> ids;
    if (auto relationship = parent->getRelationship(type))
        for (auto const& child : relationship->getChildren())
            ids.push_back(child->getId());
    return ids;
}

} // namespace

// The start-up: the files are read from a folder and loaded in the order the
// application uses, then written back.
TEST(MorphidexTest, LoadsAFolderInStartUpOrderAndWritesItBack)
{
    auto files = morphidexFixtures::smallAnatomy();
    TempFolder folder;
    folder.write("morphidex.json", files.mStructures.dump());
    for (auto const& [name, document] : files.mRelationships)
        folder.write(name, document.dump());
    folder.write("ja.lproj/MorphidexTerms.json", files.mTerms.dump());
    // Each call parses the file anew from the temporary folder, so the folder must outlive the
    // calls.
    auto read = [&](std::string const& name)
    { return zopIO::parseJSONFile(zopCore::cString(folder.path(name))); };

    auto database = cMorphidex::create(read("morphidex.json"));
    ASSERT_TRUE(database);
    for (auto const& [name, type] : morphidexFixtures::relationshipFiles())
    {
        // The index for a type is built right after its file is loaded, while the other types may
        // still be absent.
        database->loadRelationships(read(name));
        database->buildRelationshipIndex(type);
    }
    database->loadTerms(read("ja.lproj/MorphidexTerms.json"));
    setSideNames(4, "左", "右");

    EXPECT_EQ(database->getStructureList().size(), 21u);
    EXPECT_EQ(childIds(database->getStructure(7), 1), (std::vector<StructureId>{8, 9}));
    EXPECT_EQ(childIds(database->getStructure(40000), 3), (std::vector<StructureId>{65535}));
    // Lungs is a member of both Vital organs and Paired organs, so the group index counts two
    // parents for it.
    EXPECT_EQ(database->getRelationshipIndex(7, false)->getRelatedCount(database->getStructure(7)), 2u);
    EXPECT_EQ(database->getStructure(6)->getShortName(4), "心");
    {
        cLocaleScope japanese("ja");
        // Structure 8 has a Japanese term, so both languages appear: " | " separates them and " "
        // joins name and side. Structure 9 has no Japanese term and falls back to English alone,
        // without the Japanese side name.
        EXPECT_EQ(getStructureDisplayName(*database->getStructure(8), " | ", " "), "肺 左 | Lung Left");
        EXPECT_EQ(getStructureDisplayName(*database->getStructure(9), " | ", " "), "Lung Right");
    }
    {
        cLocaleScope english("en");
        EXPECT_EQ(getStructureDisplayName(*database->getStructure(8), " | ", " "), "Lung Left");
    }

    // Equality with the source documents covers the order of entries and children as well as their
    // values, since JSON arrays compare element by element.
    EXPECT_EQ(database->toJSON(), files.mStructures);
    for (std::size_t file = 0; file < files.mRelationships.size(); ++file)
        EXPECT_EQ(database->relationshipsToJSON(morphidexFixtures::relationshipFiles()[file].second),
                  files.mRelationships[file].second)
            << files.mRelationships[file].first;
    // The terms file has four entries, but 999 matches no structure and was dropped on loading,
    // which leaves 1, 6 and 8.
    json11::Json terms = database->termsToJSON(4);
    EXPECT_EQ(terms["language"], "ja");
    EXPECT_EQ(terms["terms"].array_items().size(), 3u);
    EXPECT_EQ(terms["terms"][1].dump(), R"({"id": 6, "name": "心臓", "shortName": "心"})");
    // English names came with the structure file, so they are not written as a terms document;
    // language 5 has no terms at all.
    EXPECT_TRUE(database->termsToJSON(kLanguageEnglish).is_null());
    EXPECT_TRUE(database->termsToJSON(5).is_null());
}

TEST(MorphidexTest, StructureFileIntegrity)
{
    // A null document gives no database, whereas a document of the wrong shape, an object instead
    // of an array, gives an empty one.
    EXPECT_EQ(cMorphidex::create(nullptr), nullptr);
    EXPECT_TRUE(cMorphidex::create(parse(R"({"id": 1})"))->getStructureList().empty());

    cErrorLog errors;
    // All three entries stay in the list, but lookup by id finds only the first holder of 5 and
    // nothing for 0. Only the reuse of 5 is reported; the entry with id 0 raises no message.
    auto database =
        cMorphidex::create(parse(R"([{"id": 5, "name": "A"}, {"id": 5, "name": "B"}, {"id": 0}])"));
    EXPECT_EQ(database->getStructureList().size(), 3u);
    EXPECT_EQ(database->getStructure(5)->getName(kLanguageEnglish), "A");
    EXPECT_EQ(database->getStructure(0), nullptr);
    EXPECT_EQ(errors.mMessages, (std::vector<cString>{"Structure Identifier reused: 5"}));
    EXPECT_EQ(database->getNextId(), 6);

    // The order of entries matters. The results fit a 16-bit counter that moves past each id it
    // meets: 3 gives 4, 65535 wraps to 0, and 7 then gives 8. Without the last entry the counter
    // stays at 0.
    EXPECT_EQ(cMorphidex::create(parse(R"([{"id": 3}, {"id": 65535}, {"id": 7}])"))->getNextId(), 8);
    EXPECT_EQ(cMorphidex::create(parse(R"([{"id": 3}, {"id": 65535}])"))->getNextId(), 0);
    EXPECT_EQ(cMorphidex::create(parse(R"([{"id": 0}])"))->getNextId(), 1);
}

// The counter wraps after 65535 and ids may already be taken: a created
// structure never gets 0 or an id in use, so it can always be found.
TEST(MorphidexTest, CreatedStructuresGetAFreeId)
{
    cErrorLog errors;
    auto database = cMorphidex::create(parse(R"([{"id": 1}, {"id": 2}, {"id": 65535}])"));
    ASSERT_EQ(database->getNextId(), 0);
    // A structure without any name is refused, and the refusal uses up no id.
    EXPECT_EQ(database->createStructure("", "", 0), nullptr);
    EXPECT_EQ(database->getNextId(), 0);

    // The counter stands at 0, which is not a valid id, and 1 and 2 are taken, so the first free
    // id is 3 and the counter moves on to 4.
    auto created = database->createStructure("Nerve", "N", 1);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getId(), 3);
    EXPECT_EQ(database->getStructure(3), created);
    EXPECT_EQ(database->getNextId(), 4);
    EXPECT_TRUE(errors.mMessages.empty());

    database->removeStructure(created);
    EXPECT_EQ(database->getStructure(3), nullptr);
    EXPECT_EQ(database->getStructureList().size(), 3u);
}

TEST(MorphidexTest, RelationshipFileErrors)
{
    struct sCase
    {
        char const* mDocument;
        char const* mMessage;
    };
    // The type name is case-sensitive. Ids are cut to 16 bits before they are looked up, so 70000
    // is reported as 70000 - 65536 = 4464. A second relationship of one type for the same parent
    // is refused, whether the first stands in the same document or was loaded earlier.
    sCase const cases[] = {
        {R"({"relationship": "Part-Of", "relationships": []})", "Invalid Relationship Type: Part-Of"},
        {R"({"relationship": "part-of", "relationships": [{"id": 99, "parts": [1]}]})",
         "Relationship references non-existent parent structure (id: 99)"},
        {R"({"relationship": "part-of", "relationships": [{"id": 1, "parts": [2, 70000]}]})",
         "Relationship references non-existent child structure (id: 4464)"},
        {R"({"relationship": "part-of", "relationships": [{"id": 2, "parts": [3]}, {"id": 2, "parts": [1]}]})",
         "Relationship with type part-of already exists in structure Two (id: 2)"},
        {R"({"relationship": "branch", "relationships": [{"id": 1, "branches": [2]}]})",
         "Relationship with type branch already exists in structure One (id: 1)"},
    };
    for (auto const& c : cases)
    {
        auto database = cMorphidex::create(parse(R"([{"id": 1, "name": "One"}, {"id": 2, "name": "Two"},
                                                      {"id": 3, "name": "Three"}])"));
        // Gives structure 1 a branch relationship beforehand. The last case needs it to collide
        // with, and each case checks afterwards that it still holds exactly structure 3.
        database->loadRelationships(
            parse(R"({"relationship": "branch", "relationships": [{"id": 1, "branches": [3]}]})"));
        EXPECT_EQ(messageOf([&] { database->loadRelationships(parse(c.mDocument)); }), c.mMessage);
        // A damaged file loads nothing half-way.
        EXPECT_EQ(database->getStructure(1)->getRelationship(1), nullptr) << c.mDocument;
        EXPECT_EQ(database->getStructure(2)->getRelationship(1), nullptr) << c.mDocument;
        EXPECT_EQ(childIds(database->getStructure(1), 3), (std::vector<StructureId>{3}));
    }
}

TEST(MorphidexTest, RelationshipFileEdgeCases)
{
    auto database = cMorphidex::create(parse(R"([{"id": 1}, {"id": 2}, {"id": 3}])"));
    // A document without a relationship type is ignored without an exception, unlike one that
    // names an unknown type.
    database->loadRelationships(parse(R"({"relationships": [{"id": 1, "parts": [2]}]})"));
    EXPECT_EQ(database->getStructure(1)->getRelationship(1), nullptr);

    // The repeated child 2 is kept once. Parent 2 has no "parts" key, yet it still gets a
    // relationship, only one without children.
    database->loadRelationships(parse(R"({"relationship": "part-of",
                                          "relationships": [{"id": 1, "parts": [2, 2, 3]}, {"id": 2}]})"));
    EXPECT_EQ(childIds(database->getStructure(1), 1), (std::vector<StructureId>{2, 3}));
    ASSERT_TRUE(database->getStructure(2)->getRelationship(1));
    EXPECT_TRUE(database->getStructure(2)->getRelationship(1)->getChildren().empty());
    // An empty relationship is not written.
    EXPECT_EQ(database->relationshipsToJSON(1)["relationships"].array_items().size(), 1u);

    // Parents can be looked up from the child although this test has built no index.
    auto parents = database->getRelationshipsWithChild(database->getStructure(3));
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->getParent()->getId(), 1);
}

TEST(MorphidexTest, TermsFiles)
{
    auto database = cMorphidex::create(parse(R"([{"id": 1, "name": "Heart", "shortName": "H"}, {"id": 2}])"));
    // An unknown language and a missing one are both skipped silently, so no Japanese terms exist
    // afterwards.
    database->loadTerms(parse(R"({"language": "xx", "terms": [{"id": 1, "name": "X"}]})"));
    database->loadTerms(parse(R"({"terms": [{"id": 1, "name": "X"}]})"));
    EXPECT_TRUE(database->termsToJSON(4).is_null());

    database->loadTerms(
        parse(R"({"language": "ja", "terms": [{"id": 1, "name": "心臓"}, {"id": 9, "name": "?"}]})"));
    EXPECT_EQ(database->getStructure(1)->getName(4), "心臓");
    // A missing short name stays empty; the English "H" does not stand in for it here.
    EXPECT_EQ(database->getStructure(1)->getShortName(4), "");

    // A terms file for English replaces only the fields it gives: the name becomes "Cor" and the
    // short name "H" remains.
    database->loadTerms(parse(R"({"language": "en", "terms": [{"id": 1, "name": "Cor"}]})"));
    EXPECT_EQ(database->getStructure(1)->getName(kLanguageEnglish), "Cor");
    EXPECT_EQ(database->getStructure(1)->getShortName(kLanguageEnglish), "H");
}

TEST(MorphidexTest, IndexesAreBuiltOncePerType)
{
    auto database = morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy());
    // A copied database refers to the same structure objects, so a change to a structure through
    // one is visible through the other.
    auto copy = std::make_shared<cMorphidex>(*database);
    EXPECT_EQ(copy->getStructure(6), database->getStructure(6));

    auto empty = cMorphidex::create(parse(R"([{"id": 1}])"));
    // With false the call only looks for an existing index; with true it builds a missing one.
    // Later builds for that type keep the first object, and type 0 gets no index even on request.
    EXPECT_EQ(empty->getRelationshipIndex(5, false), nullptr);
    auto built = empty->getRelationshipIndex(5, true);
    ASSERT_TRUE(built);
    EXPECT_EQ(empty->getRelationshipIndex(5, false), built);
    empty->buildRelationshipIndex(5);
    EXPECT_EQ(empty->getRelationshipIndex(5, true), built);
    EXPECT_EQ(empty->getRelationshipIndex(0, true), nullptr);
}
