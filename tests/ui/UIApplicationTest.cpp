#include "UITestSupport.h"
#include "core/cRunnable.h"
#include "core/cThread.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
class cRecordingApplication : public cUIApplication
{
public:
    void applicationEvent(cApplicationEvent const& event) override { types.push_back(event.getType()); }
    std::vector<int> types;
};
} // namespace

TEST(UIApplication, TheQuitAnswerRefusesWhileCancellableAndAnApprovalIsFinal)
{
    cRecordingApplication application;
    int asked = 0;
    application.quitRequested.connect(nullptr,
                                      [&](int& answer)
                                      {
                                          ++asked;
                                          answer = 1;
                                      });
    EXPECT_FALSE(application.quit());
    application.setQuitCancellable(false);
    int quits = 0;
    application.willQuit.connect(nullptr, [&] { ++quits; });
    EXPECT_TRUE(application.quit());
    EXPECT_FALSE(application.quit());
    EXPECT_TRUE(application.canQuit());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(quits, 1);
}

TEST(UIApplication, ARefusedQuitKeepsTheMainWindowOpen)
{
    cRecordingApplication application;
    auto window = cFrame::create("Main");
    application.setMainWindow(window, true);
    bool refuse = true;
    application.quitRequested.connect(nullptr, [&](int& answer) { answer = refuse ? 2 : 0; });
    window->setClosed(true);
    EXPECT_FALSE(window->isClosed());
    refuse = false;
    int quits = 0;
    application.willQuit.connect(nullptr, [&] { ++quits; });
    window->setClosed(true);
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(quits, 1);
    application.setMainWindow(nullptr);
}

TEST(UIApplication, EventsWaitForTheInitializationThreadAndPrecedeTheLaunch)
{
    struct cNothing : zopCore::cRunnable
    {
        void run() override {}
    };
    cRecordingApplication application;
    auto thread = std::make_shared<zopCore::cThread>(std::make_shared<cNothing>(), false, "cInitializer");
    application.setInitializationThread(thread);
    application.postApplicationEvent(
        cApplicationEvent(kApplicationOpenURL, std::vector<zopCore::cString>{"-url", "x:y"}));
    EXPECT_TRUE(application.types.empty());
    thread->getCompletionEvent().fire(zopCore::kExitStatusOK, zopCore::cExceptionBase(""));
    EXPECT_EQ(application.types, (std::vector<int>{kApplicationOpenURL, kApplicationLaunched}));
    EXPECT_EQ(application.getInitializationThread(), nullptr);
}

TEST(UIApplication, AGrantForACloseThatAnotherListenerRefusedIsAskedAgain)
{
    cRecordingApplication application;
    auto window = cFrame::create("Main");
    application.setMainWindow(window, true);
    int answer = 0;
    int asked = 0;
    application.quitRequested.connect(nullptr,
                                      [&](int& reply)
                                      {
                                          ++asked;
                                          reply = answer;
                                      });
    bool keepOpen = true;
    window->closedWillChange.connect(&keepOpen,
                                     [&](bool& closed)
                                     {
                                         if (keepOpen)
                                             closed = false;
                                     });
    window->setClosed(true);
    EXPECT_FALSE(window->isClosed());
    keepOpen = false;
    answer = 2;
    window->setClosed(true);
    EXPECT_FALSE(window->isClosed());
    EXPECT_EQ(asked, 2);
    answer = 0;
    window->setClosed(true);
    EXPECT_TRUE(window->isClosed());
    application.setMainWindow(nullptr);
}
