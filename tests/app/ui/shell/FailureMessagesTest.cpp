// Failures the running application tells in a box whose buttons answer it: a
// lesson page whose server's certificate is refused, and a failure in work that
// a worker handed back to the main loop, which ends the program.
#include "cLoopbackServer.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadCompletion.h"
#include "platform/foundation/SystemLog.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../support/RunningApplication.h"

#include "../support/BoxOnScreen.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

std::string text(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

// The lines the program writes to the system log, from any thread.
class cLogLines
{
public:
    cLogLines()
    {
        mPrevious = platform::foundation::setSystemLogWriter(
            [this](std::string const& line)
            {
                std::lock_guard lock(mMutex);
                mLines.push_back(line);
            });
    }
    ~cLogLines() { platform::foundation::setSystemLogWriter(mPrevious); }
    cLogLines(cLogLines const&) = delete;
    cLogLines& operator=(cLogLines const&) = delete;

    bool contains(std::string const& part) const
    {
        std::lock_guard lock(mMutex);
        for (std::string const& line : mLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    platform::foundation::SystemLogWriter mPrevious;
};

using FailureMessagesTest = app_test::RunningApplicationTest;

} // namespace

// A lesson page on a server whose certificate the engine refuses: the box names
// the address and has one button that acknowledges it.
TEST_F(FailureMessagesTest, ALessonPageWithARefusedCertificateIsToldWithOK)
{
    qrxTest::cLoopbackServer server(qrxTest::cLoopbackServer::Security::kTLS);
    server.getServer().Get("/lesson.html", [](httplib::Request const&, httplib::Response& response)
                           { response.set_content("<!DOCTYPE html><p>Lesson</p>", "text/html"); });
    server.start();
    std::string const address = server.url("/lesson.html");
    auto const answered = app_test::answerBoxes({{address, text(301), "lesson-page-certificate-refused"}});
    // Quits once the box has gone, or after 90 s without one. Each look returns at
    // once: the box runs a loop of its own, which cannot end under a waiting caller.
    int const code = runProgram({"-url", address},
                                [answered](GtkWidget* window)
                                {
                                    ui_test::repeatUntilDone(
                                        [answered, window, looks = 0]() mutable
                                        {
                                            bool const gone =
                                                !answered->mSeen.empty() &&
                                                !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG);
                                            if (!gone && ++looks < 900)
                                                return false;
                                            quitWithControlQ(window);
                                            return true;
                                        });
                                });
    answered->mOver = true;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(answered->mUnexpected.empty()) << answered->mUnexpected.front();
    ASSERT_EQ(answered->mSeen.size(), 1u) << "no box named " << address;
    app_test::sBoxSeen const& seen = answered->mSeen.front();
    ASSERT_EQ(seen.mTexts.size(), 2u);
    EXPECT_NE(seen.mTexts[0].find(address), std::string::npos) << seen.mTexts[0];
    EXPECT_EQ(seen.mTexts[1], text(926));
    EXPECT_EQ(seen.mButtons, (std::vector<std::string>{text(301)}));
}

// Work that a worker hands back to the main loop fails there: the user is told
// what failed before the program ends, the failure is in the system log, and the
// program ends with a failure's exit code.
TEST_F(FailureMessagesTest, AFailureInWorkHandedToTheMainLoopIsToldBeforeTheProgramEnds)
{
    constexpr char kFailure[] = "The merged bookmarks could not be counted.";
    cLogLines const log;
    std::shared_ptr<app_test::sBoxesAnswered> answered;
    int const code = runProgram(
        {"-winW", "900", "-winH", "650"},
        [&](GtkWidget*)
        {
            whenSettled(
                [&]
                {
                    answered = app_test::answerBoxes({{kFailure, text(301), "main-loop-failure"}});
                    zopCore::deliverThreadCompletion([kFailure] { throw zopCore::cExceptionBase(kFailure); });
                    // A program that goes on as if nothing failed is ended.
                    g_timeout_add_seconds(
                        40,
                        [](gpointer) -> gboolean
                        {
                            quitNow();
                            return G_SOURCE_REMOVE;
                        },
                        nullptr);
                });
        });
    ASSERT_TRUE(answered) << "the program did not come up";
    answered->mOver = true;
    EXPECT_NE(code, 0) << "the program ended as if all went well";
    EXPECT_TRUE(answered->mUnexpected.empty()) << answered->mUnexpected.front();
    ASSERT_EQ(answered->mSeen.size(), 1u) << "no box told the failure";
    app_test::sBoxSeen const& seen = answered->mSeen.front();
    ASSERT_EQ(seen.mTexts.size(), 2u);
    EXPECT_NE(seen.mTexts[0].find("must close"), std::string::npos) << seen.mTexts[0];
    EXPECT_NE(seen.mTexts[1].find(kFailure), std::string::npos) << seen.mTexts[1];
    EXPECT_EQ(seen.mButtons, (std::vector<std::string>{text(301)}));
    EXPECT_TRUE(log.contains(kFailure)) << "the failure reaches the system log";
}
