// A session run with the options that log the most, network transfers and the
// user's defaults: nothing in its logs shows a secret, neither a stored one
// (the registry's key pair, the ad hoc classroom's password) nor one that went
// out with a request (the signature).
#include "ShellTestApplication.h"
#include "app/base/QRXProperty.h"
#include "app/base/StoredSecret.h"
#include "app/sharing/cClassroomManager.h"
#include "cLoopbackServer.h"
#include "networking/cDownloadManager.h"
#include "platform/foundation/SystemLog.h"

#include "json11.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;
using SessionLogs = shelltest::cShellTest;

TEST_F(SessionLogs, AVerboseSessionLogsNoSecret)
{
    // Guards authorization and lines: the server answers on a thread of its own, and log lines may
    // come from other threads than the test's.
    std::mutex mutex;
    std::string authorization;
    qrxTest::cLoopbackServer registry;
    registry.getServer().Get(R"(/classrooms/(.+))",
                             [&](httplib::Request const& request, httplib::Response& response)
                             {
                                 std::lock_guard lock(mutex);
                                 authorization = request.get_header_value("Authorization");
                                 // Gives the response a secret of its own, so that a log of
                                 // response headers is caught as well.
                                 response.set_header("Set-Cookie", "session=COOKIESECRET");
                                 response.set_content(R"({"servers": []})", "application/json");
                             });
    registry.start();

    std::string const keyPair = R"({"id": "AKIDSESSION", "secret": "SESSIONSECRET"})";
    std::vector<std::string> stored = {
        Quoravex::protectStoredSecret(zopCore::cString(keyPair)).toStdString(),
        Quoravex::protectStoredSecret(zopCore::cString("ADHOCPASSWORD")).toStdString()};
    std::filesystem::create_directories(mFolder.path("XDG_CONFIG_HOME/Quoravex"));
    // Has to be there before the application is initialized with these preferences. The stream is
    // a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(mFolder.path("XDG_CONFIG_HOME/Quoravex/preferences-v6.json"))
        << json11::Json(json11::Json::object{{"classrooms", json11::Json::object{{"accessKey", stored[0]}}},
                                             {"adhocPassword", stored[1]},
                                             {"classroomRegistryAddress", registry.getBaseURL()},
                                             {"classroomRegistryIdentifier", "room"}})
               .dump();

    std::vector<std::string> lines;
    auto const previous = platform::foundation::setSystemLogWriter(
        [&](std::string const& line)
        {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    std::ostringstream network;
    std::streambuf* const clog = std::clog.rdbuf(network.rdbuf());
    auto app = application({"-verbose-network", "-output-defaults"});
    bool const initialized = app->initialize(zopCore::cString());
    auto const classrooms = QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cClassroomManager>>(
        QRXProperty::kClassroomManager);
    if (classrooms)
        classrooms->loadClassroomRegistry();
    // The stream buffer and the log writer are put back before the first ASSERT: a failed one
    // leaves the test at once, and both would go on using locals that are gone.
    std::clog.rdbuf(clog);
    platform::foundation::setSystemLogWriter(previous);
    // The setting is static, so it would outlast this test's application.
    zopNetworking::cDownloadManager::setVerbose(false);
    ASSERT_TRUE(initialized);
    ASSERT_TRUE(classrooms);

    std::string logs = network.str();
    for (std::string const& line : lines)
        logs += line + "\n";
    // The session did log what the options ask for: the request and the defaults.
    EXPECT_NE(logs.find("GET /classrooms/room"), std::string::npos) << logs;
    // An empty log would pass the search for secrets, so the log must first prove to have content.
    EXPECT_NE(logs.find("classroomRegistryIdentifier"), std::string::npos) << logs;
    std::lock_guard lock(mutex);
    ASSERT_NE(authorization.find("Signature="), std::string::npos) << "the request went out signed";
    // "Signature=" has 10 characters, so "Signature=ab12" gives "ab12", and the value runs to the
    // end of the header. The ASSERT above is needed: npos + 10 wraps round to 9, and substr would
    // cut out unrelated text.
    std::string const signature = authorization.substr(authorization.find("Signature=") + 10);
    // The protected forms from the preferences file must stay out of the logs just like the plain
    // texts. An empty signature would be found at position 0 and fail the test.
    for (std::string const& secret : {std::string("SESSIONSECRET"), std::string("ADHOCPASSWORD"),
                                      std::string("COOKIESECRET"), stored[0], stored[1], signature})
        EXPECT_EQ(logs.find(secret), std::string::npos) << "the logs show " << secret << ":\n" << logs;
}

} // namespace
