#pragma once

#include "core/cString.h"
#include "io/cURI.h"
#include "ui/cHTMLPanePeer.h"

#include <optional>
#include <string>

namespace zopUI
{

// The kinds of navigation a web view proposes.
enum class NavigationType
{
    kLinkActivated,
    kFormSubmitted,
    kBackForward,
    kReload,
    kFormResubmitted,
    kOther,
};

struct sNavigationRequest
{
    NavigationType mType = NavigationType::kOther;
    std::string mURL;
    // The link or script asked for a new window.
    bool mNewWindow = false;
};

// Decides, link by link, what stays in an HTML pane's web view and what goes to
// the desktop, turns the page's life cycle into the pane's hyperlink events,
// page state and title, and answers what the page asks of its host (log-ins,
// alerts, confirmations, prompts, closing). The web view's callbacks call it;
// every answer it gives is the one answer to that callback. Without a pane
// navigations are cancelled and questions answered no.
//
// Only http, https and mailto addresses are handed to the desktop. While the
// pane's navigation log is on, each step writes one line to the system log,
// addresses without their queries.
class cHTMLPaneNavigationDelegate
{
public:
    // Load failure codes.
    static constexpr int kErrorCancelled = -999;
    static constexpr int kErrorInterruptedByPolicyChange = 102;
    static constexpr int kErrorSecureConnectionFirst = -1206;
    static constexpr int kErrorUntrustedCertificate = -1202;
    static constexpr int kErrorSecureConnectionLast = -1200;
    static constexpr int kErrorNotFromNetwork = -2000;

    enum class AuthenticationAnswer
    {
        // Let the engine handle it.
        kDefault,
        kUseCredential,
        kCancel,
    };
    struct sAuthentication
    {
        AuthenticationAnswer mAnswer = AuthenticationAnswer::kDefault;
        cHTMLPanePeer::sLogin mLogin;
    };

    explicit cHTMLPaneNavigationDelegate(cHTMLPanePeer& peer) : mPeer(peer) {}
    cHTMLPaneNavigationDelegate(cHTMLPaneNavigationDelegate const&) = delete;
    cHTMLPaneNavigationDelegate& operator=(cHTMLPaneNavigationDelegate const&) = delete;

    // Answers whether the web view may go ahead.
    bool decidePolicy(sNavigationRequest const& request);
    // The page asked for a new web view; none is ever made.
    void createWebView(sNavigationRequest const& request);
    void loadStarted();
    void loadFinished();
    void loadFailed(int code, std::string const& failingURL, std::string const& description);
    // `method`: "basic", "digest", "ntlm", "default", "server-trust" or another.
    sAuthentication authenticate(zopCore::cString const& host, std::string const& method);
    void alert(zopCore::cString const& message);
    bool confirm(zopCore::cString const& message);
    // The text entered, or nothing when the prompt was cancelled.
    std::optional<zopCore::cString> prompt(zopCore::cString const& prompt,
                                           zopCore::cString const& defaultText);
    // The page closed its window: the window closes 200 ms later.
    void closeRequested();
    void titleChanged(zopCore::cString const& title);

    // The address of the last allowed navigation.
    zopIO::cURI currentURI() const { return mCurrentURI; }

private:
    static constexpr unsigned kCloseDelayMilliseconds = 200;

    bool leaveCurrentPage(zopIO::cURI const& target, cHTMLPane& pane);
    void openOutside(zopIO::cURI const& uri);
    zopCore::cString pageHost() const;
    // The caller's file and line prefix the line (as the builtins give them, which
    // every compiler used here supports, unlike std::source_location).
    void log(std::string const& message, char const* file = __builtin_FILE(),
             int line = __builtin_LINE()) const;

    cHTMLPanePeer& mPeer;
    zopIO::cURI mCurrentURI;
};

} // namespace zopUI
