/*
 * Tests the way from a progress source to what the user sees: the time estimation, the relay that
 * carries a worker's changes to the main thread, the bar and the panel. The estimation tests
 * advance a manual clock, so elapsed times and rates are exact. The two thread tests run a real
 * worker and meet it through a mutex and a condition variable; there the main thread serves
 * handed-over work while it waits, since the worker's side depends on it.
 */
#include "ManualClockTest.h"
#include "TestApplication.h"
#include "UITestSupport.h"

#include "core/cNativeLocalization.h"
#include "core/cThreadBoundary.h"
#include "imaging/cImage.h"
#include "ui/cButton.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cProgressPanel.h"
#include "ui/cProgressTimeEstimation.h"
#include "ui/cThreadedProgress.h"
#include "utilities/cConcreteProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{

zopCore::cString L(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

class ProgressTimeEstimationTest : public cManualClockTest
{
protected:
    std::shared_ptr<zopUtilities::cConcreteProgress> source =
        std::make_shared<zopUtilities::cConcreteProgress>();
    // Declared after source because it is built from it, and members are initialized in the order
    // of declaration. The total is 10 MB (10 x 1,048,576 bytes). The worker test below passes true
    // instead and gets a running timer; here samples come from progress changes and calculate().
    cProgressTimeEstimation estimation{source, 10'485'760, false};
};

} // namespace

TEST_F(ProgressTimeEstimationTest, RateAndRemainingTimeOfTheTransfer)
{
    source->setMessage("Loading");
    source->setProgress(0.1f);
    zopCore::cString const estimating = zopCore::cString("\n") + L(403);
    EXPECT_EQ(estimation.getTimeEstimationString(), estimating);
    EXPECT_EQ(estimation.getMessage(), zopCore::cString("Loading") + estimating);

    // Half a second after the first sample is too soon for another, so the value 0.15 leaves the
    // rate alone and the next sample still measures from 0.1.
    advance(500ms);
    source->setProgress(0.15f);
    EXPECT_EQ(estimation.getTimeEstimationString(), estimating) << "samples are a second apart";

    advance(1500ms);
    source->setProgress(0.2f);
    // Bytes per millisecond: a tenth of the total, 1,048,576 bytes, in 500 + 1500 ms gives
    // 524.288. That is 524,288 bytes in a second, shown as 512 KB.
    EXPECT_FLOAT_EQ(estimation.rate(), 524.288f);
    auto const transfer = [](char const* rate)
    { return zopCore::cString("\n2.0 MB ") + L(446) + " 10.0 MB (" + rate + L(447) + ")"; };
    EXPECT_EQ(estimation.getTimeEstimationString(), transfer("512 KB") + " - " + L(406));

    float expected = estimation.rate();
    // Without progress the first three samples each lower the rate by one per cent, and the fourth
    // sets it to 0, from which no remaining time can be worked out.
    for (int sample = 0; sample < 4; ++sample)
    {
        advance(1000ms);
        estimation.calculate();
        expected = sample < 3 ? expected * 0.99f : 0.0f;
        EXPECT_FLOAT_EQ(estimation.rate(), expected) << "stalled sample " << sample;
    }
    EXPECT_EQ(estimation.getTimeEstimationString(), transfer("0 bytes"))
        << "no remaining time at a rate of 0";

    source->setProgress(1.0f);
    EXPECT_EQ(estimation.getTimeEstimationString(), zopCore::cString("\n") + L(404));
    EXPECT_FALSE(estimation.isStarted());
}

TEST_F(ProgressTimeEstimationTest, ElapsedTimeIsMonotonic)
{
    // The clock of the main loop only moves forwards: a sample 25 hours later
    // still counts (time of day would have wrapped at midnight).
    source->setProgress(0.1f);
    advance(25h);
    source->setProgress(0.2f);
    EXPECT_GT(estimation.rate(), 0.0f);
    // Detaching the source clears the progress and the message, unlike cThreadedProgress below,
    // which keeps its last value.
    estimation.setProgress(nullptr);
    EXPECT_EQ(estimation.getProgress(), 0.0f);
    EXPECT_TRUE(estimation.getMessage().isEmpty());
}

// Released by a worker while a tick of its timer runs on the main thread, as a
// transfer that ends: the release waits until the tick is over (the thread
// sanitizer watches the object's lock), and no tick follows it.
TEST_F(ProgressTimeEstimationTest, ReleasedOnAWorkerWhileItsTimerTicks)
{
    // The release hands its detaching to the main thread, which the main loop
    // runs once the tick is over, as in the program.
    cTestApplication const application;
    auto timedSource = std::make_shared<zopUtilities::cConcreteProgress>();
    auto timed = std::make_shared<cProgressTimeEstimation>(timedSource, 10'485'760, true);
    timedSource->setProgress(0.1f);
    ASSERT_TRUE(timed->isTimerRunning()) << "the first sample starts the timer";

    std::mutex mutex;
    std::condition_variable changed;
    bool ticking = false;
    bool released = false;
    bool releasedDuringTick = false;
    // The tick's new estimate: the worker lets go meanwhile.
    timed->getMessageEvent().connect(&mutex,
                                     [&](zopCore::cString const&)
                                     {
                                         std::unique_lock lock(mutex);
                                         // Only the first message counts; later ones return at
                                         // once, so they neither wait nor overwrite
                                         // releasedDuringTick.
                                         if (ticking)
                                             return;
                                         ticking = true;
                                         changed.notify_all();
                                         // The wait gives up the mutex, so the worker can go on to
                                         // its reset. It is expected to run out after 300 ms:
                                         // released can become true within it only if the reset
                                         // did not wait for the tick.
                                         releasedDuringTick =
                                             changed.wait_for(lock, 300ms, [&] { return released; });
                                     });
    std::thread worker(
        [&]
        {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return ticking; });
            }
            // Done without the mutex: the reset blocks until the tick ends, and the tick's wait
            // needs the mutex back to return, so holding it here would leave both threads stuck.
            timed.reset();
            std::lock_guard lock(mutex);
            released = true;
            changed.notify_all();
        });
    // Moving the clock runs the timer's tick on this thread, and with it the listener above,
    // before the call returns.
    advance(2000ms);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(ticking) << "the timer ticked";
        // Serves the main thread's work while waiting, since the release hands its detaching over;
        // the limit of 20 seconds turns a hang into a failure.
        EXPECT_TRUE(zopCore::waitServingMainThread(
            lock, changed, [&] { return released; }, std::chrono::steady_clock::now() + 20s));
    }
    worker.join();
    EXPECT_FALSE(releasedDuringTick);
    // Runs the loop's copy of the hand-over, if the wait ran it first.
    platform::foundation::MainLoop::main().runUntilIdle();
    timedSource->setProgress(0.5f); // reaches nothing: the release cut the source off
    clock->advance(2000ms);
    EXPECT_EQ(platform::foundation::MainLoop::main().runUntilIdle(), 0u) << "the timer stopped";
}

TEST(ThreadedProgress, WorkerChangesArriveInOrderWithoutBlocking)
{
    auto source = std::make_shared<zopUtilities::cConcreteProgress>();
    auto relay = std::make_shared<cThreadedProgress>(source);
    relay->setWaitOnCompletion(100);
    std::vector<float> seen;
    // The worker's changes are handed to the main thread, so this listener fills the vector there
    // and needs no lock.
    relay->getProgressEvent().connect(nullptr, [&](float value) { seen.push_back(value); });

    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::chrono::steady_clock::duration held{};
    // Counted as serving before the worker starts, so that its first hand-over
    // runs even if it comes before the wait below begins.
    zopCore::cMainThreadServing serving;
    std::thread worker(
        [&]
        {
            source->setProgress(0.5f);
            // Only the final report is timed, as the hold of 100 ms set above applies on
            // completion.
            auto const before = std::chrono::steady_clock::now();
            source->setProgress(1.0f);
            held = std::chrono::steady_clock::now() - before;
            std::lock_guard lock(mutex);
            done = true;
            changed.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        zopCore::waitServingMainThread(lock, changed, [&] { return done; });
    }
    worker.join();
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_GE(held, 100ms) << "the worker is held after reporting completion";
    EXPECT_TRUE(relay->isFinished());

    relay->setThreadProgress(nullptr);
    source->setProgress(0.0f);
    EXPECT_EQ(relay->getProgress(), 1.0f) << "without a source the values stay";
}

TEST(ProgressBar, ProgressEventCarriesNewAndOld)
{
    cProgressBar bar;
    auto first = std::make_shared<zopUtilities::cConcreteProgress>();
    std::vector<std::pair<void*, void*>> changes;
    bar.progressChanged.connect(nullptr, [&](auto const& now, auto const& old)
                                { changes.emplace_back(now.get(), old.get()); });
    bar.setProgress(first);
    // The same object again is no change and fires nothing.
    bar.setProgress(first);
    bar.setProgress(nullptr);
    EXPECT_EQ(changes,
              (std::vector<std::pair<void*, void*>>{{first.get(), nullptr}, {nullptr, first.get()}}));
}

TEST(ProgressPanel, PlacesItsPartsByTitleAndImageAndShowsStopOnlyWhileCancellable)
{
    auto panel = std::make_shared<cProgressPanel>();
    panel->initialize();
    struct sCase
    {
        bool image;
        char const* title;
        Bounds message, bar;
        Size minimum;
    };
    // The bar starts 30 below the top of the message: 20 for its height and a gap of 10. An image
    // moves both to x 120 and widens the minimum to 120 + 450 = 570; beside an image, a title
    // lowers both by 15.
    sCase const cases[] = {
        {false, "", {0, 0, 450, 20}, {0, 30, 450, 10}, {450, 100}},
        {true, "Loading", {120, 45, 450, 20}, {120, 75, 450, 10}, {570, 100}},
        {true, "", {120, 30, 450, 20}, {120, 60, 450, 10}, {570, 100}},
    };
    // One panel goes through the cases in turn, so the last one also shows that an emptied title
    // is hidden again.
    for (auto const& c : cases)
    {
        panel->setImage(c.image ? std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{8, 8},
                                                                       zopImaging::kColorSpaceRGBA,
                                                                       zopImaging::kComponentUInt8)
                                : nullptr);
        panel->setTitle(c.title);
        panel->setBounds({0, 0, 700, 200});
        EXPECT_EQ(panel->messageLabel()->getBounds(), c.message) << c.title << c.image;
        EXPECT_EQ(panel->progressBar()->getBounds(), c.bar);
        EXPECT_EQ(panel->getMinimumSize(), c.minimum);
        EXPECT_EQ(panel->titleLabel()->isVisible(), *c.title != 0);
        EXPECT_EQ(panel->imageViewer()->isVisible(), c.image);
    }

    auto progress = std::make_shared<zopCore::cProgress>();
    progress->setMessage("Copying");
    panel->setProgress(progress);
    EXPECT_EQ(panel->messageLabel()->text(), zopCore::cString("Copying"));
    EXPECT_EQ(panel->progressBar()->progress(), progress);
    EXPECT_FALSE(panel->stopButton()->isVisible());
    EXPECT_FALSE(panel->stopButton()->getParent()->isVisible()) << "the bottom row goes with the button";
    // The panel follows the progress after it was attached: becoming cancellable shows the button
    // without another setProgress.
    progress->setCancellable(true);
    EXPECT_TRUE(panel->stopButton()->isVisible());
    EXPECT_TRUE(panel->stopButton()->isEnabled());
    progress->setMessage("Almost");
    EXPECT_EQ(panel->messageLabel()->text(), zopCore::cString("Almost"));
    int cancels = 0;
    progress->getCancelledEvent().connect(&cancels, [&](bool) { ++cancels; });
    panel->stopButton()->actionEvent.fire();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(panel->stopButton()->isEnabled());
    panel->setHideCancelButton(true);
    EXPECT_FALSE(panel->stopButton()->isVisible());
}
