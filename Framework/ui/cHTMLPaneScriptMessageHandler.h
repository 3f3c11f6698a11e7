#pragma once

#include "core/cString.h"
#include "io/cURI.h"

#include <string>

namespace zopUI
{

class cHTMLPanePeer;

// The native end of the page script bridge. Pages post to "logError" (their
// script errors, written to the system log) and to the names of the pane's
// registered functions: {"promiseId": id, "args": JSON text or absent}. An
// allowed call runs the function and answers the page with one evaluated
// "zopAPI.resolvePromise(id, data, error);"; a refused call gets no answer.
class cHTMLPaneScriptMessageHandler
{
public:
    // The longest part of a page's error text that reaches the system log.
    static constexpr size_t kLogTextLimit = 1000;

    explicit cHTMLPaneScriptMessageHandler(cHTMLPanePeer& peer) : mPeer(peer) {}
    cHTMLPaneScriptMessageHandler(cHTMLPaneScriptMessageHandler const&) = delete;
    cHTMLPaneScriptMessageHandler& operator=(cHTMLPaneScriptMessageHandler const&) = delete;

    // `body` is the posted value as JSON text; `page` the address of the page
    // that posted it.
    void didReceiveScriptMessage(zopCore::cString const& name, std::string const& body,
                                 zopIO::cURI const& page);

    // The answer scripts; the texts are written as script string literals.
    static std::string successAnswer(std::string const& promiseId, std::string const& data);
    static std::string failureAnswer(std::string const& promiseId, std::string const& error);

private:
    void logError(std::string const& body);

    cHTMLPanePeer& mPeer;
};

} // namespace zopUI
