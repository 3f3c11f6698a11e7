#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "ui/cComponent.h"
#include "ui/cHyperlinkEventProducer.h"
#include "ui/cJavascriptInterface.h"
#include "ui/cNavigationHandler.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zopUI
{

class cHTMLPanePeer;

// Kinds of stored website data, as flags.
enum HttpUserInfoType : uint32_t
{
    kHttpUserInfoNone = 0,
    kHttpUserInfoCookies = 1,
    kHttpUserInfoCredentials = 2,
    kHttpUserInfoDiskCache = 4,
    kHttpUserInfoAllWebsiteData = 8,
};

// A component that shows web content. It keeps what the application decides
// about the page (the address, form fields to post, a user-agent suffix,
// logging and data clearing) and lets the application take part in every
// navigation through its hyperlink events; it is also the registry of the
// native functions its pages may call. Its peer owns the web view.
//
// Main thread only.
class cHTMLPane : public cComponent, public cHyperlinkEventProducer, public cJavascriptInterface
{
public:
    using NavigationHandlerPtr = std::shared_ptr<cNavigationHandler>;
    using PostParameters = std::map<zopCore::cString, zopCore::cString>;

    cHTMLPane();
    ~cHTMLPane() override;

    zopCore::EventBase<NavigationHandlerPtr const&, NavigationHandlerPtr const&> navigationHandlerChanged;
    zopCore::EventBase<zopCore::cString const&> userAgentChanged;
    // True when a page finished loading, false when the pane leaves it.
    zopCore::EventBase<bool> loadedChanged;
    // Offered to the application; nothing of the toolkit fires it.
    zopCore::EventBase<zopIO::cURI const&, bool&> uriRequested;
    zopCore::EventBase<zopCore::cString const&> titleChanged;

    // Makes the peer; the peer becomes the navigation handler when none was
    // set, and a waiting address goes to it.
    void initialize() override;
    std::shared_ptr<cNativeComponent> createNativeComponent() override;

    using cJavascriptInterface::callJavaScript;
    // Runs the script in the page through the peer; nothing without one.
    void callJavaScript(zopCore::cString const& script, Completion completion) override;

    void setPage(zopIO::cURI const& uri);
    // The address of the page last entered, or the one waiting to be loaded;
    // empty without a peer.
    zopIO::cURI page() const;
    // The source of the last finished page; empty without a peer.
    zopCore::cString text() const;
    bool isLoaded() const;
    void reload();

    NavigationHandlerPtr navigationHandler() const { return mNavigationHandler; }
    void setNavigationHandler(NavigationHandlerPtr handler);

    zopCore::cString userAgent() const { return mUserAgent; }
    // A suffix of the web view's own user agent; "<WebKitVersion>" and
    // "<SafariVersion>" in it are replaced by the engine's versions.
    void setUserAgent(zopCore::cString const& suffix);

    // Fields posted with the next page load ("application/x-www-form-urlencoded").
    PostParameters const& postParameters() const { return mPostParameters; }
    // A name already present keeps its value.
    void addPostParameter(zopCore::cString const& name, zopCore::cString const& value);
    void clearPostParameters() { mPostParameters.clear(); }

    float scale() const { return mScale; }
    void setScale(float scale) { mScale = scale; }
    bool logNavigation() const { return mLogNavigation; }
    void setLogNavigation(bool log) { mLogNavigation = log; }
    // The stored website data the peer removes once, before its first load.
    uint32_t clearHttpAuth() const { return mClearHttpAuth; }
    void setClearHTTPAuth(uint32_t mask) { mClearHttpAuth = mask; }

    std::shared_ptr<cHTMLPanePeer> getHTMLPanePeer() const;

private:
    zopIO::cURI mPendingURI;
    NavigationHandlerPtr mNavigationHandler;
    zopCore::cString mUserAgent;
    PostParameters mPostParameters;
    float mScale = 1.0f;
    bool mLogNavigation = false;
    uint32_t mClearHttpAuth = kHttpUserInfoNone;
};

} // namespace zopUI
