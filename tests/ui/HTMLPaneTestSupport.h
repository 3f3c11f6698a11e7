/*
 * Gives HTML pane tests a peer that notes requests as text instead of driving a web view or the
 * desktop. The pane gets its peer from the installed factory, so an sRecordingFactoryScope must
 * exist before the pane is initialised; recordingPeer() then finds the peer for inspection.
 * Answers such as mLogin and mScriptResult have to be set before the call that asks for them.
 */
#pragma once

#include "ui/cHTMLPane.h"
#include "ui/cHTMLPanePeer.h"
#include "ui/cNativeComponentFactory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uitest
{

// A peer without a web view that records what the pane and its delegate ask
// of the web view and of the desktop.
class cRecordingHTMLPanePeer : public zopUI::cHTMLPanePeer
{
public:
    using cHTMLPanePeer::cHTMLPanePeer;

    void setPage(zopIO::cURI const& uri) override
    {
        // loadInWebView() writes to the same list, so an entry does not tell which of the two
        // calls made it.
        mLoads.push_back(uri.text());
        cHTMLPanePeer::setPage(uri);
    }
    void callJavaScript(zopCore::cString const& script,
                        zopUI::cJavascriptInterface::Completion completion) override
    {
        mScripts.push_back(script.toStdString());
        // The completion runs before this call returns and reports success with whatever
        // mScriptResult holds at that moment. It may be empty, hence the test.
        if (completion)
            completion(zopCore::cString(mScriptResult), zopCore::kExitStatusOK);
    }
    zopIO::cURI webViewURI() const override { return zopIO::cURI(std::string_view(mViewURL)); }
    bool webViewCanGoBack() const override { return true; }
    void loadInWebView(zopIO::cURI const& uri) override { mLoads.push_back(uri.text()); }
    void openOutside(zopIO::cURI const& uri) override { mOpenedOutside.push_back(uri.text()); }
    std::optional<sLogin> askForLogin(zopCore::cString const& host) override
    {
        mLoginHosts.push_back(host.toStdString());
        return mLogin;
    }

    std::string mViewURL;
    std::string mScriptResult;
    // Stays empty until a test fills it, which answers the question as if no login had been given.
    std::optional<sLogin> mLogin;
    std::vector<std::string> mLoads;
    std::vector<std::string> mScripts;
    std::vector<std::string> mOpenedOutside;
    std::vector<std::string> mLoginHosts;
};

// Installs a factory whose HTML panes get recording peers, for its lifetime.
class cRecordingHTMLPaneFactory : public zopUI::cNativeComponentFactory
{
public:
    std::shared_ptr<zopUI::cNativeComponent> createHTMLPane(zopUI::cHTMLPane& pane) override
    {
        return std::make_shared<cRecordingHTMLPanePeer>(pane);
    }
};

struct sRecordingFactoryScope
{
    sRecordingFactoryScope()
    {
        zopUI::cNativeComponentFactory::set(std::make_shared<cRecordingHTMLPaneFactory>());
    }
    // The factory is cleared, not put back to an earlier one, so these scopes must not be nested.
    ~sRecordingFactoryScope() { zopUI::cNativeComponentFactory::set(nullptr); }
};

inline std::shared_ptr<cRecordingHTMLPanePeer> recordingPeer(zopUI::cHTMLPane const& pane)
{
    // Gives null when the pane has no peer yet or one of another kind.
    return std::dynamic_pointer_cast<cRecordingHTMLPanePeer>(pane.getHTMLPanePeer());
}

// The peer of the pane, which is initialised first.
inline zopUI::cHTMLPanePeer& initializedPeer(std::shared_ptr<zopUI::cHTMLPane> const& pane)
{
    pane->initialize();
    // The reference does not keep the peer alive, so the caller must hold on to the pane.
    return *pane->getHTMLPanePeer();
}

} // namespace uitest
