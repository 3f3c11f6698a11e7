/*
 * Drives an undo manager with logging steps and checks the order in which steps are undone and
 * redone, the availability and titles the manager reports, and the events it fires. The fixture
 * holds the manager, the log the steps write to and the list of received events, while state()
 * folds availability and titles into one string to compare. A new manager does not record, so
 * tests that need history call resumeRecording() first. Steps added between beginGroup() and
 * endGroup() turn up as one step.
 */
#include "utilities/cUndoManager.h"
#include "core/cNativeLocalization.h"
#include "utilities/cGroupUndoable.h"
#include "utilities/cUndoGroup.h"
#include "utilities/cUndoable.h"
#include "utilities/cUndoableProducer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zopUtilities;
using zopCore::cString;

namespace
{

// A step that logs "+name" on redo and "-name" on undo.
class cStep : public cUndoable
{
public:
    cStep(std::vector<std::string>& log, std::string name, size_t size = 12)
        : cUndoable(nullptr), mLog(log), mName(std::move(name)), mSize(size)
    {
    }
    bool canUndo() const override { return true; }
    bool canRedo() const override { return true; }
    cString getRedoTitle() const override { return cString("Redo " + mName); }
    cString getUndoTitle() const override { return cString("Undo " + mName); }
    void redo() override
    {
        cUndoable::redo();
        mLog.push_back("+" + mName);
        // Runs after the log entry is written, so a hook that throws or adds a step still leaves
        // this call in the log.
        if (onApply)
            onApply();
    }
    void undo() override
    {
        cUndoable::undo();
        mLog.push_back("-" + mName);
        if (onApply)
            onApply();
    }
    size_t getSize() const override { return mSize; }

    // Optional hook run in both directions. Tests set it after the step has been added, to record
    // or throw in the middle of an undo or redo.
    std::function<void()> onApply;

private:
    std::vector<std::string>& mLog;
    std::string mName;
    size_t mSize;
};

class cUndoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager->getUndoAvailableEvent().connect(this,
                                                 [this](bool on) { events.push_back(on ? "U+" : "U-"); });
        manager->getRedoAvailableEvent().connect(this,
                                                 [this](bool on) { events.push_back(on ? "R+" : "R-"); });
        manager->getUndoTitleEvent().connect(this,
                                             [this](cString const& t) { events.push_back(t.toStdString()); });
        manager->getRedoTitleEvent().connect(this,
                                             [this](cString const& t) { events.push_back(t.toStdString()); });
    }

    // Returns the same object the manager was given, so a test can still change its onApply.
    std::shared_ptr<cStep> add(std::string const& name, size_t size = 12)
    {
        auto step = std::make_shared<cStep>(log, name, size);
        manager->addUndoable(step);
        return step;
    }

    // An upper-case U or R means available, lower-case means not. After one recorded step b the
    // text is "U:Undo b r:Redo"; a side with nothing to offer shows the plain title passed to the
    // manager's constructor.
    std::string state() const
    {
        return std::string(manager->isUndoAvailable() ? "U:" : "u:") + manager->getUndoTitle().toStdString() +
               (manager->isRedoAvailable() ? " R:" : " r:") + manager->getRedoTitle().toStdString();
    }

    std::shared_ptr<cUndoManager> manager = std::make_shared<cUndoManager>("Undo", "Redo");
    std::vector<std::string> log;
    std::vector<std::string> events;
};

} // namespace

TEST_F(cUndoManagerTest, RecordsNothingUntilRecordingIsResumed)
{
    // Added before recording starts, so it is dropped for good: the later undo reaches b and then
    // finds nothing.
    add("a");
    EXPECT_EQ(state(), "u:Undo r:Redo");
    EXPECT_TRUE(manager->resumeRecording());
    // The result tells whether the call changed anything; here recording is already on.
    EXPECT_FALSE(manager->resumeRecording());
    add("b");
    EXPECT_EQ(state(), "U:Undo b r:Redo");
    manager->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"-b"}));
    manager->undo(); // nothing left
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(cUndoManagerTest, UndoRedoScenario)
{
    manager->resumeRecording();
    struct sRow
    {
        char const* action;
        char const* state;
    } const rows[] = {
        {"add a", "U:Undo a r:Redo"},  {"add b", "U:Undo b r:Redo"},
        {"undo", "U:Undo a R:Redo b"}, {"undo", "u:Undo R:Redo a"},
        {"redo", "U:Undo a R:Redo b"}, {"add c", "U:Undo c r:Redo"}, // drops the undone b
        {"undo", "U:Undo a R:Redo c"}, {"redo", "U:Undo c r:Redo"},
        {"redo", "U:Undo c r:Redo"},   {"clear", "u:Undo r:Redo"},
    };
    for (auto const& row : rows)
    {
        std::string action = row.action;
        if (action.rfind("add ", 0) == 0)
            add(action.substr(4));
        else if (action == "undo")
            manager->undo();
        else if (action == "redo")
            manager->redo();
        else
            manager->clear();
        EXPECT_EQ(state(), row.state) << "after " << action;
    }
    // Six rows ask for undo or redo but five entries appear, because the second redo after c finds
    // nothing to apply. Adding and clearing call no step.
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "-a", "+a", "-c", "+c"}));
}

TEST_F(cUndoManagerTest, EventsFireOnlyOnChange)
{
    manager->resumeRecording();
    add("a");
    // Same title and undo already available, so this second step fires nothing. The undo below
    // then changes the redo side alone, since the remaining step is also titled "Undo a".
    add("a");
    manager->undo();
    manager->clear();
    manager->clear();
    EXPECT_EQ(events, (std::vector<std::string>{"U+", "Undo a", "R+", "Redo a", "U-", "Undo", "R-", "Redo"}));
}

TEST_F(cUndoManagerTest, TrimsOldestStepsToTheSizeBudget)
{
    manager->resumeRecording();
    add("a", 400000);
    add("b", 400000);
    // The three steps total 1,200,000, over the budget, so a goes and b and c remain with 800,000.
    // The third undo below therefore has nothing to do.
    add("c", 400000);
    manager->undo();
    manager->undo();
    manager->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"-c", "-b"}));

    // A total of exactly the budget is kept.
    manager->clear();
    add("d", 600000);
    add("e", 400000);
    manager->undo();
    manager->undo();
    // 600,000 + 400,000 fits, so both undos found a step. Had d been trimmed, the redo title would
    // name e.
    EXPECT_EQ(state(), "u:Undo R:Redo d");

    // A step larger than the whole budget is dropped at once; undo is then not
    // offered for it.
    manager->clear();
    add("huge", cUndoManager::kSizeLimit + 1);
    EXPECT_EQ(state(), "u:Undo r:Redo");
}

TEST_F(cUndoManagerTest, NestedGroupsGiveOneStep)
{
    manager->resumeRecording();
    manager->beginGroup("Undo group", "Redo group");
    add("a");
    manager->beginGroup("Undo inner", "Redo inner");
    add("b");
    manager->endGroup();
    // Closing the inner group records nothing yet, because the outer group is still open.
    EXPECT_EQ(state(), "u:Undo r:Redo");
    add("c");
    manager->endGroup();
    manager->endGroup(); // unbalanced end: nothing
    EXPECT_EQ(state(), "U:Undo group r:Redo");
    manager->undo();
    EXPECT_EQ(state(), "u:Undo R:Redo group");
    manager->redo();
    // Undo runs through the nested steps backwards and redo forwards, as if the inner group were
    // not there.
    EXPECT_EQ(log, (std::vector<std::string>{"-c", "-b", "-a", "+a", "+b", "+c"}));
}

TEST_F(cUndoManagerTest, EmptyGroupsAndGroupsBegunWhileSuspendedRecordNothing)
{
    manager->resumeRecording();
    manager->beginGroup("Undo empty", "Redo empty");
    manager->endGroup();
    EXPECT_EQ(state(), "u:Undo r:Redo");

    // A group opened during a suspension must not close the outer group early.
    manager->beginGroup("Undo outer", "Redo outer");
    add("a");
    manager->suspendRecording();
    // Still needs its own endGroup() although recording is off. The first endGroup() below pairs
    // with this call, so b joins a in the outer group and a single undo gives -b, -a.
    manager->beginGroup("Undo ignored", "Redo ignored");
    manager->resumeRecording();
    manager->endGroup();
    add("b");
    manager->endGroup();
    EXPECT_EQ(state(), "U:Undo outer r:Redo");
    manager->undo();
    EXPECT_EQ(log, (std::vector<std::string>{"-b", "-a"}));
}

TEST_F(cUndoManagerTest, StepsRecordedDuringUndoAreDropped)
{
    manager->resumeRecording();
    auto a = add("a");
    // The hook adds a step while undo() is still running. If it were recorded, it would count as a
    // new action and discard the redo of a.
    a->onApply = [this] { add("echo"); };
    manager->undo();
    EXPECT_EQ(state(), "u:Undo R:Redo a");
    EXPECT_TRUE(manager->isRecording());
}

TEST_F(cUndoManagerTest, StepThatThrowsStillMovesTheHistory)
{
    manager->resumeRecording();
    add("a");
    auto b = add("b");
    b->onApply = [] { throw std::runtime_error("failed"); };
    // The exception reaches the caller, yet b has changed sides: it is now offered for redo. The
    // throwing redo below moves it back in the same way, and recording is on again after both.
    EXPECT_THROW(manager->undo(), std::runtime_error);
    EXPECT_EQ(state(), "U:Undo a R:Redo b");
    EXPECT_TRUE(manager->isRecording());
    EXPECT_THROW(manager->redo(), std::runtime_error);
    EXPECT_EQ(state(), "U:Undo b r:Redo");
    EXPECT_TRUE(manager->isRecording());
}

TEST_F(cUndoManagerTest, UndoGroupClosesOnScopeExitAndMayOutliveItsManager)
{
    manager->resumeRecording();
    {
        cUndoGroup group(manager, "Undo scoped", "Redo scoped");
        add("a");
        add("b");
        // While the group object lives, its steps are held back from the history; its destructor
        // hands them over as one step.
        EXPECT_FALSE(manager->isUndoAvailable());
    }
    EXPECT_EQ(state(), "U:Undo scoped r:Redo");

    // Titles by string-table id.
    {
        cUndoGroup group(manager, 116, 117);
        add("c");
    }
    EXPECT_EQ(manager->getUndoTitle(), zopCore::cNativeLocalization::getString(116));
    // Without this check the comparison above would also pass if both strings were empty.
    EXPECT_FALSE(manager->getUndoTitle().isEmpty());

    auto group = std::make_unique<cUndoGroup>(manager, "Undo late", "Redo late");
    // The fixture lets go of the manager before the group ends, so the group's destructor must not
    // rely on the fixture's pointer. The check is that this runs to the end.
    manager.reset();
    group.reset();
}

TEST_F(cUndoManagerTest, ProducersHandStepsToListeningManagers)
{
    manager->resumeRecording();
    auto producer = std::make_shared<cUndoableProducer>();
    // The connection holds a plain pointer and does not own the manager. The producer is a local
    // of this test and goes before the fixture's manager, so the pointer stays valid.
    producer->getUndoableEvent().connect(manager.get(), [m = manager.get()](std::shared_ptr<cUndoable> u)
                                         { m->addUndoable(u); });
    producer->addUndoable(std::make_shared<cStep>(log, "p"));
    EXPECT_EQ(state(), "U:Undo p r:Redo");
    // The flag is an "ignore" flag: true while a step applies a value.
    EXPECT_FALSE(producer->isUndoEnabled());
}

TEST(cGroupUndoable, SizeIsTheSumAndEmptyPointersAreSkipped)
{
    std::vector<std::string> log;
    cGroupUndoable group("Undo", "Redo");
    // A null pointer is ignored, not stored, so the group still counts as empty.
    group.add(nullptr);
    EXPECT_TRUE(group.isEmpty());
    group.add(std::make_shared<cStep>(log, "a", 5));
    group.add(std::make_shared<cStep>(log, "b"));
    // 5 for a plus the default 12 for b.
    EXPECT_EQ(group.getSize(), 17u);
    EXPECT_TRUE(group.canUndo());
    // Both steps answer true to canRedo(), so this false comes from the group itself, which has
    // not been undone yet.
    EXPECT_FALSE(group.canRedo());
}
