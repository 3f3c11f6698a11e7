/*
 * Runs modal dialogs with no window system and no user. The factory supplies a frame peer whose
 * modal loop calls a script set by the test, and button peers that note requests for the focus. A
 * dialog opened with show() reports its exit status to a callback, while showAndWait() blocks in
 * the loop and returns it. Keys, clicks and the window's close flag all lead to one of these
 * endings. The peers refer to the script and the focus log inside the factory, so the fixture
 * keeps the factory alive through the test.
 */
#include "TestApplication.h"
#include "core/cRunnable.h"
#include "core/cSystem.h"
#include "core/cThread.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cModalFrame.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cOKCancelModalFrame.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace zopUI;
using zopCore::ExitStatus;

namespace
{
// A modal loop that plays the user: it runs the script while the dialog is up.
class cScriptedModalFrame : public cNativeModalFrame
{
public:
    // The script is held by reference, so a test may set it after the frame and its peer exist.
    // The factory that owns it must outlive the peer.
    cScriptedModalFrame(cComponent& frame, std::function<void(cModalFrame&)>& script)
        : cNativeModalFrame(frame), mScript(script)
    {
    }

protected:
    void runModalLoop() override
    {
        // With no script, or no modal frame behind the peer, the loop returns at once. Calling an
        // empty std::function would throw.
        auto const frame = std::dynamic_pointer_cast<cModalFrame>(getComponent());
        if (mScript && frame)
            mScript(*frame);
    }

private:
    std::function<void(cModalFrame&)>& mScript;
};

// Records which buttons were asked for the focus.
class cFocusPeer : public cNativeComponent
{
public:
    cFocusPeer(cComponent& button, std::vector<zopCore::cString>& log) : cNativeComponent(button), mLog(log)
    {
    }
    void requestFocus() override
    {
        // Logs the title, so tests can compare the focus order as text. A component that isn't a
        // dialog button leaves no entry.
        if (auto const button = std::dynamic_pointer_cast<cDialogButton>(getComponent()))
            mLog.push_back(button->getTitle());
    }

private:
    std::vector<zopCore::cString>& mLog;
};

class cDialogFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createModalFrame(cComponent& frame) override
    {
        return std::make_shared<cScriptedModalFrame>(frame, mScript);
    }
    std::shared_ptr<cNativeComponent> createDialogButton(cComponent& button) override
    {
        return std::make_shared<cFocusPeer>(button, mFocused);
    }
    // Read when a modal loop runs, so it has to be set before showAndWait(). Dialogs opened with
    // show() need none.
    std::function<void(cModalFrame&)> mScript;
    std::vector<zopCore::cString> mFocused;
};

class ModalFrame : public testing::Test
{
protected:
    // The factory has to be installed before a test makes a frame, because peers are requested
    // from whichever factory is set.
    void SetUp() override { cNativeComponentFactory::set(mFactory); }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // Returns the frame's answer to the event, kKeyConsumed or kKeyPassOn, which some tests check.
    static int key(cWindow& frame, int type, int key)
    {
        return frame.fireKeyEvent(cKeyEvent(type, 0, key, 0, false, nullptr), nullptr);
    }

    // Kept under its own type, so that tests reach mScript and mFocused, which the base class
    // doesn't have.
    std::shared_ptr<cDialogFactory> mFactory = std::make_shared<cDialogFactory>();
};
} // namespace

TEST_F(ModalFrame, OnlyATypedEscapeCancels)
{
    struct sRow
    {
        int mType;
        int mKey;
        bool mCancels;
    };
    for (auto const row : {sRow{kKeyTyped, kKeyEscape, true}, sRow{kKeyPressed, kKeyEscape, false},
                           sRow{kKeyReleased, kKeyEscape, false}, sRow{kKeyTyped, kKeySpace, false}})
    {
        // A new dialog for each row, as the cancelling row closes its own.
        auto const frame = cModalFrame::make("Dialog", nullptr);
        std::vector<int> statuses;
        frame->show([&](ExitStatus status) { statuses.push_back(status); });
        key(*frame, row.mType, row.mKey);
        EXPECT_EQ(frame->isDisplayable(), !row.mCancels);
        // A cancelling key reports exactly one status; the other rows report nothing and leave the
        // dialog up.
        EXPECT_EQ(statuses, row.mCancels ? std::vector<int>{zopCore::kExitStatusCancel} : std::vector<int>{});
    }
}

TEST_F(ModalFrame, TheWindowButtonEndsWithCancelAndEndingsKeepTheirStatus)
{
    auto const frame = cModalFrame::make("Dialog", nullptr);
    std::vector<int> statuses;
    auto const record = [&](ExitStatus status) { statuses.push_back(status); };
    frame->show(record);
    frame->setClosed(true);
    // The same frame is used again: showing it must clear the closed flag, or it would come up as
    // already closed.
    frame->show(record);
    EXPECT_FALSE(frame->isClosed());
    frame->exitError();
    frame->show(record);
    frame->exitSuccess();
    // Three showings give three statuses in order. A callback left over from an earlier showing
    // would add more.
    EXPECT_EQ(statuses, (std::vector<int>{zopCore::kExitStatusCancel, zopCore::kExitStatusFailure,
                                          zopCore::kExitStatusOK}));
    EXPECT_FALSE(frame->isDisplayable());
}

TEST_F(ModalFrame, ShowAndWaitRunsTheLoopOnceAndRefusesASecondLoop)
{
    auto const frame = cModalFrame::make("Dialog", nullptr);
    // Starts at another value than the one expected, so the failure found below must have come
    // from wait().
    ExitStatus nested = zopCore::kExitStatusNone;
    mFactory->mScript = [&](cModalFrame& dialog)
    {
        // The loop is already running here, so this second wait must return a failure at once.
        // Entering the loop again would run this script again, without end. It returns before
        // exitError() is called, so its failure isn't the dialog's own.
        nested = dialog.wait();
        dialog.exitError();
    };
    EXPECT_EQ(frame->showAndWait(), zopCore::kExitStatusFailure);
    EXPECT_EQ(nested, zopCore::kExitStatusFailure);
    EXPECT_FALSE(frame->isDisplayable());
}

TEST_F(ModalFrame, ShowAndWaitFromAWorkerRunsOnTheMainThreadAndBlocksTheWorker)
{
    // The worker's hand-over reaches the main loop, as in the program, even if it
    // comes before the wait below begins.
    cTestApplication const application;
    auto const frame = cModalFrame::make("Dialog", nullptr);
    std::atomic<bool> onMainThread = false;
    mFactory->mScript = [&](cModalFrame& dialog)
    {
        // Noted inside the loop, so it tells which thread the dialog really ran on, not which one
        // asked for it.
        onMainThread = zopCore::cSystem::isMainThread();
        dialog.exitSuccess();
    };
    // Wraps a lambda as the runnable that cThread expects.
    struct cWait : zopCore::cRunnable
    {
        std::function<void()> mWork;
        void run() override { mWork(); }
    };
    auto runnable = std::make_shared<cWait>();
    // Atomic because the worker writes it and the main thread reads it; onMainThread is atomic
    // too, as the script may set it on either thread if the hand-over breaks.
    std::atomic<int> status = -1;
    // Captures locals by reference, so the test must not leave this scope while the worker is
    // still running.
    runnable->mWork = [&] { status = frame->showAndWait(); };
    zopCore::cThread thread(runnable, false, "waiter");
    thread.start();
    // The worker is blocked until the main thread has run the dialog, so this wait has to go on
    // serving the main loop. A plain join would leave both threads waiting for each other.
    ASSERT_TRUE(thread.wait(-1));
    EXPECT_EQ(status, zopCore::kExitStatusOK);
    EXPECT_TRUE(onMainThread);
}

TEST_F(ModalFrame, TabOrderInsertsAppendsAndFocusesTheFirst)
{
    auto const frame = cModalFrame::make("Dialog", nullptr);
    auto const a = cDialogButton::createStandardButton(kStandardButtonOK);
    auto const b = cDialogButton::createStandardButton(kStandardButtonCancel);
    auto const c = cDialogButton::createStandardButton(kStandardButtonApply);
    // Gives the buttons their peers, without which no request for the focus would be logged.
    for (auto const& button : {a, b, c})
        button->initialize();
    frame->addTabComponent(a, 0);
    // A position past the end appends, so the order goes from a to a, b. Adding c at 0 then makes
    // it c, a, b.
    frame->addTabComponent(b, 100);
    frame->addTabComponent(c, 0);
    EXPECT_EQ(frame->indexOfTabComponent(c), 0);
    EXPECT_EQ(frame->indexOfTabComponent(b), 2);
    // Looked up by identity: another OK button is not the one in the list, and gives -1.
    EXPECT_EQ(frame->indexOfTabComponent(cDialogButton::createStandardButton(kStandardButtonOK)), -1);
    frame->show({});
    // Only the first in the tab order is asked for the focus: that is c, the Apply button.
    EXPECT_EQ(mFactory->mFocused, std::vector<zopCore::cString>{"Apply"});
}

namespace
{
class OKCancelModalFrame : public ModalFrame
{
protected:
    // Builds the dialog directly, so it has to be initialised by hand before it is shown. The
    // callback adds to mStatuses, which must therefore outlive the dialog.
    std::shared_ptr<cOKCancelModalFrame> showDialog(bool showOK = true, bool showCancel = true)
    {
        auto frame = std::make_shared<cOKCancelModalFrame>("Dialog", showOK, showCancel);
        frame->initialize();
        frame->show([this](ExitStatus status) { mStatuses.push_back(status); });
        return frame;
    }
    std::vector<int> mStatuses;
};
} // namespace

// This dialog cancels on a pressed Escape, where the plain modal frame waits for the typed one.
// Return acts when typed.
TEST_F(OKCancelModalFrame, ButtonsKeysAndTheWindowButtonGiveTheirStatuses)
{
    struct sRow
    {
        char const* mName;
        std::function<void(cOKCancelModalFrame&)> mAction;
        int mStatus;
    };
    for (auto const& row :
         {
             sRow{"OK", [](cOKCancelModalFrame& f) { f.getOKButton()->click(); }, zopCore::kExitStatusOK},
             sRow{"Cancel", [](cOKCancelModalFrame& f) { f.getCancelButton()->click(); },
                  zopCore::kExitStatusCancel},
             sRow{"Return", [](cOKCancelModalFrame& f) { key(f, kKeyTyped, kKeyEnter); },
                  zopCore::kExitStatusOK},
             sRow{"Escape pressed", [](cOKCancelModalFrame& f) { key(f, kKeyPressed, kKeyEscape); },
                  zopCore::kExitStatusCancel},
             sRow{"close button", [](cOKCancelModalFrame& f) { f.setClosed(true); },
                  zopCore::kExitStatusCancel},
             sRow{"fail", [](cOKCancelModalFrame& f) { f.failPressed(); }, zopCore::kExitStatusFailure},
             // Ended by the program, as a dialog whose work finished is.
             sRow{"exitSuccess", [](cOKCancelModalFrame& f) { f.exitSuccess(); }, zopCore::kExitStatusOK},
             sRow{"exitError", [](cOKCancelModalFrame& f) { f.exitError(); }, zopCore::kExitStatusFailure},
         })
    {
        // The list belongs to the fixture and would otherwise still hold the status of the
        // previous row.
        mStatuses.clear();
        auto const frame = showDialog();
        row.mAction(*frame);
        // Exactly one status per ending: a click that closes the dialog must not be reported a
        // second time by the closing.
        EXPECT_EQ(mStatuses, std::vector<int>{row.mStatus}) << row.mName;
        // What a modal run answers once its loop ends.
        EXPECT_EQ(frame->exitStatus(), row.mStatus) << row.mName;
        EXPECT_FALSE(frame->isDisplayable()) << row.mName;
    }
}

TEST_F(OKCancelModalFrame, EscapeIsConsumedOnlyWhileCancelIsEnabled)
{
    auto const frame = showDialog();
    frame->getCancelButton()->setEnabled(false);
    // With Cancel disabled the key is passed on, so others may still use it, and the dialog stays
    // open. With Cancel enabled it is consumed.
    EXPECT_EQ(key(*frame, kKeyPressed, kKeyEscape), kKeyPassOn);
    EXPECT_TRUE(frame->isDisplayable());
    frame->getCancelButton()->setEnabled(true);
    EXPECT_EQ(key(*frame, kKeyPressed, kKeyEscape), kKeyConsumed);
    EXPECT_EQ(mStatuses, std::vector<int>{zopCore::kExitStatusCancel});
}

TEST_F(OKCancelModalFrame, ReturnNeverFiresADisabledOK)
{
    auto const frame = showDialog();
    bool valid = false;
    // The condition is asked as soon as it is set, so OK is disabled before any key arrives.
    frame->setOKEnabledCondition([&](auto const&) { return valid; });
    EXPECT_FALSE(frame->getOKButton()->isEnabled());
    // Return is consumed even though nothing happens, unlike Escape with a disabled Cancel, which
    // is passed on.
    EXPECT_EQ(key(*frame, kKeyTyped, kKeyEnter), kKeyConsumed);
    EXPECT_TRUE(frame->isDisplayable());
    valid = true;
    // The dialog can't notice that the captured variable changed, so it has to be told to ask the
    // condition again.
    frame->updateOKEnabled();
    key(*frame, kKeyTyped, kKeyEnter);
    EXPECT_EQ(mStatuses, std::vector<int>{zopCore::kExitStatusOK});
}

TEST_F(OKCancelModalFrame, APressedConditionMayKeepTheDialogOpen)
{
    auto const frame = showDialog();
    int asked = 0;
    frame->setOKPressedCondition(
        [&](std::shared_ptr<cOKCancelPanel> const& panel)
        {
            EXPECT_EQ(panel, frame->getOkCancelPanel());
            // The first click gives 1 > 1, false, and the dialog stays open; the second gives 2 >
            // 1, true, and it ends with OK.
            return ++asked > 1;
        });
    frame->getOKButton()->click();
    EXPECT_TRUE(frame->isDisplayable());
    frame->getOKButton()->click();
    EXPECT_EQ(mStatuses, std::vector<int>{zopCore::kExitStatusOK});
}

TEST_F(OKCancelModalFrame, WithoutOKThereIsNoDefaultButtonAndReturnDoesNothing)
{
    auto const frame = showDialog(false, true);
    // The OK button exists even when it isn't wanted, so callers may use the pointer. It merely
    // has no parent and no place in the tab order.
    ASSERT_TRUE(frame->getOKButton());
    EXPECT_FALSE(frame->getOKButton()->getParent());
    EXPECT_FALSE(frame->defaultButton());
    EXPECT_EQ(frame->tabOrder(), std::vector<std::shared_ptr<cComponent>>{frame->getCancelButton()});
    key(*frame, kKeyTyped, kKeyEnter);
    EXPECT_TRUE(frame->isDisplayable());
}

TEST_F(OKCancelModalFrame, TheInterfaceIsBuiltOnceAndOKTakesTheFocusEachShow)
{
    auto const frame = showDialog();
    EXPECT_TRUE(frame->isUIInitialized());
    frame->getOKButton()->click();
    // Ending the dialog clears the flag and the next showing sets it again, yet the counts below
    // stay at one component and two tab stops, so nothing is added twice.
    EXPECT_FALSE(frame->isUIInitialized());
    frame->show({});
    EXPECT_TRUE(frame->isUIInitialized());
    EXPECT_EQ(frame->getComponents().size(), 1u);
    EXPECT_EQ(frame->tabOrder().size(), 2u);
    EXPECT_EQ(frame->defaultButton(), frame->getOKButton());
    EXPECT_NE(std::find(mFactory->mFocused.begin(), mFactory->mFocused.end(), zopCore::cString("OK")),
              mFactory->mFocused.end());
    frame->setOKEnabledCondition([](auto const&) { return false; });
    // Drops the requests logged by the two showings, so an empty list proves that a disabled
    // default button isn't asked for the focus.
    mFactory->mFocused.clear();
    frame->focusDefaultButton();
    EXPECT_EQ(mFactory->mFocused, std::vector<zopCore::cString>{});
}

TEST_F(OKCancelModalFrame, ThePanelPutsCancelThenOKAtTheRightOfTheBottomBar)
{
    auto const frame = showDialog(true, false);
    auto const panel = frame->getOkCancelPanel();
    EXPECT_FALSE(frame->getCancelButton()->getParent());
    auto const content = std::make_shared<cPanel>();
    content->initialize();
    // The content goes in before the panel gets its size, so the positions read below already take
    // it into account.
    frame->getContentLayout()->addComponent(content, kBorderCenter);
    panel->setBounds({0, 0, 400, 300});
    auto const ok = frame->getOKButton()->getLocationIn(panel);
    // In a panel of 400 by 300, OK starts at x = 318 and y = 265. The content is left 253 of the
    // height, 12 less than the y of OK.
    EXPECT_EQ(ok.x, 400 - 82);
    EXPECT_EQ(ok.y, 300 - 3 - 32);
    EXPECT_EQ(content->getBounds().height, 300 - 3 - 32 - 8 - 4);

    auto const both = showDialog();
    both->getOkCancelPanel()->setBounds({0, 0, 400, 300});
    // With both buttons, Cancel starts at 230, which is 88 to the left of OK at 318.
    EXPECT_EQ(both->getCancelButton()->getLocationIn(both->getOkCancelPanel()).x, 400 - 82 - 6 - 82);
}
