/*
 * Tests a colour table that holds colours per object and per structure and reads and writes both
 * as JSON. One group of tests follows the colours set by calls and the change events they fire.
 * Another loads the accepted file shapes and resolves structure and inherited type colours to
 * objects with the help of an anatomy database. The last ones feed it cycles, an unknown type and
 * damaged keys, where the table must end cleanly or keep its contents.
 */
#include "MorphidexTestSupport.h"
#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "morphidex/cColorTable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace zopMorphidex;
using Color = cColorTable::Color;
using ColorMap = cColorTable::ObjectColorMap;

namespace
{

Color const kRed(200, 40, 40, 255);
Color const kBlue(0, 0, 255, 255);
Color const kGreen(0, 255, 0, 255);

json11::Json parse(char const* text)
{
    return zopIO::parseJSONString(text);
}

class ColorTableTest : public ::testing::Test
{
protected:
    ColorTableTest()
    {
        // The event passes the colours from before the change, not the new ones. Each map is
        // copied so that a test can look at it after later calls.
        mTable.mColorsChangedEvent.connect(this,
                                           [this](ColorMap const& previous) { mEvents.push_back(previous); });
    }

    cColorTable mTable;
    std::vector<ColorMap> mEvents;
};

} // namespace

TEST_F(ColorTableTest, UserColorsWinAndEveryCallFires)
{
    // Nothing visible changes here, yet the call fires. A structure without a colour is reported
    // as kClear.
    mTable.setStructureColor(7, Color::kClear);
    EXPECT_EQ(mEvents, (std::vector<ColorMap>{{{7, Color::kClear}}}));
    mTable.setStructureColor(7, kBlue);
    mTable.setStructureColor(7, kRed);
    EXPECT_EQ(mEvents.back(), (ColorMap{{7, kBlue}}));
    EXPECT_EQ(mTable.getStructureColor(7), kRed);
    EXPECT_EQ(mTable.getColor(7, false), kRed);
    // With true, the colours set per structure are left out, and object 7 has no colour of its
    // own.
    EXPECT_EQ(mTable.getColor(7, true), Color::kClear);

    mTable.setStructureColor(5, kGreen);
    // Replaces the whole set, so 5 disappears. The event lists the removed entry and also 7, whose
    // colour stays the same.
    mTable.setStructureColors({{7, kRed}});
    EXPECT_EQ(mEvents.back(), (ColorMap{{5, kGreen}, {7, kRed}}));
    mTable.setStructureColors({{7, kRed}, {9, kBlue}});
    EXPECT_EQ(mEvents.back(), (ColorMap{{7, kRed}, {9, Color::kClear}}));
    EXPECT_EQ(mTable.getStructureColors(), (ColorMap{{7, kRed}, {9, kBlue}}));

    mTable.clearStructureColors();
    EXPECT_EQ(mEvents.back(), (ColorMap{{7, kRed}, {9, kBlue}}));
    mTable.clearStructureColors();
    EXPECT_EQ(mEvents.back(), ColorMap{});
    // Eight calls changed or cleared colours, and eight events arrived, including the one for
    // clearing an already empty table.
    EXPECT_EQ(mEvents.size(), 8u);
}

TEST_F(ColorTableTest, FileShapes)
{
    // The first entry for a key wins, so the later blue one for 3 is dropped, and elements that
    // hold no colour are skipped. Both shapes are written back in the same form, with named
    // channels.
    char const* const kShapes[] = {
        R"([{"3": {"red": 200, "green": 40, "blue": 40, "alpha": 255}}, {"3": [0, 0, 255, 255]}, 5, {}])",
        R"({"colors": [{"3": [200, 40, 40, 255]}]})",
    };
    for (char const* shape : kShapes)
    {
        mTable.fromJSON(parse(shape));
        EXPECT_EQ(mTable.getColors(), (ColorMap{{3, kRed}})) << shape;
        EXPECT_EQ(mTable.toJSON().dump(), R"([{"3": {"alpha": 255, "blue": 40, "green": 40, "red": 200}}])");
    }
    mTable.fromJSON(parse("{}"));
    EXPECT_EQ(mTable.toJSON().dump(), "{}");
    mTable.fromJSON(parse(R"("colors")"));
    EXPECT_TRUE(mTable.getColors().empty());
}

TEST_F(ColorTableTest, ResolvesByStructureObjectAndInheritedType)
{
    auto database = morphidexFixtures::loadDatabase(morphidexFixtures::smallAnatomy());
    // Set before loading, this colour must survive both fromJSON() and resolveColors(). Structure
    // 109 is not object 109: the two kinds of id are separate.
    mTable.setStructureColor(109, kGreen);
    mTable.fromJSON(
        parse(R"({"colors": [{"106": [0, 0, 255, 255]}, {"108": [0, 0, 255, 255]}, {"150": [1, 2, 3, 4]}],
                              "structureColors": [{"6": [200, 40, 40, 255]}],
                              "typeColors": {"type": "part-of", "colors": [{"3": [0, 255, 0, 255]}]}})"));
    // While structure and type colours wait to be resolved, the object colours of the file are
    // held back too.
    EXPECT_TRUE(mTable.getColors().empty());
    // The map leads from structure id to object id.
    mTable.resolveColors(*database, {{6, 106}, {8, 108}, {9, 109}, {4, 104}, {999, 199}});
    // Heart by structure, Left lung by object, Right lung inherits from Trunk,
    // Skull finds nothing up to Body, an unknown structure nothing at all.
    EXPECT_EQ(mTable.getColor(106, true), kRed);
    EXPECT_EQ(mTable.getColor(108, true), kBlue);
    EXPECT_EQ(mTable.getColor(109, true), kGreen);
    EXPECT_EQ(mTable.getColor(104, true), Color::kClear);
    EXPECT_EQ(mTable.getColor(199, true), Color::kClear);
    // An object of the file that no structure maps keeps its own colour.
    EXPECT_EQ(mTable.getColor(150, true), Color(1, 2, 3, 4));
    EXPECT_EQ(mTable.getStructureColor(109), kGreen);

    json11::Json written = mTable.toJSON();
    EXPECT_EQ(written["typeColors"]["type"], "part-of");
    // A table built from the written JSON must write the same JSON again, so resolving loses
    // nothing of the file's data.
    cColorTable copy(written);
    EXPECT_EQ(copy.toJSON(), written);
}

// A part-of cycle in the files ends the upward walk.
TEST_F(ColorTableTest, CycleEndsTheInheritedWalk)
{
    // Structures 1 and 2 are each part of the other, and the coloured structure 3 is on neither
    // path. A walk that did not notice the repeat would never finish.
    auto database = cMorphidex::create(parse(R"([{"id": 1}, {"id": 2}, {"id": 3}])"));
    database->loadRelationships(parse(
        R"({"relationship": "part-of", "relationships": [{"id": 1, "parts": [2]}, {"id": 2, "parts": [1]}]})"));
    mTable.fromJSON(parse(R"({"typeColors": {"type": "part-of", "colors": [{"3": [0, 0, 255, 255]}]}})"));
    mTable.resolveColors(*database, {{1, 101}});
    EXPECT_EQ(mTable.getColor(101, false), Color::kClear);
}

// Without anything to resolve, the file's object colours stay, whatever
// "typeColors" holds.
TEST_F(ColorTableTest, ObjectColorsSurviveAnUnknownType)
{
    mTable.fromJSON(parse(R"({"colors": [{"3": [200, 40, 40, 255]}],
                              "typeColors": {"type": "nerve", "colors": [{"10": [0, 0, 255, 255]}]}})"));
    EXPECT_EQ(mTable.getColor(3, false), kRed);
    auto database = cMorphidex::create(parse(R"([{"id": 10}])"));
    // Structure 10 has a colour under the unknown type and maps to object 3, but must not override
    // that object's red.
    mTable.resolveColors(*database, {{10, 3}});
    EXPECT_EQ(mTable.getColor(3, false), kRed);
    EXPECT_EQ(mTable.toJSON()["typeColors"]["type"], "");
}

TEST_F(ColorTableTest, DamagedKeysFailCleanly)
{
    mTable.fromJSON(parse(R"([{"3": [200, 40, 40, 255]}, {"3": [0, 0, 0, 0]}])"));
    // The first text has a valid entry before the bad one. Loading must be all or nothing, so 12
    // may not appear in the table afterwards.
    for (char const* damaged : {R"([{"12": [1, 1, 1, 1]}, {"abc": [1, 2, 3, 4]}])",
                                R"({"structureColors": [{"99999999999": [1, 2, 3, 4]}]})",
                                R"({"typeColors": {"type": "part-of", "colors": [{"": [1, 2, 3, 4]}]}})"})
    {
        EXPECT_THROW(mTable.fromJSON(parse(damaged)), zopCore::cExceptionBase) << damaged;
        EXPECT_EQ(mTable.getColors(), (ColorMap{{3, kRed}})) << damaged;
    }
    // The constructor must reject bad keys just as fromJSON() does. The exception is caught by
    // hand because its message, which quotes the key, is checked as well.
    try
    {
        cColorTable table(parse(R"([{"x1": [1, 2, 3, 4]}])"));
        FAIL();
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "Invalid colour entry key \"x1\": not a decimal number");
    }
}
