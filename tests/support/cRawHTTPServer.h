#pragma once

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace qrxTest
{

// Answers connections on 127.0.0.1 with bytes given word for word, one answer
// per connection in order, for tests that need to see a request exactly as sent
// or to control the answer's exact form (header order, empty values, a body cut
// short). Gives up after five seconds without a client.
class cRawHTTPServer
{
public:
    explicit cRawHTTPServer(std::string answer) : cRawHTTPServer(std::vector<std::string>{std::move(answer)})
    {
    }
    explicit cRawHTTPServer(std::vector<std::string> answers);
    ~cRawHTTPServer();
    cRawHTTPServer(cRawHTTPServer const&) = delete;
    cRawHTTPServer& operator=(cRawHTTPServer const&) = delete;

    std::string url(std::string const& path) const;
    // The head (up to the blank line) of the request of that connection, once its
    // answer has been sent; empty when no client came.
    std::string getRequest(size_t index = 0);

private:
    void serve(std::vector<std::string> answers);

    int mListener = -1;
    int mPort = 0;
    std::vector<std::promise<std::string>> mRequests;
    std::vector<std::shared_future<std::string>> mRequestFutures;
    std::thread mThread;
};

} // namespace qrxTest
