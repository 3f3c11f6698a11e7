/*
 * Covers a structure's data and the texts made from it: reading and writing JSON, names kept per
 * language, display names with side and ids, and two sort orders. Names sit in numbered language
 * slots, and the current locale decides which slot a display name draws on besides English. Tests
 * that depend on it set the locale through a scope object, so the setting ends with the block.
 */
#include "MorphidexTestSupport.h"
#include "morphidex/Languages.h"
#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zopMorphidex;
using morphidexFixtures::cLocaleScope;
using zopCore::cString;

namespace
{

// The error text is dropped: input that does not parse comes back as a null JSON value.
json11::Json parse(std::string const& text)
{
    std::string error;
    return json11::Json::parse(text, error);
}

} // namespace

TEST(StructureTest, ReadsTheStructureFileObject)
{
    struct sCase
    {
        char const* mJson;
        int mId;
        int mSide;
        char const* mName;
    };
    // Ids are cut to 16 bits, so 70000 becomes 4464 and -1 becomes 65535. Values of the wrong kind
    // read as 0 or an empty text, and "Left" with a capital is not taken as a side.
    sCase const cases[] = {
        {R"({"id": 12, "name": "Heart", "side": "left"})", 12, 1, "Heart"},
        {R"({"id": 70000, "side": "right"})", 4464, 2, ""},
        {R"({"id": "12", "side": "Left"})", 0, 0, ""},
        {R"({"id": null, "name": 5, "side": 1})", 0, 0, ""},
        {R"({"id": -1})", 65535, 0, ""},
    };
    for (auto const& c : cases)
    {
        cStructure structure(parse(c.mJson));
        EXPECT_EQ(structure.getId(), c.mId) << c.mJson;
        EXPECT_EQ(structure.getSide(), c.mSide) << c.mJson;
        EXPECT_EQ(structure.getName(kLanguageEnglish), c.mName) << c.mJson;
    }
}

TEST(StructureTest, WritesOnlyWhatItHolds)
{
    // The id is written even when it is 0, while empty names and side 0 are left out.
    EXPECT_EQ(cStructure(5, "Heart", "", 0).toJSON().dump(), R"({"id": 5, "name": "Heart"})");
    EXPECT_EQ(cStructure(6, "Lung", "L", 2).toJSON().dump(),
              R"({"id": 6, "name": "Lung", "shortName": "L", "side": "right"})");
    EXPECT_EQ(cStructure().toJSON().dump(), R"({"id": 0})");
}

TEST(StructureTest, NamesLiveInTheirLanguageSlots)
{
    cStructure structure(1, "Heart", "H", 0);
    int englishChanges = 0;
    // Counts changes of the English name. The Japanese names set below must not add to it.
    structure.getNameChangeEvent().connect(&englishChanges, [&](cString const&) { ++englishChanges; });

    structure.setName("心臓", 4);
    EXPECT_EQ(structure.getName(4), "心臓");
    EXPECT_EQ(structure.getShortName(4), "");
    structure.setShortName("心", 4);
    EXPECT_EQ(structure.getName(4), "心臓");
    EXPECT_EQ(structure.getShortName(4), "心");

    structure.setName("Cor", kLanguageEnglish);
    // Setting the same name again raises no event, so the count stays at 1.
    structure.setName("Cor", kLanguageEnglish);
    EXPECT_EQ(structure.getName(kLanguageEnglish), "Cor");
    EXPECT_EQ(englishChanges, 1);
    EXPECT_EQ(structure.getName(3), "");

    EXPECT_EQ(structure.termsToJSON(4).dump(), R"({"name": "心臓", "shortName": "心"})");
    // English is not written as terms although the name is set; toJSON() writes it with the
    // structure.
    EXPECT_EQ(structure.termsToJSON(kLanguageEnglish).dump(), "{}");
    structure.setName("", 5);
    EXPECT_EQ(structure.termsToJSON(5).dump(), "{}");

    structure.readTerms(parse(R"({"name": "Coração"})"), 6);
    EXPECT_EQ(structure.getName(6), "Coração");
    EXPECT_EQ(structure.getShortName(6), "");
}

TEST(StructureTest, LanguageTable)
{
    EXPECT_EQ(getLanguageIndex("zh"), 0);
    EXPECT_EQ(getLanguageIndex("zh-Hans"), 1);
    EXPECT_EQ(getLanguageIndex("en"), 2);
    EXPECT_EQ(getLanguageIndex("es-MX"), 9);
    // Codes must match exactly, in case and hyphen. 10, one past the last slot, means not found,
    // and going back from 10 or -1 gives an empty code.
    EXPECT_EQ(getLanguageIndex("EN"), 10);
    EXPECT_EQ(getLanguageIndex("en_US"), 10);
    EXPECT_EQ(getLanguageIndex(""), 10);
    EXPECT_EQ(getLanguageCode(6), "pt-BR");
    EXPECT_EQ(getLanguageCode(10), "");
    EXPECT_EQ(getLanguageCode(-1), "");
}

TEST(StructureTest, NameWithSideIsAlwaysEnglish)
{
    EXPECT_EQ(cStructure(1, "Lung", "", 1).getNameWithSide(), "Lung - Left");
    EXPECT_EQ(cStructure(1, "Lung", "", 2).getNameWithSide(), "Lung - Right");
    EXPECT_EQ(cStructure(1, "Heart", "", 0).getNameWithSide(), "Heart");
    // Without a name the side is not added either, so no bare " - Left" appears.
    EXPECT_EQ(cStructure(1, "", "", 1).getNameWithSide(), "");
}

TEST(StructureTest, DisplayNamesInTwoLanguages)
{
    // Side names are set for a whole language, not for one structure, so this call comes before
    // the names are built.
    setSideNames(4, "左", "右");
    cStructure lung(8, "Lung", "", 1);
    lung.setName("肺", 4);
    cStructure heart(6, "Heart", "", 0);
    heart.setName("心臓", 4);
    cStructure untranslated(9, "Lung", "", 2);
    {
        cLocaleScope english("en");
        EXPECT_EQ(getStructureDisplayName(lung, " / ", ", "), "Lung, Left");
        EXPECT_EQ(getStructureDisplayName(heart, " / ", ", "), "Heart");
    }
    cLocaleScope japanese("ja");
    // The first separator parts the two languages, the second the name from its side.
    EXPECT_EQ(getStructureDisplayName(lung, " / ", ", "), "肺, 左 / Lung, Left");
    EXPECT_EQ(getStructureDisplayName(heart, " / ", ", "), "心臓 / Heart");
    // With no Japanese name the English text stands alone and is not repeated.
    EXPECT_EQ(getStructureDisplayName(untranslated, " / ", ", "), "Lung, Right");
}

TEST(StructureTest, DisplayNameIds)
{
    cLocaleScope english("en");
    cStructure heart(6, "Heart", "", 0);
    struct sCase
    {
        bool mStructureId;
        bool mObjectId;
        ObjectId mObject;
        char const* mText;
    };
    // With both ids requested they get the labels S and IO, a single one stands bare. Object id 0
    // means no object and is left out, though the S label stays.
    sCase const cases[] = {
        {true, false, 3, "Heart (6)"},  {false, true, 3, "Heart (3)"}, {true, true, 3, "Heart (S 6; IO 3)"},
        {true, true, 0, "Heart (S 6)"}, {false, true, 0, "Heart"},     {false, false, 3, "Heart"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(getStructureDisplayName(heart, c.mStructureId, c.mObjectId, c.mObject, "", " - "), c.mText)
            << c.mStructureId << c.mObjectId << c.mObject;
}

TEST(StructureTest, SortOrders)
{
    cLocaleScope english("en");
    cStructure left(1, "Lung", "", 1);
    cStructure right(2, "Lung", "", 2);
    cStructure none(3, "Lung", "", 0);
    // With equal names the side decides, in the order none, left, right.
    EXPECT_LT(cStructure::compare(none, left), 0);
    EXPECT_LT(cStructure::compare(left, right), 0);
    EXPECT_EQ(cStructure::compare(left, left), 0);
    // Ignores case and compares numbers by value, so 2 comes before 10.
    EXPECT_LT(cStructure::compare(cStructure(4, "rib 2", "", 0), cStructure(5, "Rib 10", "", 0)), 0);
    EXPECT_GT(cStructure::compare(cStructure(4, "Rib 10", "", 0), cStructure(5, "rib 2", "", 0)), 0);

    // Display order is by code units: capitals first, no natural numbers.
    auto a = std::make_shared<cStructure>(1, "Rib 10", "", 0);
    auto b = std::make_shared<cStructure>(2, "Rib 2", "", 0);
    auto c = std::make_shared<cStructure>(3, "rib 1", "", 0);
    EXPECT_TRUE(compareDisplayNames(a, b));
    EXPECT_TRUE(compareDisplayNames(b, c));
    // Equal names must give false, because std::sort needs a strict order.
    EXPECT_FALSE(compareDisplayNames(b, b));
}
