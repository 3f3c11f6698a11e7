/*
 * Turns web view callbacks into events on the pane and calls on the peer, and hands the listeners'
 * answers back as the callback's result. A navigation passes decidePolicy first, then loadStarted,
 * then loadFinished or loadFailed. The state shared between the calls is mCurrentURI: decidePolicy
 * sets it once a navigation is allowed, and it later names the page being left and supplies the
 * scheme that authenticate tests.
 */
#include "ui/cHTMLPaneNavigationDelegate.h"

#include "ui/HTMLPaneRules.h"
#include "ui/cHTMLAnchor.h"
#include "ui/cHTMLPane.h"
#include "ui/cHyperlinkEvent.h"
#include "utilities/cFutureAction.h"
#include "utilities/cSystemLog.h"

#include <cstdio>
#include <filesystem>

namespace zopUI
{

namespace
{
// The script whose result is the page's source.
constexpr char const* kPageSourceScript = "document.documentElement.outerHTML.toString()";

// The codes are negative, so First (-1206) is the lower bound and Last (-1200) the upper, both
// included. -1202 is a security failure by the range, -2000 by the separate test, and -1199 is
// none.
bool isSecurityFailure(int code)
{
    return (code >= cHTMLPaneNavigationDelegate::kErrorSecureConnectionFirst &&
            code <= cHTMLPaneNavigationDelegate::kErrorSecureConnectionLast) ||
           code == cHTMLPaneNavigationDelegate::kErrorNotFromNetwork;
}

bool asksForLogin(std::string const& method)
{
    return method == "default" || method == "basic" || method == "digest" || method == "ntlm";
}
} // namespace

bool cHTMLPaneNavigationDelegate::decidePolicy(sNavigationRequest const& request)
{
    zopIO::cURI const target(std::string_view(request.mURL), true);
    log("decidePolicyForNavigationAction: " + addressForLog(target));
    auto pane = mPeer.getHTMLPane();
    if (!pane)
        return false;
    // When a listener keeps the link, control falls through and the link passes the same checks as
    // an ordinary navigation in this web view.
    if (request.mNewWindow)
    {
        log("\tChecking open in new window: " + addressForLog(target));
        if (pane->fireOpenURIInNewWindowCheck(target))
        {
            log("\tOpening in new window: " + addressForLog(target));
            openOutside(target);
            return false;
        }
    }
    // Form submissions, reloads and history moves skip this block: they fire no Activated event,
    // but listeners can still refuse them through the Exiting event below.
    if (request.mType == NavigationType::kLinkActivated || request.mType == NavigationType::kOther)
    {
        auto const anchor = std::make_shared<cHTMLAnchor>(target);
        // Tested before Activated is fired, so listeners are not asked about mail links and the
        // current page is not left.
        if (target.getScheme().equalsIgnoreCase("mailto"))
        {
            log("\tOpening mailto link: " + addressForLog(target));
            openOutside(target);
            return false;
        }
        if (pane->fireAbortableHyperlinkEvent(cHyperlinkEvent(kHyperlinkActivated, target, anchor)) ==
            kHyperlinkAbort)
            return false;
    }
    // Empty until the first navigation is allowed: there is no page to leave then, so neither
    // Exiting nor Exited is fired.
    if (!mCurrentURI.isEmpty() && !leaveCurrentPage(target, *pane))
        return false;
    // Set only after the last possible refusal, so a cancelled navigation keeps the previous
    // address.
    mCurrentURI = target;
    return true;
}

// Asks with Exiting, which carries the old and the new address, and changes nothing when a
// listener aborts. Otherwise the loaded state drops before Exited is fired, so listeners of Exited
// already see the page as not loaded.
bool cHTMLPaneNavigationDelegate::leaveCurrentPage(zopIO::cURI const& target, cHTMLPane& pane)
{
    if (pane.fireAbortableHyperlinkEvent(cHyperlinkEvent(kHyperlinkExiting, mCurrentURI, target)) ==
        kHyperlinkAbort)
    {
        log("Canceled navigation: " + addressForLog(target));
        return false;
    }
    mPeer.setIsLoaded(false);
    pane.fireHyperlinkEvent(cHyperlinkEvent(kHyperlinkExited, mCurrentURI));
    return true;
}

void cHTMLPaneNavigationDelegate::createWebView(sNavigationRequest const& request)
{
    zopIO::cURI const target(std::string_view(request.mURL), true);
    log("createWebViewWithConfiguration: " + addressForLog(target));
    auto pane = mPeer.getHTMLPane();
    if (!pane)
        return;
    if (pane->fireOpenURIInNewWindowCheck(target))
        openOutside(target);
    else
        mPeer.loadInWebView(target);
}

void cHTMLPaneNavigationDelegate::loadStarted()
{
    log("didStartProvisionalNavigation: " + addressForLog(mPeer.webViewURI()));
    // Drops the old page's source along with the flag, so text() is empty until loadFinished
    // stores the new one.
    mPeer.setDocumentComplete(false, {});
}

void cHTMLPaneNavigationDelegate::loadFinished()
{
    log("didFinishNavigation: " + addressForLog(mPeer.webViewURI()));
    // The script's result may arrive after the pane or its peer is gone, so the callback holds a
    // weak pointer and looks the peer up again instead of capturing this.
    std::weak_ptr<cHTMLPane> const weakPane = mPeer.getHTMLPane();
    mPeer.callJavaScript(kPageSourceScript,
                         [weakPane](zopCore::cString const& source, zopCore::ExitStatus)
                         {
                             auto pane = weakPane.lock();
                             auto peer = pane ? pane->getHTMLPanePeer() : nullptr;
                             if (!peer)
                                 return;
                             // Source, history flags and loaded state are set before Entered is
                             // fired, so its listeners find them up to date. The peer takes its
                             // own page address from that event.
                             peer->setDocumentComplete(true, source);
                             peer->setCanGoBack(peer->webViewCanGoBack());
                             peer->setCanGoForward(peer->webViewCanGoForward());
                             peer->setIsLoaded(true);
                             pane->fireHyperlinkEvent(cHyperlinkEvent(kHyperlinkEntered, peer->webViewURI()));
                         });
}

void cHTMLPaneNavigationDelegate::loadFailed(int code, std::string const& failingURL,
                                             std::string const& description)
{
    log("didFailNavigation: " + logSafeText(description, 500));
    // A cancelled or policy-stopped load is no error to report, and without an address there is
    // nothing to ask the listeners about.
    if (code == kErrorCancelled || code == kErrorInterruptedByPolicyChange || failingURL.empty())
        return;
    auto pane = mPeer.getHTMLPane();
    if (!pane)
        return;
    HyperlinkErrorType const type =
        isSecurityFailure(code) ? kHyperlinkErrorSecurity : kHyperlinkErrorGeneral;
    zopIO::cURI const replacement =
        pane->fireHyperlinkError(zopIO::cURI(std::string_view(failingURL), true), type);
    // Listeners hear of security failures too, but their replacement is loaded only for general
    // ones: with -1202 it is ignored, with -1001 it is loaded.
    if (!replacement.isEmpty() && type == kHyperlinkErrorGeneral)
        mPeer.loadInWebView(replacement);
}

cHTMLPaneNavigationDelegate::sAuthentication
cHTMLPaneNavigationDelegate::authenticate(zopCore::cString const& host, std::string const& method)
{
    log("didReceiveAuthenticationChallenge: " + host.toStdString());
    if (!asksForLogin(method))
    {
        log(method == "server-trust" ? "didReceiveAuthenticationChallenge ServerTrust, default handling"
                                     : "didReceiveAuthenticationChallenge Unknown Type, default handling");
        return {};
    }
    // A password goes only over a secure connection.
    if (!mCurrentURI.getScheme().equalsIgnoreCase("https"))
    {
        log("didReceiveAuthenticationChallenge refused: the connection is not secure");
        mPeer.showAlert(
            host, "This page asks for a login over a connection that is not secure; no login was sent.");
        return {AuthenticationAnswer::kCancel, {}};
    }
    log("didReceiveAuthenticationChallenge asking for username and password");
    if (auto login = mPeer.askForLogin(host))
        return {AuthenticationAnswer::kUseCredential, *login};
    return {AuthenticationAnswer::kCancel, {}};
}

void cHTMLPaneNavigationDelegate::alert(zopCore::cString const& message)
{
    mPeer.showAlert(pageHost(), message);
}

bool cHTMLPaneNavigationDelegate::confirm(zopCore::cString const& message)
{
    return mPeer.askToConfirm(pageHost(), message);
}

std::optional<zopCore::cString> cHTMLPaneNavigationDelegate::prompt(zopCore::cString const& prompt,
                                                                    zopCore::cString const& defaultText)
{
    return mPeer.askForText(prompt, defaultText);
}

void cHTMLPaneNavigationDelegate::closeRequested()
{
    log("webViewDidClose");
    // The window closes from a later call, not inside the page's own callback. The pane may be
    // gone by then, hence the weak pointer.
    std::weak_ptr<cHTMLPane> const weakPane = mPeer.getHTMLPane();
    zopUtilities::cFutureAction::schedule(kCloseDelayMilliseconds,
                                          [weakPane]
                                          {
                                              auto pane = weakPane.lock();
                                              if (auto peer = pane ? pane->getHTMLPanePeer() : nullptr)
                                                  peer->closeWebViewWindow();
                                          });
}

void cHTMLPaneNavigationDelegate::titleChanged(zopCore::cString const& title)
{
    if (auto pane = mPeer.getHTMLPane())
        pane->titleChanged.fire(title);
}

void cHTMLPaneNavigationDelegate::openOutside(zopIO::cURI const& uri)
{
    zopCore::cString const scheme = uri.getScheme();
    // An address with any other scheme is only logged; decidePolicy refuses the navigation after
    // this call either way.
    if (scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https") ||
        scheme.equalsIgnoreCase("mailto"))
        mPeer.openOutside(uri);
    else
        log("\tNot opened outside (scheme '" + scheme.toStdString() + "'): " + addressForLog(uri));
}

zopCore::cString cHTMLPaneNavigationDelegate::pageHost() const
{
    return mPeer.webViewURI().getHost();
}

// The default arguments are evaluated where log is called, so a helper wrapped around it would
// report its own position unless it passed file and line on.
void cHTMLPaneNavigationDelegate::log(std::string const& message, char const* file, int line) const
{
    auto pane = mPeer.getHTMLPane();
    if (!pane || !pane->logNavigation())
        return;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "<%p ", static_cast<void const*>(this));
    std::string const name = std::filesystem::path(file).filename().string();
    zopUtilities::cSystemLog().log(
        zopCore::cString(std::string(prefix) + name + ":(" + std::to_string(line) + ")> " + message));
}

} // namespace zopUI
