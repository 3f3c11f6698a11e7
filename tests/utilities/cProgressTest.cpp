#include "core/cExceptionBase.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Thread.h"
#include "utilities/cConcreteProgress.h"
#include "utilities/cProgressPresenter.h"
#include "utilities/cSubProgress.h"
#include "utilities/cThreadedProgressAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <stdexcept>
#include <vector>

using namespace zopUtilities;
using platform::foundation::MainLoop;
using zopCore::cString;

TEST(cConcreteProgressTest, CancelNeedsCancellableAndKindIsKept)
{
    cConcreteProgress progress(cString(""), 7);
    std::vector<bool> cancelled;
    progress.getCancelledEvent().connect(&cancelled, [&](bool value) { cancelled.push_back(value); });
    progress.cancel();
    EXPECT_FALSE(progress.isCancelled());
    progress.setCancellable(true);
    progress.cancel();
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_EQ(cancelled, (std::vector<bool>{true}));

    progress.setProgress(0.5f);
    cConcreteProgress copy(progress);
    EXPECT_EQ(copy.getKind(), 7);
    EXPECT_EQ(copy.getProgress(), 0.5f);
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_EQ(cConcreteProgress().getKind(), 1);
}

TEST(cSubProgressTest, ThreeStepsDriveTheParent)
{
    auto parent = std::make_shared<cConcreteProgress>();
    std::vector<float> seen;
    parent->getProgressEvent().connect(&seen, [&](float value) { seen.push_back(value); });
    cSubProgress sub(parent, 1.0f / 3.0f, true);
    for (int step = 0; step < 3; ++step)
    {
        if (step > 0)
            sub.nextStep();
        sub.setProgress(0.5f);
        sub.setProgress(1.0f);
    }
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_FLOAT_EQ(seen[0], 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(seen[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(seen[3], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(seen[5], 1.0f);

    sub.setMessage(cString("Unpacking"));
    EXPECT_EQ(parent->getMessage(), "Unpacking");

    cSubProgress quiet(parent, 0.5f); // messages stay with the sub-progress
    quiet.setMessage(cString("Other"));
    EXPECT_EQ(parent->getMessage(), "Unpacking");

    cSubProgress orphan(nullptr, 0.5f); // an empty parent hears nothing
    orphan.setProgress(1.0f);
    EXPECT_EQ(orphan.getProgress(), 1.0f);
}

namespace
{
class cRecordingPresenter : public cProgressPresenter
{
public:
    void show(sRequest const& request) override
    {
        mCalls.push_back("show " + request.mTitle.toStdString() + (request.mModal ? " modal" : ""));
    }
    void hide() override { mCalls.push_back("hide"); }
    std::vector<std::string> mCalls;
};

class ThreadedProgressActionTest : public ::testing::Test
{
protected:
    ThreadedProgressActionTest() { cProgressPresenter::set(presenter); }
    ~ThreadedProgressActionTest() override { cProgressPresenter::set(nullptr); }

    std::shared_ptr<cRecordingPresenter> presenter = std::make_shared<cRecordingPresenter>();
};
} // namespace

TEST_F(ThreadedProgressActionTest, SecondStartWhileRunningIsRefused)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> codes;
    cThreadedProgressAction::start(
        true,
        [released](std::shared_ptr<zopCore::cProgress> progress)
        {
            released.wait();
            progress->setProgress(1.0f);
            return cThreadedProgressAction::Status(1, boost::any(42), cString("done"));
        },
        cString("Loading"), nullptr, nullptr,
        [&](cThreadedProgressAction::Status const& status)
        {
            codes.push_back(status.mCode);
            EXPECT_EQ(boost::any_cast<int>(status.mResult), 42);
            MainLoop::main().stop();
        });
    try
    {
        cThreadedProgressAction::run([](auto) { return cThreadedProgressAction::Status(1, {}, cString()); },
                                     cString("Second"), nullptr, nullptr);
        FAIL();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "Threaded Progress Action already running");
    }
    release.set_value();
    MainLoop::main().run();
    EXPECT_EQ(codes, (std::vector<int>{1}));
    EXPECT_EQ(presenter->mCalls, (std::vector<std::string>{"show Loading modal", "hide"}));
}

TEST_F(ThreadedProgressActionTest, ThrowingActionCompletesOnTheMainThreadWithStatusTwo)
{
    struct sCase
    {
        std::function<void()> mThrow;
        std::string mExpected;
    };
    sCase const cases[] = {
        {[] { throw zopCore::cExceptionBase(cString("corrupt dataset")); }, "2 corrupt dataset"},
        {[] { throw std::runtime_error("no space"); }, "2 no space"},
        {[] { throw std::string("Duplicate identifier not allowed"); }, "2 Duplicate identifier not allowed"},
        {[] { throw 7; }, "2 Unknown failure"},
    };
    for (auto const& c : cases)
    {
        std::vector<std::string> messages;
        bool onMain = false;
        cThreadedProgressAction::run(
            [&c](auto) -> cThreadedProgressAction::Status
            {
                c.mThrow();
                return cThreadedProgressAction::Status(1, {}, cString());
            },
            cString("Title"), nullptr,
            [&](cThreadedProgressAction::Status const& status)
            {
                onMain = platform::foundation::isMainThread();
                messages.push_back(std::to_string(status.mCode) + " " + status.mMessage.toStdString());
                MainLoop::main().stop();
            });
        MainLoop::main().run();
        EXPECT_TRUE(onMain);
        EXPECT_EQ(messages, (std::vector<std::string>{c.mExpected}));
    }
}

TEST_F(ThreadedProgressActionTest, ActionThatCouldNotStartDoesNotBlockTheNext)
{
    struct cFailingPresenter : cProgressPresenter
    {
        void show(sRequest const&) override { throw std::runtime_error("no window"); }
        void hide() override {}
    };
    cProgressPresenter::set(std::make_shared<cFailingPresenter>());
    auto const succeed = [](auto) { return cThreadedProgressAction::Status(1, {}, cString()); };
    EXPECT_THROW(cThreadedProgressAction::run(succeed, cString("Broken"), nullptr, nullptr),
                 std::runtime_error);

    cProgressPresenter::set(presenter);
    int completed = 0;
    cThreadedProgressAction::run(succeed, cString("Next"), nullptr,
                                 [&](cThreadedProgressAction::Status const& status)
                                 {
                                     completed = status.mCode;
                                     MainLoop::main().stop();
                                 });
    MainLoop::main().run();
    EXPECT_EQ(completed, 1);
}

TEST(cThreadedProgressActionTest, BackgroundWorkHandsItsResultOver)
{
    std::vector<std::string> results;
    auto error = std::make_shared<zopCore::cError>(2, cString("no connection"));
    cThreadedProgressAction::runInBackground(
        [error](std::shared_ptr<zopCore::cProgress> progress)
        {
            progress->setProgress(1.0f);
            return cThreadedProgressAction::BackgroundResult{2, error, cString("offline")};
        },
        [&](cThreadedProgressAction::BackgroundResult const& result)
        {
            EXPECT_EQ(result.mError, error);
            results.push_back(std::to_string(result.mStatus) + " " + result.mMessage.toStdString());
            MainLoop::main().stop();
        });
    MainLoop::main().run();
    EXPECT_EQ(results, (std::vector<std::string>{"2 offline"}));
}
