#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qrxTest
{

// An HTTP server inside the test process, on 127.0.0.1 and a port the system
// picks. Routes are added through getServer() before start(); the server stops
// when the object goes, after waking every handler parked in waitUntilStopped().
// The TLS kind serves a self-signed certificate made for "localhost" and
// "127.0.0.1" when the server is created; its PEM file is getCertificateFile().
class cLoopbackServer
{
public:
    enum class Security
    {
        kPlain,
        kTLS
    };

    explicit cLoopbackServer(Security security = Security::kPlain);
    ~cLoopbackServer();
    cLoopbackServer(cLoopbackServer const&) = delete;
    cLoopbackServer& operator=(cLoopbackServer const&) = delete;

    httplib::Server& getServer() { return *mServer; }
    void start();
    void stop();

    int getPort() const { return mPort; }
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string getBaseURL() const;
    // getBaseURL() followed by the path.
    std::string url(std::string const& path) const { return getBaseURL() + path; }
    std::string const& getCertificateFile() const { return mCertificateFile; }

    // For handlers that must hang: returns when the server stops or the time is up.
    void waitUntilStopped(std::chrono::milliseconds limit);
    // A GET route whose answer sends one byte and then hangs until the server
    // stops (five seconds at most); afterFirstByte, when given, runs once the
    // byte is on its way.
    void addHangingRoute(std::string const& path, std::function<void()> afterFirstByte = {});

private:
    Security mSecurity;
    std::filesystem::path mFolder;
    std::string mCertificateFile;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;

    std::mutex mMutex;
    std::condition_variable mStopped;
    bool mStopping = false;
};

} // namespace qrxTest
