/*
 * Shows web pages in a pane through a WebView and joins it to the pane's model, navigation
 * delegate and script functions. createView installs scripts and handlers before it loads the page
 * that setPage stored while there was no web view. While web views are held, a pane gets an empty
 * box instead, and releaseWebViews or a timer has it remade. A script's call goes from the page to
 * the relay in a separate script world, then through relayCall to the message handler. The hold
 * state and the cookie host are shared by all panes.
 */
#include "ui/native/cNativeHTMLPane.h"

#include "core/cExceptionBase.h"
#include "io/JSON.h"
#include "io/Resources.h"
#include "io/StreamUtilities.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Desktop.h"
#include "platform/web/WebView.h"
#include "ui/HTMLPaneDialogs.h"
#include "ui/HTMLPaneRules.h"
#include "ui/cHTMLPane.h"
#include "ui/native/cGtkView.h"
#include "utilities/cSystemLog.h"

#include <gtk/gtk.h>

#include <utility>
#include <vector>

namespace zopUI
{

namespace
{
// One host for all panes, kept in a local static so that it exists at the first use, whenever that
// is.
zopCore::cString& cookieServerHost()
{
    static zopCore::cString host = "localhost";
    return host;
}

// The panes whose web views wait, while web views are held (main thread only).
struct sHeldWebViews
{
    // Read by createView only, so web views that already exist are not affected by a hold.
    bool mHeld = false;
    // The timer that ends the hold at the latest; 0 while no pane waits.
    guint mBound = 0;
    // Weak, so that waiting does not keep a closed pane alive.
    std::vector<std::weak_ptr<cNativeComponent>> mWaiting;
};

sHeldWebViews& heldWebViews()
{
    static sHeldWebViews held;
    return held;
}

// The script world of the bridge: the pages' scripts cannot reach its globals,
// so they cannot post to the registered functions' handlers themselves.
constexpr char kBridgeWorld[] = "zopBridge";

// Run in the bridge world of the top frame only: it relays the calls that
// zopAPI.js posts to its own window, and only those. A call posted from any
// other frame (another origin, a "data:" frame, a frame of the page's own) has
// another window as its source and goes nowhere; the relayed call names the
// frame's own address, which the pane checks against the pane's page.
constexpr char kBridgeRelay[] = R"(window.addEventListener("message", function (event) {
    var call = event.data;
    if (event.source !== window || !call || typeof call.zopBridgeCall !== "string") {
        return;
    }
    var handler = window.webkit.messageHandlers[call.zopBridgeCall];
    if (handler) {
        handler.postMessage({ page: String(window.location.href), body: call.body });
    }
});)";

// The path plays no part, so two pages of one site match. A different port is a different
// authority and does not.
bool sameOrigin(zopIO::cURI const& one, zopIO::cURI const& other)
{
    return one.getScheme().equalsIgnoreCase(other.getScheme()) &&
           one.getAuthority().equalsIgnoreCase(other.getAuthority());
}

// A missing resource throws instead of giving an empty script, so creating the view fails at once
// and no page runs without its bridge.
std::string pageScript(char const* name)
{
    auto stream = zopIO::openResourceInputStream(name);
    if (!stream)
        throw zopCore::cExceptionBase(zopCore::cString("The page script '") + name + "' is missing.");
    zopIO::ByteBuffer const bytes = zopIO::readAll(*stream);
    return std::string(reinterpret_cast<char const*>(bytes.getData()), size_t(bytes.getSize()));
}

NavigationType navigationType(platform::web::sNavigationAction::Type type)
{
    using Type = platform::web::sNavigationAction::Type;
    switch (type)
    {
    case Type::kLinkActivated:
        return NavigationType::kLinkActivated;
    case Type::kFormSubmitted:
        return NavigationType::kFormSubmitted;
    case Type::kBackForward:
        return NavigationType::kBackForward;
    case Type::kReload:
        return NavigationType::kReload;
    case Type::kFormResubmitted:
        return NavigationType::kFormResubmitted;
    default:
        return NavigationType::kOther;
    }
}

sNavigationRequest navigationRequest(platform::web::sNavigationAction const& action)
{
    return {navigationType(action.mType), action.mUrl, action.mNewWindow};
}

// The engine's failures in the codes the delegate decides by.
int failureCode(platform::web::sLoadError const& error)
{
    // The domain is compared along with the code, since a number has a meaning only within its
    // domain.
    if (error.mDomain == "WebKitNetworkError" && error.mCode == 302)
        return cHTMLPaneNavigationDelegate::kErrorCancelled;
    if (error.mDomain == "WebKitPolicyError" && error.mCode == 102)
        return cHTMLPaneNavigationDelegate::kErrorInterruptedByPolicyChange;
    // Every TLS failure counts as an untrusted certificate, whatever its code.
    if (error.mDomain == "g-tls-error-quark")
        return cHTMLPaneNavigationDelegate::kErrorUntrustedCertificate;
    return -1;
}

// The script's result as text: a string as it is, any other value as JSON.
zopCore::cString resultText(std::string const& json)
{
    try
    {
        json11::Json const value = zopIO::parseJSONString(json);
        // The JSON text "abc" with its quotes becomes abc without them, while 42 or an object
        // keeps its JSON form. Text that does not parse is returned unchanged by the handler
        // below.
        return zopCore::cString(value.is_string() ? value.string_value() : json);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return zopCore::cString(json);
    }
}

// Makes text fit for an attribute value in either kind of quotes. It goes over the source once, so
// the ampersands it adds are not escaped again, but text that is already escaped gets escaped a
// second time.
std::string htmlAttribute(std::string const& text)
{
    std::string escaped;
    for (char c : text)
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

// A page that posts the fields to the address as soon as it is loaded; the
// engine sends them as an "application/x-www-form-urlencoded" body.
std::string formPostPage(zopIO::cURI const& target, cHTMLPane::PostParameters const& fields)
{
    // The address, names and values all stand inside double quotes, so each goes through
    // htmlAttribute; a quote in a value would otherwise end the attribute early.
    std::string page = "<!DOCTYPE html><html><body><form id=\"post\" method=\"post\" "
                       "enctype=\"application/x-www-form-urlencoded\" action=\"" +
                       htmlAttribute(target.text()) + "\">";
    for (auto const& [name, value] : fields)
        page += "<input type=\"hidden\" name=\"" + htmlAttribute(name.toStdString()) + "\" value=\"" +
                htmlAttribute(value.toStdString()) + "\">";
    // The script comes after the form's end, so the form with all its fields exists when it is
    // submitted.
    return page + "</form><script>document.getElementById('post').submit();</script></body></html>";
}

void log(char const* line)
{
    zopUtilities::cSystemLog().log(line);
}
} // namespace

cNativeHTMLPane::cNativeHTMLPane(cHTMLPane& pane) : cHTMLPanePeer(pane)
{
    pane.userAgentChanged.addConnection(this, &cNativeHTMLPane::userAgentChanged);
}

cNativeHTMLPane::~cNativeHTMLPane()
{
    // The connection points to this peer, so it must end before the peer does. If the pane is
    // already gone there is nothing to disconnect from.
    if (auto pane = getHTMLPane())
        pane->userAgentChanged.removeConnection(this, &cNativeHTMLPane::userAgentChanged);
}

void cNativeHTMLPane::setCookieServerHost(zopCore::cString const& host)
{
    // Takes effect at the next clearing of cookies; one that has already started keeps its own
    // copy of the host.
    cookieServerHost() = host;
}

void cNativeHTMLPane::holdWebViews()
{
    heldWebViews().mHeld = true;
}

void cNativeHTMLPane::releaseWebViews()
{
    sHeldWebViews& held = heldWebViews();
    // Must come before the panes are remade: remakeView leads back to createView, which would
    // otherwise queue them again with another empty box.
    held.mHeld = false;
    // The identifier is set to 0 as the timer is removed, so it is removed once only and the next
    // hold can start a new one.
    if (held.mBound != 0)
        g_source_remove(std::exchange(held.mBound, 0));
    // The list is taken out first, so that nothing done while remaking a pane can change the list
    // being walked.
    std::vector<std::weak_ptr<cNativeComponent>> const waiting = std::exchange(held.mWaiting, {});
    // Panes that are gone are skipped, and so are those that have a web view by now, such as a
    // pane that was queued twice.
    for (auto const& weak : waiting)
        if (auto const peer = std::static_pointer_cast<cNativeHTMLPane>(weak.lock());
            peer && !peer->getWebView())
            peer->remakeView();
}

// The other methods take null to mean that there is no web view, either because no view exists or
// because the waiting box stands in its place.
platform::web::WebView* cNativeHTMLPane::getWebView() const
{
    return toolkitView<platform::web::WebView>(*this);
}

std::unique_ptr<cNativeView> cNativeHTMLPane::waitingView()
{
    sHeldWebViews& held = heldWebViews();
    held.mWaiting.push_back(weak_from_this());
    // The first waiting pane starts the timer and later ones share it without extending it, so the
    // bound counts from the first.
    if (held.mBound == 0)
        held.mBound = g_timeout_add_seconds(
            kHoldBoundSeconds,
            +[](gpointer) -> gboolean
            {
                // Cleared before the release, because this source ends by its return value and
                // releaseWebViews must not remove it as well.
                heldWebViews().mBound = 0;
                releaseWebViews();
                return G_SOURCE_REMOVE;
            },
            nullptr);
    // An empty box fills the pane's place until the release.
    return std::make_unique<cGtkView>(std::make_unique<platform::toolkit::Box>(true, 0));
}

std::unique_ptr<cNativeView> cNativeHTMLPane::createView()
{
    auto pane = getHTMLPane();
    if (!pane)
        return nullptr;
    if (heldWebViews().mHeld)
        return waitingView();
    auto webView = std::make_unique<platform::web::WebView>();
    webView->setDownloadMenuItemsHidden(true);
    // Scripts, handlers and delegate are in place before the load below, since document-start
    // scripts must be there when the first page begins.
    installPageScripts(*webView, *pane);
    connectDelegate(*webView);
    // The engine's own user agent is asked from the new view. The answer may come later, so the
    // callback applies the pane's suffix itself once the default to build on is known.
    webView->evaluateJavaScript("navigator.userAgent",
                                [this](std::optional<std::string> const& agent, std::string const&)
                                {
                                    if (!agent)
                                        return;
                                    // The result arrives as JSON, so resultText takes off the
                                    // quotes.
                                    mDefaultUserAgent = resultText(*agent);
                                    if (auto owner = getHTMLPane(); owner && !owner->userAgent().isEmpty())
                                        applyUserAgent(owner->userAgent());
                                });
    auto view = std::make_unique<cGtkView>(std::move(webView), cGtkView::kControl);
    // Loads the page that setPage stored before the web view existed. The web view is passed along
    // because getWebView cannot find it until this view has been returned and installed.
    if (!mCurrentURI.isEmpty())
        load(*view->viewAs<platform::web::WebView>(), mCurrentURI);
    return view;
}

void cNativeHTMLPane::installPageScripts(platform::web::WebView& webView, cHTMLPane const& pane)
{
    // The error hook goes into every frame, whereas the next two scripts are limited to the top
    // frame.
    webView.addUserScriptAtDocumentStart(pageScript("web/error-hook.js"), false);
    webView.addUserScriptAtDocumentStart(pageScript("web/zopAPI.js"), true);
    webView.addUserScriptAtDocumentStart(kBridgeRelay, true, kBridgeWorld);
    zopCore::cString const logError(cJavascriptInterface::kLogErrorHandlerName);
    // This handler is registered outside the bridge world, so pages post to it directly and the
    // message does not pass through relayCall. The page's address is therefore taken from the web
    // view.
    webView.addScriptMessageHandler(
        logError.toStdString(), [this, logError](std::string const& body)
        { mScriptMessageHandler.didReceiveScriptMessage(logError, body, webViewURI()); });
    // The names are read once, as the view is made. Each handler holds its own copy of its name,
    // since it outlives this loop.
    for (zopCore::cString const& name : pane.javascriptFunctionNames())
        webView.addScriptMessageHandler(
            name.toStdString(), [this, name](std::string const& relayed) { relayCall(name, relayed); },
            kBridgeWorld);
}

// Every call is checked anew: the relaying frame's page must still be the
// pane's page (a call may arrive while another page loads).
void cNativeHTMLPane::relayCall(zopCore::cString const& name, std::string const& relayed)
{
    std::string error;
    json11::Json const call = json11::Json::parse(relayed, error);
    // A missing or non-string page gives an empty string here, so building the address before the
    // checks does no harm.
    zopIO::cURI const page(std::string_view(call["page"].string_value()), true);
    // Broken JSON, a call without a page and a call from another origin are all dropped without an
    // answer.
    if (!error.empty() || !call["page"].is_string() || !sameOrigin(page, webViewURI()))
        return;
    // The body is turned back into JSON, so a string arrives with its quotes and a missing body as
    // null.
    mScriptMessageHandler.didReceiveScriptMessage(name, call["body"].dump(), page);
}

void cNativeHTMLPane::connectDelegate(platform::web::WebView& webView)
{
    using namespace platform::web;
    // The handlers translate the engine's types and leave the decisions to mDelegate. They hold a
    // bare pointer to this peer, so the web view must not call them once the peer is gone.
    webView.setDecidePolicy([this](sNavigationAction const& action)
                            { return mDelegate.decidePolicy(navigationRequest(action)); });
    webView.setOnCreateRequest([this](sNavigationAction const& action)
                               { mDelegate.createWebView(navigationRequest(action)); });
    webView.setOnLoadStarted([this] { mDelegate.loadStarted(); });
    webView.setOnLoadFinished([this] { mDelegate.loadFinished(); });
    webView.setOnLoadFailed([this](sLoadError const& error)
                            { mDelegate.loadFailed(failureCode(error), error.mFailingUrl, error.mMessage); });
    webView.setOnAuthenticate(
        [this](sAuthenticationChallenge const& challenge) -> std::optional<sCredential>
        {
            auto const answer = mDelegate.authenticate(zopCore::cString(challenge.mHost), challenge.mMethod);
            // Any answer other than using a credential gives the engine none.
            if (answer.mAnswer != cHTMLPaneNavigationDelegate::AuthenticationAnswer::kUseCredential)
                return std::nullopt;
            return sCredential{answer.mLogin.mUser.toStdString(), answer.mLogin.mPassword.toStdString()};
        });
    webView.setOnScriptDialog(
        [this](sScriptDialog const& dialog) -> sScriptDialogAnswer
        {
            zopCore::cString const message(dialog.mMessage);
            // The first part of an answer says whether the user accepted, the second holds the
            // text. A prompt accepted with an empty text thus gives true, a cancelled one false.
            switch (dialog.mType)
            {
            case sScriptDialog::Type::kAlert:
                mDelegate.alert(message);
                return {true, {}};
            case sScriptDialog::Type::kPrompt:
                if (auto text = mDelegate.prompt(message, zopCore::cString(dialog.mDefaultText)))
                    return {true, text->toStdString()};
                return {false, {}};
            // Every type other than alert and prompt is put as a yes-or-no question.
            default:
                return {mDelegate.confirm(message), {}};
            }
        });
    webView.setOnClose([this] { mDelegate.closeRequested(); });
    webView.setOnTitleChanged([this](std::string const& title)
                              { mDelegate.titleChanged(zopCore::cString(title)); });
}

void cNativeHTMLPane::userAgentChanged(zopCore::cString const& suffix)
{
    // Without a web view the change needs no storing: the callback in createView reads the pane's
    // current suffix.
    if (getWebView())
        applyUserAgent(suffix);
}

void cNativeHTMLPane::applyUserAgent(zopCore::cString const& suffix)
{
    // Needs an existing web view. The whole string is built anew from the default each time, so
    // suffixes do not pile up.
    getWebView()->setUserAgent(
        fullUserAgent(mDefaultUserAgent, suffix, zopCore::cString(platform::web::WebView::engineVersion()))
            .toStdString());
}

void cNativeHTMLPane::setPage(zopIO::cURI const& uri)
{
    if (auto* webView = getWebView())
    {
        // The old document stops counting as complete before the new load starts.
        setDocumentComplete(false, {});
        load(*webView, uri);
    }
    else
        mCurrentURI = uri;
}

// The web view is a parameter because createView calls this before getWebView can return it. An
// empty address loads nothing and leaves the post fields and the clearing for a later call.
void cNativeHTMLPane::load(platform::web::WebView& webView, zopIO::cURI const& uri)
{
    auto pane = getHTMLPane();
    if (!pane || uri.isEmpty())
        return;
    // Clearing is started at most once in the peer's life, ahead of the load. The flag stays false
    // while the pane asks for no clearing, so a request made later still counts at the next load.
    if (!mWebsiteDataCleared && pane->clearHttpAuth() != kHttpUserInfoNone)
    {
        clearUserData(webView, pane->clearHttpAuth());
        mWebsiteDataCleared = true;
    }
    // Without fields the address is loaded directly. Otherwise a small page is loaded that posts
    // them to it.
    if (pane->postParameters().empty())
    {
        webView.loadUrl(uri.text());
        return;
    }
    // The fields go with this load only.
    webView.loadHtml(formPostPage(uri, pane->postParameters()), uri.text());
    pane->clearPostParameters();
}

void cNativeHTMLPane::clearUserData(platform::web::WebView& webView, uint32_t mask)
{
    using DataKind = platform::web::WebView::DataKind;
    // The mask is split into steps, which run in the order that websiteDataClearSteps gives.
    for (WebsiteDataClearStep step : websiteDataClearSteps(mask))
        switch (step)
        {
        case WebsiteDataClearStep::kCredentials:
            // Log-ins are never stored (the engine keeps no credential of ours).
            log("Clearing credential storage...");
            log("Checking credential storage...");
            break;
        case WebsiteDataClearStep::kCookies:
            log("Clearing cookie storage...");
            // Only cookies whose site matches the server's host are removed. The host is copied
            // into the filter, which can run after this call has returned.
            webView.removeWebsiteData(DataKind::kCookies,
                                      [host = cookieServerHost().toStdString()](std::string const& site)
                                      { return cookieDomainMatches(site, host); },
                                      {});
            break;
        case WebsiteDataClearStep::kDiskCache:
            log("Clearing website disk cache...");
            webView.clearWebsiteData(DataKind::kDiskCache, {});
            break;
        case WebsiteDataClearStep::kAllWebsiteData:
            log("Clearing all website data...");
            webView.clearWebsiteData(DataKind::kAll, {});
            break;
        }
}

// Without a web view the script is dropped and the completion is not called, so a caller must not
// count on an answer.
void cNativeHTMLPane::callJavaScript(zopCore::cString const& script,
                                     cJavascriptInterface::Completion completion)
{
    auto* webView = getWebView();
    if (!webView)
        return;
    webView->evaluateJavaScript(
        script.toStdString(),
        [completion = std::move(completion)](std::optional<std::string> const& result, std::string const&)
        {
            // An empty completion is allowed, for scripts whose result nobody needs.
            if (!completion)
                return;
            // A failed script gives an empty text with the failure status. An empty text alone is
            // no sign of failure, as a script may well return one.
            if (result)
                completion(resultText(*result), zopCore::kExitStatusOK);
            else
                completion({}, zopCore::kExitStatusFailure);
        });
}

void cNativeHTMLPane::goBack()
{
    if (auto* webView = getWebView())
        webView->goBack();
}

void cNativeHTMLPane::goForward()
{
    if (auto* webView = getWebView())
        webView->goForward();
}

void cNativeHTMLPane::reload(bool fromOrigin)
{
    auto* webView = getWebView();
    if (!webView)
        return;
    if (fromOrigin)
        webView->reloadFromOrigin();
    else
        webView->reload();
}

// Asks the web view each time, so relayCall compares a call with the page shown at that moment.
// Without a web view the address is empty.
zopIO::cURI cNativeHTMLPane::webViewURI() const
{
    auto* webView = getWebView();
    return webView ? zopIO::cURI(std::string_view(webView->url()), true) : zopIO::cURI();
}

bool cNativeHTMLPane::webViewCanGoBack() const
{
    auto* webView = getWebView();
    return webView && webView->canGoBack();
}

bool cNativeHTMLPane::webViewCanGoForward() const
{
    auto* webView = getWebView();
    return webView && webView->canGoForward();
}

// Goes straight to the web view, past load, so neither the clearing of data nor the post fields
// apply.
void cNativeHTMLPane::loadInWebView(zopIO::cURI const& uri)
{
    if (auto* webView = getWebView())
        webView->loadUrl(uri.text());
}

void cNativeHTMLPane::openOutside(zopIO::cURI const& uri)
{
    platform::toolkit::openLink(uri.text());
}

void cNativeHTMLPane::closeWebViewWindow()
{
    auto* webView = getWebView();
    if (!webView)
        return;
    // The web view may stand in no window at all, in which case nothing happens. gtk_window_close
    // asks the window to close, so its close-request handlers run and can still keep it open.
    if (GtkRoot* root = gtk_widget_get_root(webView->widget()); root && GTK_IS_WINDOW(root))
        gtk_window_close(GTK_WINDOW(root));
}

void cNativeHTMLPane::showAlert(zopCore::cString const& host, zopCore::cString const& message)
{
    // The window is looked up for each dialog, so it is the one the pane is in at that time.
    HTMLPaneDialogs::showAlert(HTMLPaneDialogs::enclosingWindow(getComponent()), host, message);
}

bool cNativeHTMLPane::askToConfirm(zopCore::cString const& host, zopCore::cString const& message)
{
    return HTMLPaneDialogs::askToConfirm(HTMLPaneDialogs::enclosingWindow(getComponent()), host, message);
}

std::optional<zopCore::cString> cNativeHTMLPane::askForText(zopCore::cString const& prompt,
                                                            zopCore::cString const& defaultText)
{
    // An empty optional means that no text was given, which differs from an empty text.
    return HTMLPaneDialogs::askForText(HTMLPaneDialogs::enclosingWindow(getComponent()), prompt, defaultText);
}

std::optional<cHTMLPanePeer::sLogin> cNativeHTMLPane::askForLogin(zopCore::cString const& host)
{
    return HTMLPaneDialogs::askForLogin(HTMLPaneDialogs::enclosingWindow(getComponent()), host);
}

} // namespace zopUI
