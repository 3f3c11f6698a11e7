/*
 * Checks questions to the user from their data to the call that shows them. getOptionSet turns an
 * option type into buttons, each with a title id and an answer; cQuestionOptions and
 * cOptionPaneOptions carry the request, and cOptionPane shows it through the component factory.
 * Two fakes take the place of a real box: a question with a fixed answer, and a factory that
 * answers with the first button of the set, so that expected answers can be read from the table.
 */
#include "ExceptionMessage.h"
#include "TestApplication.h"
#include "core/cRunnable.h"
#include "core/cSystem.h"
#include "core/cThread.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cOptionPane.h"
#include "ui/cQuestionOptions.h"

#include <atomic>

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
struct sOptionSetRow
{
    int mSet;
    std::vector<std::pair<int, int>> mButtons; // title id, answer
};

class QuestionOptionSets : public testing::TestWithParam<sOptionSetRow>
{
};

TEST_P(QuestionOptionSets, ButtonsInTheOrderTheBoxAddsThem)
{
    auto const row = GetParam();
    auto const set = getOptionSet(row.mSet);
    ASSERT_EQ(set.mCount, static_cast<int>(row.mButtons.size()));
    for (int i = 0; i < set.mCount; ++i)
    {
        EXPECT_EQ(set.mButtons[i].mTitleId, row.mButtons[i].first) << "button " << i;
        EXPECT_EQ(set.mButtons[i].mAnswer, row.mButtons[i].second) << "button " << i;
    }
}

// The answer tells what a button means, not its title: answer 1 stands under titles 487, 440 and
// 697. Numbers 16 and -1 give the same single button as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, QuestionOptionSets,
    testing::Values(sOptionSetRow{0, {{0, 0}}}, sOptionSetRow{1, {{487, 1}}},
                    sOptionSetRow{2, {{487, 1}, {488, 2}}}, sOptionSetRow{3, {{487, 1}, {302, 3}, {488, 2}}},
                    sOptionSetRow{4, {{301, 4}}}, sOptionSetRow{5, {{301, 4}, {302, 3}}},
                    sOptionSetRow{6, {{486, 5}, {302, 3}}}, sOptionSetRow{7, {{301, 4}, {302, 3}, {485, 6}}},
                    sOptionSetRow{8, {{486, 5}, {302, 3}, {485, 6}}}, sOptionSetRow{9, {{0, 0}, {679, 7}}},
                    sOptionSetRow{10, {{440, 1}, {302, 3}, {696, 2}}},
                    sOptionSetRow{11, {{697, 1}, {302, 3}, {696, 2}}},
                    sOptionSetRow{12, {{748, 10}, {749, 11}}}, sOptionSetRow{13, {{748, 10}, {302, 3}}},
                    sOptionSetRow{14, {{845, 12}, {846, 13}, {847, 14}}},
                    sOptionSetRow{15, {{845, 12}, {302, 3}, {847, 14}}}, sOptionSetRow{16, {{0, 0}}},
                    sOptionSetRow{-1, {{0, 0}}}));

// Answers a fixed option and records what it was asked.
class cFixedQuestion : public cQuestion
{
public:
    explicit cFixedQuestion(UserOption answer) : mAnswer(answer) {}
    using cQuestion::ask;
    // Overriding one overload hides the others of the base class in C++, hence the
    // using-declaration above. The form with a text and a flag comes from the base class and ends
    // here, where the options it built are copied for the test.
    UserOption ask(cQuestionOptions const& options) override
    {
        mAsked = options;
        return mAnswer;
    }
    UserOption mAnswer;
    cQuestionOptions mAsked;
};
} // namespace

TEST(QuestionOptions, DefaultsAndErrorLevels)
{
    cQuestionOptions options;
    EXPECT_EQ(options.optionType(), 4);
    EXPECT_EQ(options.messageType(), kMessagePlain);
    EXPECT_FALSE(options.checked());
    // Level 4 follows level 3, which left type 1, so the 0 it expects was set and is not a
    // leftover.
    for (auto const& [level, type] :
         std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}})
    {
        options.setMessageTypeWithErrorType(level);
        EXPECT_EQ(options.messageType(), type) << "level " << level;
    }
}

TEST(QuestionOptions, ConvertingKeepsParentAndCallbackOnlyFromPaneOptions)
{
    auto parent = std::shared_ptr<cComponent>();
    int called = 0;
    cOptionPaneOptions pane(parent, "m", "t", 5, 3, [&](UserOption) { ++called; });
    // Through a base reference the converting constructor has to look at the object's real type to
    // keep the callback; the options made from a plain cQuestionOptions at the end have none.
    cQuestionOptions const& asQuestion = pane;
    cOptionPaneOptions copy(asQuestion);
    ASSERT_TRUE(copy.completionHandler());
    copy.completionHandler()(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(copy.optionType(), 5);
    // The cast succeeds only if clone made a full cOptionPaneOptions and not just the base part,
    // which would lose the callback.
    auto const cloned = std::dynamic_pointer_cast<cOptionPaneOptions>(pane.clone());
    ASSERT_TRUE(cloned);
    EXPECT_TRUE(cloned->completionHandler());
    cOptionPaneOptions plain(cQuestionOptions("m", "t", 2, 4));
    EXPECT_FALSE(plain.completionHandler());
    EXPECT_EQ(plain.message(), zopCore::cString("m"));
}

TEST(QuestionOptions, YesNoQuestionAnswersTrueOnlyForPositiveOptions)
{
    for (int answer = 0; answer <= 14; ++answer)
    {
        cFixedQuestion question(answer);
        bool const positive =
            answer == 1 || answer == 4 || answer == 5 || answer == 10 || answer == 12 || answer == 14;
        // The flag chooses the elevated button, 1 for true and 0 for false, and is true just in
        // the pass for answer 1. Answers that set 2 does not hold are tried as well: 12 and 14
        // count as positive, 13 does not.
        EXPECT_EQ(question.ask("Go?", answer == 1), positive) << answer;
        EXPECT_EQ(question.mAsked.optionType(), 2);
        EXPECT_EQ(question.mAsked.messageType(), kMessageQuestion);
        EXPECT_EQ(question.mAsked.elevatedButton(), answer == 1 ? 1 : 0);
    }
}

namespace
{
// A message box that ticks the suppression check box and answers the first
// button of the set, on the thread it was shown on.
class cAnsweringFactory : public cNativeComponentFactory
{
public:
    // Works like a box that is answered at once: the check box is ticked and the callback has run
    // before the call returns, so a test can read both right after it.
    int showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options) override
    {
        ++mShown;
        mShownOnMainThread = zopCore::cSystem::isMainThread();
        options->setChecked(true);
        UserOption const answer = getOptionSet(options->optionType()).mButtons[0].mAnswer;
        if (auto const callback = options->completionHandler())
            callback(answer);
        return answer;
    }
    int mShown = 0;
    bool mShownOnMainThread = false;
};

class OptionPane : public testing::Test
{
protected:
    // The factory is set for the whole program, so TearDown takes it out again before another test
    // runs.
    void SetUp() override { cNativeComponentFactory::set(mFactory); }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }
    std::shared_ptr<cAnsweringFactory> mFactory = std::make_shared<cAnsweringFactory>();
};
} // namespace

TEST_F(OptionPane, ByReferenceCopiesTheCheckBoxBackAndRefusesACallback)
{
    cOptionPaneOptions options(nullptr, "m", "t", 5, 4);
    options.setCheckBoxMessage("Do not ask again");
    // Set 5 begins with the button {301, 4}, hence the 4.
    EXPECT_EQ(cOptionPane::showOptionPane(options), 4);
    EXPECT_TRUE(options.checked());

    cOptionPaneOptions withCallback(nullptr, "m", "t", 5, 4, [](UserOption) {});
    // The unary plus turns each lambda into a plain function pointer; without it the two have
    // different types and the braced list has no common element type.
    for (auto show : {+[](cOptionPaneOptions& o) { return cOptionPane::showOptionPane(o); },
                      +[](cOptionPaneOptions& o) { return cOptionPane::showOptionPaneInMainThread(o); }})
        EXPECT_EQ(
            messageOf([&] { show(withCallback); }),
            "Passing cOptionPaneOptions as a reference is not supported when using a completion handler.");
    EXPECT_FALSE(withCallback.checked());
    // Still the one box of the first call: both forms refused before showing anything.
    EXPECT_EQ(mFactory->mShown, 1);
}

TEST_F(OptionPane, TheCallbackFormReportsTheAnswer)
{
    UserOption answered = -1;
    EXPECT_EQ(cOptionPane::showOptionPane(nullptr, "t", "m", kMessageQuestion, 2,
                                          [&](UserOption answer) { answered = answer; }),
              1);
    EXPECT_EQ(answered, 1);
}

TEST_F(OptionPane, AWorkerThreadWaitsForTheBoxShownOnTheMainThread)
{
    // The worker's hand-over reaches the main loop, as in the program, even if it
    // comes before the wait below begins.
    cTestApplication const application;
    auto const options = std::make_shared<cOptionPaneOptions>(nullptr, "m", "t", 12, 3);
    std::atomic<UserOption> answer = -1;
    struct cAsk : zopCore::cRunnable
    {
        std::function<void()> mWork;
        void run() override { mWork(); }
    };
    auto runnable = std::make_shared<cAsk>();
    runnable->mWork = [&] { answer = cOptionPane::showOptionPaneInMainThread(options); };
    zopCore::cThread thread(runnable, false, "asker");
    thread.start();
    // The main thread blocks here while the box has to be shown on it, so this wait has to run the
    // work handed over, or each thread would wait for the other. Set 12 begins with {748, 10},
    // which gives the 10 below.
    thread.wait(-1);
    EXPECT_EQ(answer, 10);
    EXPECT_TRUE(mFactory->mShownOnMainThread);
}
