// Failures the running application tells in a box whose buttons answer it: a
// lesson page whose server's certificate is refused.
#include "cLoopbackServer.h"
#include "core/cNativeLocalization.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../support/RunningApplication.h"

#include "../support/BoxOnScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

std::string text(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}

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
