#pragma once

#include "app/lessons/FileChoice.h"
#include "app/lessons/LessonServices.h"
#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "io/cURI.h"
#include "ui/cContainer.h"
#include "ui/cHyperlinkEvent.h"
#include "ui/cHyperlinkEventProducer.h"

#include "json11.hpp"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zopUI
{
class cHTMLPane;
class cWindow;
} // namespace zopUI

namespace Quoravex
{

class cLessonMenuHandler;
class cLessonNavigationPanel;

// The side pane of the HTML lessons: an HTML pane under a navigation bar. It
// shows the online lesson site when the product's web site can be reached and
// the lesson pages of the resources otherwise, opens lesson files from disk,
// offers the bookmarks to lesson pages ("getFavorites", "applyFavorite") and
// routes every address and link: "x-qrx" links are unwrapped, share links load
// their shared state instead of a page, lesson state files (".qst") held on this
// computer are applied, bookmark files are refused. A link that cannot be
// followed is told in a message, and a page that cannot be loaded shows the
// lessons' "unavailable.html" with its address.
//
// Main thread only.
class cLessonView : public zopUI::cPanel, public zopCore::cErrorProducer
{
public:
    // Answers whether a host can be reached; false on any failure.
    using Reachability = std::function<bool(zopCore::cString const& host)>;
    // Tells the user something, in a message that waits for nothing.
    using Notice = std::function<void(zopCore::cString const& title, zopCore::cString const& message)>;

    static constexpr int kShareLinkOptions = 1023;
    // Links longer than this are refused at once, with a message: the
    // application's own links (share links, lesson pages, their redirects) take
    // a few hundred characters at most, and reading or loading one of megabytes
    // took seconds.
    static constexpr int kMaximumLinkLength = 64 * 1024;

    cLessonView(zopIO::cURI const& onlineHome, zopIO::cURI const& offlineHome);
    ~cLessonView() override;

    void initialize() override;

    // Routes an address into the pane; true when the pane was given it to load.
    bool setPage(zopIO::cURI const& uri);
    // The title and text that tell the user a link past the bound above
    // cannot be opened.
    static std::pair<zopCore::cString, zopCore::cString> overlongLinkNotice();
    // Whether the address has a scheme a lesson page or link may have: http,
    // https, file or the application's "x-qrx".
    static bool isLessonScheme(zopIO::cURI const& uri);
    // An address typed into the navigation bar.
    bool navigateToText(zopCore::cString const& text);
    bool isLegacyStateLink(zopIO::cURI const& uri) const;
    void goHome();
    void openLessonFile();
    bool isHomeShown() const { return mHomeShown; }
    void setHomeShown(bool shown);
    // Fills the navigation bar's page list from the links in the "section"
    // elements of the loaded page, while the home page is shown.
    void updatePageList();
    void onIndexLoaded() {}

    void setTutorialURI(zopIO::cURI const& uri) { mTutorialURI = uri; }
    zopIO::cURI const& getTutorialURI() const { return mTutorialURI; }
    void setApplicationObject(std::shared_ptr<void> object) { mApplicationObject = std::move(object); }

    // By default the application's shared-state and bookmark managers, looked up
    // when used.
    void setShareLinkService(std::shared_ptr<cShareLinkService> service) { mShareLinks = std::move(service); }
    void setFavorites(std::shared_ptr<cLessonFavorites> favorites) { mFavorites = std::move(favorites); }
    void setLessonStates(std::shared_ptr<cLessonStates> states) { mLessonStates = std::move(states); }
    // By default a message box over the main window.
    void setNotice(Notice notice) { mNotice = std::move(notice); }
    void setSettings(sLessonSettings settings) { mSettings = std::move(settings); }
    void setReachability(Reachability reachability) { mReachability = std::move(reachability); }
    void setFileChooserFactory(FileChooserFactory factory) { mFileChooserFactory = std::move(factory); }

    zopIO::cURI const& getOnlineHome() const { return mOnlineHome; }
    zopIO::cURI const& getOfflineHome() const { return mOfflineHome; }
    std::shared_ptr<zopUI::cHTMLPane> getPane() const { return mPane; }
    std::shared_ptr<cLessonNavigationPanel> getNavigationPanel() const { return mNavigationPanel; }

    // The page functions: the bookmarks as a JSON array of {"id", "name",
    // "thumbnail" when its file exists}; and applying the bookmark named by a
    // JSON string (anything else names none).
    json11::Json getFavorites(json11::Json const& arguments, zopCore::cString& error) const;
    json11::Json applyFavorite(json11::Json const& arguments, zopCore::cString& error);

    // The pane's events.
    void onNewWindowRequest(zopIO::cURI const& uri, zopUI::HyperlinkNewWindowAction& answer);
    void onHyperlinkRequest(zopUI::cHyperlinkEvent const& event, zopUI::HyperlinkEventAction& answer);
    zopUI::HyperlinkEventAction onLinkActivated(zopUI::cHyperlinkEvent const& event);
    void onHyperlinkNotice(zopUI::cHyperlinkEvent const& event);
    void hyperlinkError(zopIO::cURI const& uri, zopUI::HyperlinkErrorType type, zopIO::cURI& replacement);
    void onURIRequest(zopIO::cURI const& uri, bool& answer);

private:
    bool isShareLink(zopIO::cURI const& uri) const;
    bool isStateSharingOn() const;
    // The share link a "target" query parameter carries; empty when none.
    zopIO::cURI shareLinkTarget(zopIO::cURI const& uri) const;
    void postSharedStateLoad(zopIO::cURI const& uri);
    void pageShown(zopIO::cURI const& uri) const;
    // Applies the state of a lesson state file; a problem is told.
    void openStateFile(zopIO::cURI const& uri);
    // Tells the user once the current event has been handled.
    void postNotice(zopCore::cString const& title, zopCore::cString const& message);
    // Tells the user when the link's length is past the bound; true then.
    bool refuseOverlongLink(size_t length);
    // The page that tells that the address could not be loaded; empty for that
    // page itself, and without an offline home.
    zopIO::cURI unavailablePage(zopIO::cURI const& uri) const;
    void applyDataClearingOptions();
    void connectPaneEvents();
    void registerPageFunctions();
    std::shared_ptr<zopUI::cWindow> mainWindow() const;

    std::shared_ptr<cLessonNavigationPanel> mNavigationPanel;
    zopIO::cURI mOnlineHome;
    zopIO::cURI mOfflineHome;
    std::shared_ptr<zopUI::cHTMLPane> mPane;
    std::shared_ptr<cLessonMenuHandler> mMenuHandler;
    std::shared_ptr<void> mApplicationObject;
    bool mHomeShown = false;
    zopIO::cURI mTutorialURI;
    std::shared_ptr<cShareLinkService> mShareLinks;
    std::shared_ptr<cLessonFavorites> mFavorites;
    std::shared_ptr<cLessonStates> mLessonStates;
    Notice mNotice;
    sLessonSettings mSettings = sLessonSettings::fromConfiguration();
    Reachability mReachability;
    FileChooserFactory mFileChooserFactory = defaultFileChooserFactory();
    // Last, so that they go first: on the pane and the navigation bar, and on
    // the main window's scale (held weakly).
    std::vector<zopCore::cScopedConnection> mPaneConnections;
    zopCore::cScopedConnection mScaleConnection;
};

} // namespace Quoravex
