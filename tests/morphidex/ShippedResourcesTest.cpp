/*
 * Runs the resource files through the whole load path: structures first, then relationships with
 * an index per type, then Spanish terms, and last the views, which follow the loaded
 * relationships. What was read is compared with what the database writes.
 */
#include "MorphidexTestSupport.h"
#include "io/JSON.h"
#include "morphidex/cMorphidexView.h"

#include <gtest/gtest.h>

#include <string>

using namespace zopMorphidex;

// The term database the application ships loads in start-up order, with its
// Spanish terms and its three tree views, and writes its files back unchanged.
TEST(ShippedResourcesTest, LoadsInStartUpOrder)
{
    std::string const folder = std::string(QRX_RESOURCES_DIR) + "/";
    auto read = [&](std::string const& name)
    { return zopIO::parseJSONFile(zopCore::cString(folder + name)); };

    auto database = cMorphidex::create(read("morphidex.json"));
    ASSERT_TRUE(database);
    for (auto const& [name, type] : morphidexFixtures::relationshipFiles())
    {
        json11::Json document = read(name);
        database->loadRelationships(document);
        database->buildRelationshipIndex(type);
        json11::Json written = database->relationshipsToJSON(type);
        // Compares the number of entries, not their content, so a dropped or doubled relationship
        // shows up.
        EXPECT_EQ(written["relationships"].array_items().size(),
                  document["relationships"].array_items().size())
            << name;
    }
    json11::Json terms = read("localized/es/MorphidexTerms.json");
    database->loadTerms(terms);
    // The exact count ties this test to morphidex.json: adding or removing a structure there
    // changes it.
    EXPECT_EQ(database->getStructureList().size(), 209u);
    // Relationships and Spanish terms are loaded by now and must not leak into the structure file.
    EXPECT_EQ(database->toJSON(), read("morphidex.json"));
    EXPECT_EQ(database->termsToJSON(8)["terms"].array_items().size(), terms["terms"].array_items().size());

    morphidexFixtures::cLocaleScope english("en");
    for (char const* name : {"regions.json", "systems.json", "layers.json"})
    {
        auto view = cMorphidexView::create(database, read(name));
        EXPECT_FALSE(view->getItems().empty()) << name;
        // An item whose relationship types lead to no structure would be a dead entry in the view.
        for (auto const& item : view->getItems())
            EXPECT_FALSE(
                item.mStructure->getRelatedStructures(item.mRelationshipTypes, nullptr, true).empty())
                << name << " " << item.mStructure->getId();
    }
}
