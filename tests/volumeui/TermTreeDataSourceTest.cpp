/*
 * Runs the plain and the cached tree source over the same view and state model and requires the
 * same rows from both. expectSameTrees binds a pair, walks both trees from the root and checks the
 * number of rows walked against the cached row count. Other tests look at the cached form more
 * closely, often with the plain one as a reference: states set on a row or in the model, signals,
 * row texts and cyclic relationships. The databases come from termDatabases and are small,
 * generated or read from the phantom directory.
 */
#include "TermDatabases.h"
#include "morphidex/cStructure.h"
#include "volumeui/cMorphidexCachedTableTreeDataSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zopMorphidex;
using termDatabases::sTermDatabase;
using zopUI::IndexPath;

namespace
{

// Both forms bound to one view and one state model, so a state set through one can be read through
// the other.
struct sBound
{
    sBound(sTermDatabase const& terms, std::string const& view)
    {
        // The cast gives both list entries one pointer type, which the range-for needs to deduce
        // the list.
        for (cMorphidexTableTreeDataSource* source :
             {&mPlain, static_cast<cMorphidexTableTreeDataSource*>(&mCached)})
        {
            source->setMorphidexView(terms.view(view));
            // The view alone gives no rows; the state model brings the database it belongs to.
            source->setMorphidexStateModel(terms.mModel);
        }
    }

    cMorphidexTableTreeDataSource mPlain{" - "};
    cMorphidexCachedTableTreeDataSource mCached{" - "};
};

// Compares the two forms row by row below path; counts the rows compared.
void expectSameRows(sBound& bound, IndexPath const& path, bool compareStates, size_t& rows)
{
    // Counts the root too, as getRowCount does.
    ++rows;
    size_t const children = bound.mCached.getNumberOfChildren(path);
    ASSERT_EQ(bound.mPlain.getNumberOfChildren(path), children)
        << "children of a row at depth " << path.size();
    if (!path.isEmpty())
    {
        RelationshipType plainType = 0;
        RelationshipType cachedType = 0;
        ASSERT_EQ(bound.mPlain.getStructure(path, plainType), bound.mCached.getStructure(path, cachedType));
        EXPECT_EQ(plainType, cachedType);
        EXPECT_EQ(bound.mPlain.getText(path, 0), bound.mCached.getText(path, 0));
        if (compareStates)
        {
            uint8_t plainAll = 0, plainAny = 0, cachedAll = 0, cachedAny = 0;
            bound.mPlain.getState(path, plainAll, plainAny);
            bound.mCached.getState(path, cachedAll, cachedAny);
            ASSERT_EQ(plainAll, cachedAll) << bound.mCached.getText(path, 0).toUTF8();
            ASSERT_EQ(plainAny, cachedAny) << bound.mCached.getText(path, 0).toUTF8();
        }
    }
    // A failed ASSERT returns from its own call only, so the check of HasFatalFailure is what
    // stops the walk in the callers.
    for (size_t index = 0; index < children && !testing::Test::HasFatalFailure(); ++index)
        expectSameRows(bound, IndexPath(path, index), compareStates, rows);
}

size_t expectSameTrees(sTermDatabase const& terms, std::string const& view, bool compareStates)
{
    sBound bound(terms, view);
    size_t rows = 0;
    EXPECT_EQ(bound.mPlain.isEmpty(), bound.mCached.isEmpty());
    expectSameRows(bound, IndexPath(), compareStates, rows);
    EXPECT_EQ(rows, bound.mCached.getRowCount());
    return rows;
}

std::string phantomResources()
{
    char const* phantom = std::getenv("QRX_PHANTOM_DIR");
    // An unset variable gives an empty string, which the tests check before they open the
    // database.
    return phantom ? std::string(phantom) + "/resources" : std::string();
}

} // namespace

TEST(TermTreeDataSource, PlainAndCachedAgreeOnThePhantomDatabase)
{
    ASSERT_FALSE(phantomResources().empty()) << "QRX_PHANTOM_DIR is not set";
    sTermDatabase const terms = termDatabases::phantomDatabase(phantomResources());
    // The lower bound keeps two empty trees from passing as equal.
    EXPECT_GT(expectSameTrees(terms, "regions", true), 20u);
    EXPECT_GT(expectSameTrees(terms, "systems", true), 20u);
}

// The shipped Regions tree shows each of the nine regions once as a top row,
// with its own structures below it and no region repeated there.
TEST(TermTreeDataSource, TheRegionsTreeShowsEachRegionOnceWithItsStructures)
{
    ASSERT_FALSE(phantomResources().empty()) << "QRX_PHANTOM_DIR is not set";
    sTermDatabase const terms = termDatabases::phantomDatabase(phantomResources());
    // The names below are English, so the language is fixed for the rest of the test.
    morphidexFixtures::cLocaleScope english("en");
    sBound bound(terms, "regions");
    std::vector<std::string> regions;
    for (size_t i = 0; i < bound.mCached.getNumberOfChildren(IndexPath()); ++i)
        regions.push_back(bound.mCached.getText(IndexPath(i), 0).toStdString());
    ASSERT_EQ(regions.size(), 9u);
    auto const thorax = std::find(regions.begin(), regions.end(), "Thorax");
    // Must stop here when Thorax is missing: the iterator difference would then be 9, one past the
    // last row.
    ASSERT_NE(thorax, regions.end());
    IndexPath const row(size_t(thorax - regions.begin()));
    std::vector<std::string> below;
    for (size_t i = 0; i < bound.mCached.getNumberOfChildren(row); ++i)
        below.push_back(bound.mCached.getText(IndexPath(row, i), 0).toStdString());
    EXPECT_NE(std::find(below.begin(), below.end(), "Heart"), below.end());
    for (std::string const& region : regions)
        EXPECT_EQ(std::find(below.begin(), below.end(), region), below.end()) << region;
}

TEST(TermTreeDataSource, PlainAndCachedAgreeOnFifteenThousandStructures)
{
    sTermDatabase const terms = termDatabases::generatedDatabase(15000);
    // More rows than the old fixed limit of 15000.
    EXPECT_GT(expectSameTrees(terms, "parts", true), 15000u);
}

// The plain form walks each system's member list from its start for every
// member row, so the systems are compared on a smaller database.
TEST(TermTreeDataSource, PlainAndCachedAgreeOnGeneratedSystems)
{
    sTermDatabase const terms = termDatabases::generatedDatabase(1200);
    EXPECT_GT(expectSameTrees(terms, "systems", true), 1200u);
}

TEST(TermTreeDataSource, FilteredViewAndHighIdsAgree)
{
    sTermDatabase terms = termDatabases::smallDatabase();
    terms.addView("branches", termDatabases::plainView("Branches", {21}, {"branch"}));
    // The small systems view filters part-of children that have a regional parent.
    expectSameTrees(terms, "systems", true);
    // 65535 is a multiple of five and so starts without a state by the rule noted below; without
    // this call the highlighting would pass it by.
    terms.mObjects->setState(65535, kStateAvailable);
    sBound bound(terms, "branches");
    // Ids 40000 and 65535 lie below the aorta.
    EXPECT_EQ(bound.mCached.getIndexPath(terms.get(65535)), IndexPath(std::vector<size_t>{0, 1, 0}));
    EXPECT_EQ(bound.mPlain.getIndexPath(terms.get(65535)), IndexPath(std::vector<size_t>{0, 1, 0}));
    uint8_t all = 0, any = 0;
    bound.mCached.setState(IndexPath(0), kStateHighlighted, true);
    bound.mCached.getState(IndexPath(0), all, any);
    // Highlighted needs visible and available, so the stored value is 4 + 2 + 1 = 7. Structure
    // 40000 stays at 0 without pulling the common bits down.
    EXPECT_EQ(all & 0x07, 0x07);
    EXPECT_EQ(terms.mModel->getState(terms.get(65535)), 0x07);
    // Structure 40000 has no state (every fifth id): it takes no part.
    EXPECT_EQ(terms.mModel->getState(terms.get(40000)), 0);
}

TEST(TermTreeDataSource, CyclicRelationshipsEndCleanly)
{
    sTermDatabase terms = termDatabases::smallDatabase();
    // Superficial layer (50) > Deep layer (51) > Superficial layer.
    terms.addView("cycle", termDatabases::plainView("Cycle", {50}, {"layer"}));
    sBound bound(terms, "cycle");
    EXPECT_EQ(bound.mCached.getRowCount(), 4u); // root, 50, 51, 50 again (not entered)
    EXPECT_EQ(bound.mCached.getNumberOfChildren(IndexPath(std::vector<size_t>{0, 0, 0})), 0u);
    // Both forms must end on the cycle: when they change and read states, when they find the first
    // row of 51, and when they search for structure 1, which is not in the tree.
    for (cMorphidexTableTreeDataSource* source :
         {&bound.mPlain, static_cast<cMorphidexTableTreeDataSource*>(&bound.mCached)})
    {
        source->setState(IndexPath(0), kStateVisible, false);
        uint8_t all = 0, any = 0;
        source->getState(IndexPath(0), all, any);
        EXPECT_EQ(all, 0x01);
        EXPECT_EQ(source->getIndexPath(terms.get(51)), IndexPath(std::vector<size_t>{0, 0}));
        EXPECT_TRUE(source->getIndexPath(terms.get(1)).isEmpty());
    }
}

TEST(TermTreeDataSource, SettingAWholeSystemFiresOneEvent)
{
    sTermDatabase const terms = termDatabases::generatedDatabase(15000);
    sBound bound(terms, "systems");
    int events = 0;
    int redisplays = 0;
    terms.mModel->mStateChangedEvent.connect(&events, [&](cMorphidexStateModelEvent const&) { ++events; });
    bound.mCached.displayChanged.connect(&redisplays, [&] { ++redisplays; });
    IndexPath const system(3);
    // One call for the whole system is one batch: a single model event and a single redraw,
    // however many members it has.
    bound.mCached.setState(system, kStateVisible, true);
    // The model outlives the local counter, so its listener is removed first.
    terms.mModel->mStateChangedEvent.disconnect(&events);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(redisplays, 1);
    uint8_t all = 0, any = 0;
    bound.mCached.getState(system, all, any);
    EXPECT_EQ(all & kStateVisible, kStateVisible);
    uint8_t plainAll = 0, plainAny = 0;
    // The plain form shares the model, so it must read the same values without having made the
    // change itself.
    bound.mPlain.getState(system, plainAll, plainAny);
    EXPECT_EQ(plainAll, all);
    EXPECT_EQ(plainAny, any);
    // Off again: the members keep their present bit, the ones without state stay 0.
    bound.mCached.setState(system, kStateVisible, false);
    bound.mCached.getState(system, all, any);
    EXPECT_EQ(all, kStateAvailable);
    EXPECT_EQ(any & kStateVisible, 0);
}

TEST(TermTreeDataSource, StateChangesOutsideReachEveryRowOfTheStructure)
{
    sTermDatabase const terms = termDatabases::smallDatabase();
    sBound bound(terms, "systems");
    // The heart (6) is a member of the cardiovascular system only; the lungs of
    // the respiratory one.
    IndexPath const heart = bound.mCached.getIndexPath(terms.get(6));
    ASSERT_FALSE(heart.isEmpty());
    uint8_t all = 0, any = 0;
    // Kept for the last line: the parent row had no highlighted member before, so the flag found
    // later must come from the change in the model.
    bound.mCached.getState(heart.getParent(), all, any);
    int redisplays = 0;
    bound.mCached.displayChanged.connect(&redisplays, [&] { ++redisplays; });
    // Changes the model directly, past the tree, so the cached form has to notice it by itself.
    terms.mModel->setFlags(terms.get(6), kStateHighlighted, true);
    EXPECT_EQ(redisplays, 1);
    uint8_t nowAll = 0, nowAny = 0;
    bound.mCached.getState(heart, nowAll, nowAny);
    EXPECT_EQ(nowAll, terms.mModel->getState(terms.get(6)));
    bound.mCached.getState(heart.getParent(), nowAll, nowAny);
    EXPECT_NE(nowAny & kStateHighlighted, 0);
    EXPECT_EQ(any & kStateHighlighted, 0);
}

TEST(TermTreeDataSource, BindingOrderAndEvents)
{
    sTermDatabase const terms = termDatabases::smallDatabase();
    cMorphidexCachedTableTreeDataSource cached(" - ");
    int reloads = 0;
    cached.dataReplaced.connect(&reloads, [&] { ++reloads; });
    // Setting a view without a database reloads but gives no rows; these come with the database,
    // in the second reload.
    cached.setMorphidexView(terms.view("regions"));
    EXPECT_TRUE(cached.isEmpty());
    EXPECT_EQ(reloads, 1);
    cached.setMorphidex(terms.mDatabase);
    EXPECT_FALSE(cached.isEmpty());
    EXPECT_EQ(reloads, 2);
    // A model over another database rebuilds (reload); over the same one it redraws.
    auto other = termDatabases::smallDatabase();
    // The state model carries its own database, which replaces the one set above, so the rows are
    // rebuilt.
    cached.setMorphidexStateModel(other.mModel);
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(cached.getMorphidex(), other.mDatabase);
}

TEST(TermTreeDataSource, TextsAndIdSuffix)
{
    sTermDatabase const terms = termDatabases::smallDatabase();
    morphidexFixtures::cLocaleScope english("en");
    sBound bound(terms, "regions");
    // The path comes from the plain form and is used on the cached one, which works because both
    // number their rows alike.
    IndexPath const lungs = bound.mPlain.getIndexPath(terms.get(8));
    ASSERT_FALSE(lungs.isEmpty());
    EXPECT_EQ(bound.mCached.getText(lungs, 0).toStdString(), "Lung - Left");
    EXPECT_EQ(bound.mPlain.getText(IndexPath(), 0).toStdString(), "");
    bound.mCached.setDisplayIds(true);
    // S is followed by the structure id and IO by the object id. Turning the suffix on takes
    // effect on rows already bound.
    EXPECT_EQ(bound.mCached.getText(lungs, 0).toStdString(), "Lung - Left (S 8; IO 8)");
    // Trunk (3) has no object of its own in this model.
    terms.mModel->removeObjectIdMapping(3, 3);
    EXPECT_EQ(bound.mCached.getText(bound.mCached.getIndexPath(terms.get(3)), 0).toStdString(),
              "Trunk (S 3)");
}

// Switching a system off changes only the structures of that system.
TEST(TermTreeDataSource, SwitchingASystemOffChangesOnlyThatSystem)
{
    ASSERT_FALSE(phantomResources().empty()) << "QRX_PHANTOM_DIR is not set";
    sTermDatabase const terms = termDatabases::phantomDatabase(phantomResources());
    sBound bound(terms, "systems");
    // Stays empty, which is also the path of the root, if no top row has structure 120; the ASSERT
    // then keeps the test from switching the whole tree off.
    IndexPath skeletal;
    for (size_t i = 0; i < bound.mCached.getNumberOfChildren(IndexPath()); ++i)
        if (auto const structure = bound.mCached.getStructure(IndexPath(i));
            structure && structure->getId() == 120)
            skeletal = IndexPath(i);
    ASSERT_FALSE(skeletal.isEmpty());
    // Giving every listed structure the same visible state first means that a cleared visible bit
    // can come only from the switch below.
    for (auto const& structure : terms.mDatabase->getStructureList())
        terms.mModel->setState(structure, kStateAvailable | kStateVisible);
    bound.mCached.setState(skeletal, kStateVisible, false);
    EXPECT_EQ(terms.mModel->getState(terms.get(1310)) & kStateVisible, 0) << "the sternum is hidden";
    EXPECT_NE(terms.mModel->getState(terms.get(1010)) & kStateVisible, 0) << "the skin stays";
    EXPECT_NE(terms.mModel->getState(terms.get(1990)) & kStateVisible, 0) << "the heart stays";
    uint8_t all = 0, any = 0;
    bound.mCached.getState(skeletal, all, any);
    EXPECT_EQ(any & kStateVisible, 0) << "the system's row reads off";
}
