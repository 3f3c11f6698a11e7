#pragma once

#include "core/cString.h"
#include "io/cURI.h"
#include "ui/cJavascriptInterface.h"
#include "ui/cNativeComponent.h"
#include "ui/cNavigationHandler.h"

#include <memory>
#include <optional>

namespace zopUI
{

class cHTMLPane;
class cHyperlinkEvent;

// The peer of an HTML pane: it owns the web view, loads pages, runs script and
// keeps the page's state (the address last entered, the source of the last
// finished page, whether it is loaded), and it is the pane's navigation
// handler. This base is also the headless peer: it has no web view, so it only
// keeps an address given to it, and its questions to the user answer no.
class cHTMLPanePeer : public cNativeComponent, public cNavigationHandler
{
public:
    struct sLogin
    {
        zopCore::cString mUser;
        zopCore::cString mPassword;
    };

    explicit cHTMLPanePeer(cHTMLPane& pane);
    ~cHTMLPanePeer() override;

    // The pane; empty once it is gone.
    std::shared_ptr<cHTMLPane> getHTMLPane() const;

    // Loads the address in the web view, or keeps it until there is one.
    virtual void setPage(zopIO::cURI const& uri) { mCurrentURI = uri; }
    zopIO::cURI page() const { return mCurrentURI; }
    zopCore::cString text() const { return mPageSource; }
    bool isDocumentComplete() const { return mDocumentComplete; }
    void setDocumentComplete(bool complete, zopCore::cString const& source);
    bool isLoaded() const { return mLoaded; }
    // Fires the pane's loaded event on a change.
    void setIsLoaded(bool loaded);

    // Runs the script in the web view; nothing without one.
    virtual void callJavaScript(zopCore::cString const& script, cJavascriptInterface::Completion completion)
    {
    }

    void goBack() override {}
    void goForward() override {}
    void reload(bool fromOrigin) override {}

    // What the navigation delegate asks of the web view and of the desktop.
    virtual zopIO::cURI webViewURI() const { return {}; }
    virtual bool webViewCanGoBack() const { return false; }
    virtual bool webViewCanGoForward() const { return false; }
    virtual void loadInWebView(zopIO::cURI const& uri) {}
    // Hands an address to the desktop's handler of its scheme.
    virtual void openOutside(zopIO::cURI const& uri) {}
    // Closes the window that shows the web view, if any.
    virtual void closeWebViewWindow() {}
    virtual void showAlert(zopCore::cString const& host, zopCore::cString const& message) {}
    virtual bool askToConfirm(zopCore::cString const& host, zopCore::cString const& message) { return false; }
    // The text entered, or nothing when the user cancelled.
    virtual std::optional<zopCore::cString> askForText(zopCore::cString const& prompt,
                                                       zopCore::cString const& defaultText)
    {
        return std::nullopt;
    }
    // A user name and password for the host, or nothing when the user cancelled.
    virtual std::optional<sLogin> askForLogin(zopCore::cString const& host) { return std::nullopt; }

protected:
    zopIO::cURI mCurrentURI;

private:
    void hyperlinkEventPerformed(cHyperlinkEvent const& event);

    zopCore::cString mPageSource;
    bool mLoaded = false;
    bool mDocumentComplete = false;
};

} // namespace zopUI
