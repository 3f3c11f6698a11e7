#pragma once

#include "platform/toolkit/ObjectRef.h"
#include "platform/toolkit/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GCancellable GCancellable;
typedef struct _GdkTexture GdkTexture;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web
{

struct sNavigationAction
{
    enum class Type
    {
        kLinkActivated,
        kFormSubmitted,
        kBackForward,
        kReload,
        kFormResubmitted,
        kOther,
    };
    Type mType = Type::kOther;
    std::string mUrl;
    // Empty for the view's own frames; the target's name for a new window.
    std::string mTargetName;
    bool mNewWindow = false;
    bool mUserGesture = false;
};

struct sLoadError
{
    std::string mFailingUrl;
    std::string mDomain;
    int mCode = 0;
    std::string mMessage;
};

struct sAuthenticationChallenge
{
    std::string mHost;
    unsigned mPort = 0;
    std::string mRealm;
    // "basic", "digest", "ntlm", "negotiate", "client-certificate", "server-trust", ...
    std::string mMethod;
    bool mForProxy = false;
    bool mRetry = false;
};

struct sCredential
{
    std::string mUser;
    std::string mPassword;
};

struct sScriptDialog
{
    enum class Type
    {
        kAlert,
        kConfirm,
        kPrompt,
        kBeforeUnload,
    };
    Type mType = Type::kAlert;
    std::string mMessage;
    std::string mDefaultText;
};

// The answer to a script dialog: whether it was confirmed, and a prompt's text.
struct sScriptDialogAnswer
{
    bool mConfirmed = false;
    std::string mText;
};

// A web view over the system's web engine, with its own user content manager
// (user scripts, script message handlers) and the navigation and UI callbacks
// the application decides with. Unset callbacks leave the engine's defaults,
// except that script dialogs and new windows are never shown by the engine.
class WebView : public toolkit::View
{
public:
    WebView();
    ~WebView() override;

    // Starts the web engine's process-wide state. Its start-up probes the
    // process's EGL displays and terminates them, which destroys the contexts a
    // GPU device made before; a program that shows web views and draws with its
    // own GPU contexts calls this first, before making any GPU device. The
    // engine's network process starts later, with the first web view.
    static void prepareEngine();
    // The web engine's version, "major.minor.micro".
    static std::string engineVersion();

    WebKitWebView* webKitView() const;

    void loadUrl(std::string const& url);
    void loadHtml(std::string const& html, std::string const& baseUrl);
    void reload();
    // Reloads without the cached copies.
    void reloadFromOrigin();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    std::string url() const;
    std::string title() const;

    // Settings.
    void setJavaScriptEnabled(bool enabled);
    void setUserAgent(std::string const& userAgent);
    std::string userAgent() const;
    void setDeveloperExtrasEnabled(bool enabled);
    // Leaves the items that download an image or a link's target out of the
    // view's context menu.
    void setDownloadMenuItemsHidden(bool hidden) { mDownloadItemsHidden = hidden; }

    // A script run before the page's own, in the top frame only or in every
    // frame; in the pages' own script world, or in the named world of its own
    // whose globals the pages' scripts cannot reach.
    void addUserScriptAtDocumentStart(std::string const& source, bool topFrameOnly,
                                      std::string const& world = {});
    void removeAllUserScripts();
    // Pages post to "window.webkit.messageHandlers.<name>.postMessage(body)"; the
    // handler gets the body as JSON text (a string body as its JSON string).
    // Registered for a named world, only that world's scripts can post to it.
    void addScriptMessageHandler(std::string const& name,
                                 std::function<void(std::string const& body)> handler,
                                 std::string const& world = {});
    void removeScriptMessageHandler(std::string const& name);

    // Runs a script in the page; the completion gets the result as JSON text,
    // or nothing and the error's message. Not called when the view goes first.
    void evaluateJavaScript(
        std::string const& script,
        std::function<void(std::optional<std::string> const& result, std::string const& error)> completion);

    // Answers whether the navigation may go ahead.
    void setDecidePolicy(std::function<bool(sNavigationAction const&)> decide)
    {
        mDecide = std::move(decide);
    }
    void setOnLoadStarted(std::function<void()> handler) { mOnStarted = std::move(handler); }
    void setOnLoadCommitted(std::function<void()> handler) { mOnCommitted = std::move(handler); }
    void setOnLoadFinished(std::function<void()> handler) { mOnFinished = std::move(handler); }
    void setOnLoadFailed(std::function<void(sLoadError const&)> handler) { mOnFailed = std::move(handler); }
    // Answers a credential, or nothing to cancel.
    void setOnAuthenticate(std::function<std::optional<sCredential>(sAuthenticationChallenge const&)> handler)
    {
        mOnAuthenticate = std::move(handler);
    }
    void setOnScriptDialog(std::function<sScriptDialogAnswer(sScriptDialog const&)> handler)
    {
        mOnScriptDialog = std::move(handler);
    }
    // A page asked for a new window; no second view is made.
    void setOnCreateRequest(std::function<void(sNavigationAction const&)> handler)
    {
        mOnCreate = std::move(handler);
    }
    // The page asked to close its window (window.close()).
    void setOnClose(std::function<void()> handler) { mOnClose = std::move(handler); }
    void setOnTitleChanged(std::function<void(std::string const&)> handler) { mOnTitle = std::move(handler); }

    // The visible part of the page as the engine draws it; null on failure.
    void snapshot(std::function<void(toolkit::ObjectRef<GdkTexture> const&)> completion);

    // The stored website data of the view's session (cookies, caches, local
    // storage ...): all of it, or that of the given hosts.
    void clearWebsiteData(std::function<void()> done);
    void removeWebsiteDataForHosts(std::vector<std::string> const& hosts, std::function<void()> done);
    // One kind of stored data: all of it, or that of the sites whose names
    // (domains) match.
    enum class DataKind
    {
        kAll,
        kDiskCache,
        kCookies,
    };
    void clearWebsiteData(DataKind kind, std::function<void()> done);
    void removeWebsiteData(DataKind kind, std::function<bool(std::string const& site)> matches,
                           std::function<void()> done);

private:
    void connectSignals();

    toolkit::ObjectRef<WebKitUserContentManager> mContent;
    toolkit::ObjectRef<GCancellable> mCancellable;
    std::function<bool(sNavigationAction const&)> mDecide;
    std::function<void()> mOnStarted;
    std::function<void()> mOnCommitted;
    std::function<void()> mOnFinished;
    std::function<void(sLoadError const&)> mOnFailed;
    std::function<std::optional<sCredential>(sAuthenticationChallenge const&)> mOnAuthenticate;
    std::function<sScriptDialogAnswer(sScriptDialog const&)> mOnScriptDialog;
    std::function<void(sNavigationAction const&)> mOnCreate;
    std::function<void()> mOnClose;
    std::function<void(std::string const&)> mOnTitle;
    bool mDownloadItemsHidden = false;
    struct sHandler
    {
        std::string mName;
        std::string mWorld;
        std::function<void(std::string const&)> mHandler;
        unsigned long mSignal;
    };
    std::vector<std::unique_ptr<sHandler>> mHandlers;
};

} // namespace platform::web
