/*
 * Captures the state of a displayed anatomy as a snapshot, passes it through JSON and applies it
 * to a model again. A snapshot lists structure ids under visible, highlighted, hidden and pinned,
 * and records a structure where it departs from its parent, so applying it has to walk the part-of
 * hierarchy and hand states down. The expected numbers are bit sums: 1 takes part, 2 visible, 4
 * highlighted, 8 pinned. The fixture supplies the structure model, the per-object model beneath it
 * and the database, with the objects taking part but hidden at the start.
 */
#include "MorphidexTestSupport.h"
#include "io/JSON.h"
#include "morphidex/cIdentifiableObjectStateModelUndoable.h"
#include "morphidex/cMorphidexStateModelState.h"
#include "utilities/cUndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopMorphidex;
using IdList = std::vector<StructureId>;

namespace
{

class SnapshotTest : public ::testing::Test, public morphidexFixtures::sDisplayedAnatomy
{
protected:
    // Starts from a new snapshot on each call, so lists from an earlier capture cannot mix in.
    cMorphidexStateModelState capture() const
    {
        cMorphidexStateModelState state;
        state.captureState(mModel);
        return state;
    }

    // The per-object states of every object of the model.
    static std::vector<uint8_t> states(cMorphidexStateModel const& model)
    {
        std::vector<uint8_t> result;
        // Reads a fixed range of ids, so that two models can be compared element by element.
        for (ObjectId id = 0; id < 200; ++id)
            result.push_back(model.getIdentifiableObjectStateModel()->getState(id));
        return result;
    }
};

} // namespace

TEST_F(SnapshotTest, CaptureRecordsOnlyWhatDiffersFromTheParent)
{
    // Hidden is the default: a model with nothing shown gives an empty snapshot and the JSON "{}".
    cMorphidexStateModelState hidden = capture();
    EXPECT_TRUE(hidden.getVisible().empty() && hidden.getHighlighted().empty() &&
                hidden.getHidden().empty() && hidden.getPinned().empty());
    EXPECT_EQ(hidden.toJSON().dump(), "{}");

    mModel->setVisibleRecursive(get(1), true, 1, nullptr);
    // The parts of 1 are visible as well, but they match their parent and are not listed.
    EXPECT_EQ(capture().getVisible(), (IdList{1}));

    mModel->setFlags(get(4), kStateHighlighted, true);
    cMorphidexStateModelState highlighted = capture();
    // 4 holds 7, yet it is missing from the visible list because its parent is visible already.
    EXPECT_EQ(highlighted.getVisible(), (IdList{1}));
    EXPECT_EQ(highlighted.getHighlighted(), (IdList{4}));

    mModel->setVisibleRecursive(get(1), false, 1, nullptr);
    // 11 is 8 + 2 + 1. The parent of 4 is hidden now, so this time 4 is listed as visible as well
    // as pinned.
    mModel->setState(get(4), 11);
    cMorphidexStateModelState deep = capture();
    EXPECT_EQ(deep.getVisible(), (IdList{4}));
    EXPECT_EQ(deep.getPinned(), (IdList{4}));
    EXPECT_TRUE(deep.getHidden().empty());
}

TEST_F(SnapshotTest, ApplyInheritsDownTheHierarchyInOneEvent)
{
    int events = 0;
    mObjects->mStateChangedEvent.connect(this, [&](cIdentifiableObjectStateModelEvent const&) { ++events; });
    cMorphidexStateModelState state;
    state.fromJSON(zopIO::parseJSONString(R"({"visible": [1, 5], "highlighted": [5], "pinned": [8]})"));
    state.applyState(mModel);
    // Many objects change, but applying batches them, so listeners hear of it once.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(mModel->getState(get(1)), 3);
    // 9 is in no list and gets 3 from 1 through its ancestors.
    EXPECT_EQ(mModel->getState(get(9)), 3);
    EXPECT_EQ(mModel->getState(get(5)), 7);
    EXPECT_EQ(mModel->getState(get(8)), 11);
    // 20 is not reached from 1 through part-of, so it stays hidden at 1.
    EXPECT_EQ(mModel->getState(get(20)), 1);

    // An empty snapshot hides every object that takes part.
    mObjects->setState(104, 0);
    cMorphidexStateModelState().applyState(mModel);
    EXPECT_EQ(mModel->getStructuresWithFlags(kStateVisible).size(), 0u);
    EXPECT_EQ(mModel->getState(get(4)), 0);
    // The handler refers to the local counter, so it is disconnected before that goes out of
    // scope.
    mObjects->mStateChangedEvent.disconnect(this);
}

TEST_F(SnapshotTest, ApplyRaisesAParentToWhatItsChildrenShare)
{
    cMorphidexStateModelState state;
    state.fromJSON(zopIO::parseJSONString(R"({"visible": [4, 5]})"));
    state.applyState(mModel);
    // 4 and 5 are the children of 2 and both are visible, so 2 becomes visible without being
    // listed. 1 stays at 1 because its other branch is still hidden.
    EXPECT_EQ(mModel->getState(get(2)), 3);
    EXPECT_EQ(mModel->getState(get(1)), 1);
}

// Show a system, capture it, store it as JSON text and read it back, apply it
// to a detached clone in one event, then undo and redo that through the undo
// producer: the clone ends as the live model.
TEST_F(SnapshotTest, SnapshotScenarioWithUndo)
{
    // Cloned before anything is shown, so the clone starts hidden and the snapshot has something
    // to change.
    auto clone = std::shared_ptr<cMorphidexStateModel>(mModel->clone());
    mModel->beginChanges();
    // Follows types 5 and 1 together, and so reaches both 21 and 6.
    mModel->setVisibleRecursive(get(20), true, RelationshipTypeList{5, 1}, nullptr);
    mModel->endChanges();
    EXPECT_EQ(mModel->getState(get(6)), 3);
    EXPECT_EQ(mModel->getState(get(21)), 3);

    std::string text = capture().toJSON().dump();
    cMorphidexStateModelState restored;
    restored.fromJSON(zopIO::parseJSONString(text));
    EXPECT_EQ(restored.toJSON().dump(), text);

    auto producer = std::make_shared<cIdentifiableObjectStateModelUndoableProducer>();
    producer->setIdentifiableObjectStateModel(clone->getIdentifiableObjectStateModel());
    zopUtilities::cUndoManager manager("Undo", "Redo");
    // Recording is on and the producer connected before the snapshot is applied, otherwise that
    // change would not reach the undo manager.
    manager.resumeRecording();
    producer->getUndoableEvent().connect(&manager, [&](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                         { manager.addUndoable(undoable); });
    int events = 0;
    clone->getIdentifiableObjectStateModel()->mStateChangedEvent.connect(
        &events, [&](cIdentifiableObjectStateModelEvent const&) { ++events; });

    std::vector<uint8_t> before = states(*clone);
    restored.applyState(clone);
    // One event for the whole snapshot is what lets a single undo take all of it back.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(states(*clone), states(*mModel));
    ASSERT_TRUE(manager.isUndoAvailable());

    manager.undo();
    EXPECT_EQ(states(*clone), before);
    manager.redo();
    EXPECT_EQ(states(*clone), states(*mModel));
    // Applying, undoing and redoing raised one event apiece.
    EXPECT_EQ(events, 3);
    EXPECT_FALSE(manager.isRedoAvailable());
    clone->getIdentifiableObjectStateModel()->mStateChangedEvent.disconnect(&events);
}

// Snapshots come from outside: ids anywhere in the 16-bit range, negative ids
// and values of other kinds must apply without touching memory outside the
// tables (this runs under AddressSanitizer).
TEST_F(SnapshotTest, HostileSnapshotsApplySafely)
{
    // 199 is the last id that states() reads, while 60000 lies far outside the range of the
    // fixture's objects.
    mModel->addObjectIdMapping(65535, 199);
    mModel->addObjectIdMapping(40000, 60000);
    mObjects->setState(199, 1);
    cMorphidexStateModelState state;
    state.fromJSON(zopIO::parseJSONString(R"({
        "visible": [65535, -1, 70000, "7", 1.5, null, 1e300, -1e300, 40000],
        "highlighted": [-65536, 15000, 32768],
        "hidden": "nope",
        "pinned": {"x": 1},
        "transforms": {"abc": {}, "12": {"translation": [1, 2, 3]}, "-1": 7}})"));
    // Numbers are cut to 16 bits: -1 gives 65535, 70000 gives 70000 - 65536 = 4464 and 1.5 gives
    // 1. The huge values end as 65535 and 0. The string and the null are skipped, so nine entries
    // become seven ids.
    EXPECT_EQ(state.getVisible(), (IdList{65535, 65535, 4464, 1, 65535, 0, 40000}));
    EXPECT_EQ(state.getHighlighted(), (IdList{0, 15000, 32768}));
    EXPECT_TRUE(state.getHidden().empty());
    // Keys are not filtered by form: "abc" and "-1" count as entries too.
    EXPECT_EQ(state.getTransforms().size(), 3u);
    state.applyState(mModel);
    EXPECT_EQ(mModel->getState(get(65535)), 3);
    EXPECT_EQ(mModel->getState(get(1)), 3);
    // 60000 % 200 is 0, the slot that would change if an id out of range were wrapped around.
    EXPECT_EQ(mObjects->getState(60000 % 200), 0);
}

// A part-of cycle reached from a root ends capture and apply.
TEST_F(SnapshotTest, PartOfCycleEndsCaptureAndApply)
{
    // 7 already has 9 as a part, so this closes the loop 7, 9, 7.
    cStructure::addChild(1, get(9), get(7));
    mModel->setState(get(8), 7);
    cMorphidexStateModelState state = capture();
    // Trunk has no object: it is recorded with what its subtree holds.
    EXPECT_EQ(state.getHighlighted(), (IdList{3, 8}));
    // Trunk counts as highlighted because of 8, so its hidden children 6 and 7 must be listed as
    // exceptions. 9 matches 7 and is left out.
    EXPECT_EQ(state.getHidden(), (IdList{6, 7}));
    cMorphidexStateModelState().applyState(mModel);
    EXPECT_EQ(mModel->getState(get(8)), 1);
    state.applyState(mModel);
    EXPECT_EQ(mModel->getState(get(8)), 7);
    // 6 and 9 stay hidden: the highlight recorded for Trunk stops at the hidden entries.
    EXPECT_EQ(mModel->getState(get(9)), 1);
    EXPECT_EQ(mModel->getState(get(6)), 1);
}

TEST_F(SnapshotTest, TransformsAndPinsRoundTrip)
{
    cMorphidexStateModelState state;
    state.getIdentifiedPins() = {3, 9};
    // The index operator creates the entry for 12, which becomes the string key "12" in JSON.
    state.getTransforms()[12].setTranslation(1, 2, 3);
    json11::Json json = state.toJSON();
    EXPECT_EQ(json["identifiedPins"].dump(), "[3, 9]");
    EXPECT_EQ(json["transforms"]["12"]["translation"].dump(), "[1, 2, 3]");
    cMorphidexStateModelState copy;
    copy.fromJSON(json);
    EXPECT_EQ(copy.toJSON(), json);
    cMorphidexStateModelState assigned(copy);
    EXPECT_EQ(assigned.toJSON(), json);
}

TEST_F(SnapshotTest, Version1Forms)
{
    // Old id 7 maps to both lungs, old 8 to a structure the database lacks.
    cMorphidexStateModelState::Version1IdMap idMap{{7, 8}, {7, 9}, {8, 777}, {6, 6}};
    std::vector<zopCore::cString> warnings;
    // This is a static setting that would carry over into other tests, so it is set back after the
    // parse.
    zopCore::cErrorProducer::setShowAllErrors(true);
    cMorphidexStateModelState state;
    state.getErrorEvent().connect(&warnings, [&](std::shared_ptr<zopCore::cError> error)
                                  { warnings.push_back(error->getMessage()); });
    state.fromVersion1JSON(zopIO::parseJSONString(R"({"visible": {"left": [7], "unilateral": [7, 8]},
                                                      "highlighted": {"right": [7, 6]}})"),
                           *mDatabase, idMap);
    zopCore::cErrorProducer::setShowAllErrors(false);
    // "left" picks 8 out of the pair for 7, and "unilateral" takes both 8 and 9. 8 therefore
    // appears twice, as duplicates are kept.
    EXPECT_EQ(state.getVisible(), (IdList{8, 8, 9}));
    // "right" picks 9 for 7, and 6 yields nothing on that side.
    EXPECT_EQ(state.getHighlighted(), (IdList{9}));
    EXPECT_EQ(warnings, (std::vector<zopCore::cString>{
                            "Structure identifier 777 not found in structure id map (v1 structure: 8)"}));

    cMorphidexStateModelState text;
    // Entries are pairs split by semicolons, in the order visible, hidden, highlighted. For id 7
    // the number 2 gives 8 and 1 gives 9. "6,3" yields nothing, "bad" and the lone "6" are
    // skipped, and "6,5" gives 6.
    text.fromVersion1Text("7,2;6,3", "7,1;bad;6", "6,5", *mDatabase, idMap);
    EXPECT_EQ(text.getVisible(), (IdList{8}));
    EXPECT_EQ(text.getHidden(), (IdList{9}));
    EXPECT_EQ(text.getHighlighted(), (IdList{6}));
}
