/*
 * The constructor opens a loopback listener and starts one thread, which takes connections in
 * turn, reads each request's head, sends the prepared answer and then fulfils that connection's
 * promise. getRequest() blocks on the matching future. The destructor joins the thread before it
 * closes the listener, so the thread never polls a closed descriptor.
 */
#include "cRawHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qrxTest
{

namespace
{

constexpr int kWaitMilliseconds = 5000;

// A timeout (0) and an error (-1) both count as not readable, so no wait lasts for ever.
bool waitReadable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, kWaitMilliseconds) == 1;
}

std::string readHead(int fd)
{
    std::string head;
    char buffer[4096];
    // The blank line may arrive split over two reads, so the whole text so far is searched.
    while (head.find("\r\n\r\n") == std::string::npos && waitReadable(fd))
    {
        ssize_t const got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0)
        {
            break;
        }
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

} // namespace

cRawHTTPServer::cRawHTTPServer(std::vector<std::string> answers) : mRequests(answers.size())
{
    for (auto& request : mRequests)
    {
        // A promise hands out its future only once; sharing it lets getRequest() be called
        // repeatedly for one index.
        mRequestFutures.push_back(request.get_future().share());
    }
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address asks for port 0, so the system picks one and getsockname() reads it back.
    if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(mListener, 8) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        throw std::runtime_error("raw server: no port");
    }
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this, answers = std::move(answers)]() mutable { serve(std::move(answers)); });
}

cRawHTTPServer::~cRawHTTPServer()
{
    mThread.join();
    ::close(mListener);
}

std::string cRawHTTPServer::url(std::string const& path) const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::string cRawHTTPServer::getRequest(size_t index)
{
    return mRequestFutures.at(index).get();
}

void cRawHTTPServer::serve(std::vector<std::string> answers)
{
    for (size_t i = 0; i < answers.size(); ++i)
    {
        std::string head;
        int const client =
            waitReadable(mListener) ? ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
        if (client >= 0)
        {
            head = readHead(client);
            ::send(client, answers[i].data(), answers[i].size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }
        // Set even when no client came, or getRequest() would block for ever.
        mRequests[i].set_value(head);
    }
}

} // namespace qrxTest
