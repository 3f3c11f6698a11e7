#pragma once

#include <future>
#include <string>
#include <thread>

namespace qrxTest
{

// Answers one connection on 127.0.0.1 with bytes given word for word, for tests
// that need to see the request exactly as sent or to control the answer's exact
// form (header order, empty values). Gives up after five seconds without a client.
class cRawHTTPServer
{
public:
    explicit cRawHTTPServer(std::string answer);
    ~cRawHTTPServer();
    cRawHTTPServer(cRawHTTPServer const&) = delete;
    cRawHTTPServer& operator=(cRawHTTPServer const&) = delete;

    std::string url(std::string const& path) const;
    // The request head (up to the blank line), once the answer has been sent;
    // empty when no client came.
    std::string getRequest();

private:
    void serve(std::string answer);

    int mListener = -1;
    int mPort = 0;
    std::promise<std::string> mRequest;
    std::future<std::string> mRequestFuture;
    std::thread mThread;
};

} // namespace qrxTest
