/*
 * Checks that a progress object fires its events on real changes only, keeps its fraction between
 * 0 and 1, and can take over another object's state. A recorder connects to all five events and
 * logs them as text, so one comparison covers which events fired, with what value and in what
 * order.
 */
#include "core/cProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zopCore::cProgress;
using zopCore::cString;

namespace
{
// Records every event of a progress as "name value".
struct sRecorder
{
    // The listeners capture this, so the recorder must not be moved or destroyed while the
    // progress can still fire.
    explicit sRecorder(cProgress& progress)
    {
        progress.getProgressEvent().connect(this, [this](float v) { add("progress", std::to_string(v)); });
        progress.getMessageEvent().connect(this,
                                           [this](cString const& m) { add("message", m.toStdString()); });
        progress.getIndeterminateEvent().connect(this,
                                                 [this](bool v) { add("indeterminate", v ? "1" : "0"); });
        progress.getCancellableEvent().connect(this, [this](bool v) { add("cancellable", v ? "1" : "0"); });
        progress.getCancelledEvent().connect(this, [this](bool v) { add("cancelled", v ? "1" : "0"); });
    }
    void add(std::string const& name, std::string const& value) { mEvents.push_back(name + " " + value); }
    // Empties the list as it returns it, so each call gives just the events since the last one.
    std::vector<std::string> take() { return std::exchange(mEvents, {}); }

    std::vector<std::string> mEvents;
};
} // namespace

TEST(cProgressTest, EventsFireOnlyOnRealChanges)
{
    cProgress progress;
    sRecorder recorder(progress);
    EXPECT_EQ(progress.getProgress(), 0.0f);
    EXPECT_TRUE(progress.getMessage().isEmpty());

    // The start value is 0, so this fires nothing. Next 1.5 is clamped to 1 and fires, 2.0 is
    // clamped to the same 1 and stays quiet, and -1 is clamped to 0 and fires.
    progress.setProgress(0.0f);
    progress.setProgress(1.5f);
    progress.setProgress(2.0f);
    progress.setProgress(-1.0f);
    // Sums are clamped too: 0.25 fires, adding -3 falls to 0 and fires, and adding -1 stays at 0
    // without an event.
    progress.addProgress(0.25f);
    progress.addProgress(-3.0f);
    progress.addProgress(-1.0f);
    progress.setMessage(cString("Loading"));
    progress.setMessage(cString("Loading"));
    // False is already the value, so only the next call fires.
    progress.setIndeterminate(false);
    progress.setIndeterminate(true);
    progress.setCancellable(true);
    progress.setCancellable(true);
    EXPECT_EQ(recorder.take(),
              (std::vector<std::string>{"progress 1.000000", "progress 0.000000", "progress 0.250000",
                                        "progress 0.000000", "message Loading", "indeterminate 1",
                                        "cancellable 1"}));
    EXPECT_EQ(progress.getKind(), 1);

    progress.cancel(); // the base only reports the current flag
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"cancelled 0"}));
    EXPECT_FALSE(progress.isCancelled());
}

TEST(cProgressTest, FinishedNeedsFullFractionAndDeterminate)
{
    cProgress progress;
    progress.setProgress(1.0f);
    EXPECT_TRUE(progress.isFinished());
    // The fraction is still 1, but an indeterminate progress does not count as complete.
    progress.setIndeterminate(true);
    EXPECT_FALSE(progress.isComplete());
}

TEST(cProgressTest, SyncCopiesAndFiresOnlyChanges)
{
    cProgress source;
    source.setProgress(0.5f);
    source.setMessage(cString("Step"));
    source.setCancellable(true);
    cProgress target;
    // Given the source's message in advance, and before the recorder is attached, so that no
    // message event may show up in the sync.
    target.setMessage(cString("Step"));
    sRecorder recorder(target);
    target.sync(source);
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"progress 0.500000", "cancellable 1"}));
    EXPECT_EQ(target.getMessage(), "Step");
}
