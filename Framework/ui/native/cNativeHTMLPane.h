#pragma once

#include "ui/cHTMLPaneNavigationDelegate.h"
#include "ui/cHTMLPanePeer.h"
#include "ui/cHTMLPaneScriptMessageHandler.h"

#include <memory>

namespace platform::web
{
class WebView;
}

namespace zopUI
{

class cHTMLPane;

// The HTML pane's peer over the desktop's web engine. Its web view exists while
// the pane is displayable; it is made with the page scripts of the script
// bridge (the error hook in every frame, the zopAPI object in the main frame),
// a script message handler under each registered function's name and
// "logError", and the navigation delegate on its navigation and UI callbacks.
// Before its first load it clears the stored website data the pane asks for.
class cNativeHTMLPane : public cHTMLPanePeer
{
public:
    explicit cNativeHTMLPane(cHTMLPane& pane);
    ~cNativeHTMLPane() override;

    // The web view; null while the pane is not displayable.
    platform::web::WebView* getWebView() const;

    void setPage(zopIO::cURI const& uri) override;
    void callJavaScript(zopCore::cString const& script, cJavascriptInterface::Completion completion) override;
    void goBack() override;
    void goForward() override;
    void reload(bool fromOrigin) override;

    zopIO::cURI webViewURI() const override;
    bool webViewCanGoBack() const override;
    bool webViewCanGoForward() const override;
    void loadInWebView(zopIO::cURI const& uri) override;
    void openOutside(zopIO::cURI const& uri) override;
    void closeWebViewWindow() override;
    // The page's alert, confirmation, prompt and login, asked over the pane's
    // window.
    void showAlert(zopCore::cString const& host, zopCore::cString const& message) override;
    bool askToConfirm(zopCore::cString const& host, zopCore::cString const& message) override;
    std::optional<zopCore::cString> askForText(zopCore::cString const& prompt,
                                               zopCore::cString const& defaultText) override;
    std::optional<sLogin> askForLogin(zopCore::cString const& host) override;

    // The host whose cookies the cookie flag of the clear mask removes.
    static void setCookieServerHost(zopCore::cString const& host);

    // Web views wait while held: a pane that becomes displayable meanwhile
    // shows an empty view and makes its web view, which loads the pane's page,
    // when they are let go, at the latest kHoldBoundSeconds after the first
    // pane waited. A start-up holds them until its first frame is drawn: the
    // web engine's processes start with a web view and would slow that frame.
    static void holdWebViews();
    static void releaseWebViews();
    static constexpr unsigned kHoldBoundSeconds = 5;

protected:
    // The web view, made with the page scripts, the message handlers and the
    // delegate, loading the address waiting for it.
    std::unique_ptr<cNativeView> createView() override;

private:
    void userAgentChanged(zopCore::cString const& suffix);
    void connectDelegate(platform::web::WebView& webView);
    void installPageScripts(platform::web::WebView& webView, cHTMLPane const& pane);
    void relayCall(zopCore::cString const& name, std::string const& relayed);
    void applyUserAgent(zopCore::cString const& suffix);
    void load(platform::web::WebView& webView, zopIO::cURI const& uri);
    void clearUserData(platform::web::WebView& webView, uint32_t mask);

    // The empty view of a pane whose web view waits.
    std::unique_ptr<cNativeView> waitingView();

    cHTMLPaneNavigationDelegate mDelegate{*this};
    cHTMLPaneScriptMessageHandler mScriptMessageHandler{*this};
    zopCore::cString mDefaultUserAgent;
    bool mWebsiteDataCleared = false;
};

} // namespace zopUI
