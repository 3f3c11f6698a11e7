/*
 * Shows lesson pages in an HTML pane under a navigation bar and decides which addresses the pane
 * loads itself. Typed text and the links the application handles meet in setPage, which passes
 * share links to the sharing service, state files to the state loader and ordinary addresses to
 * the pane. The pane's events come back to update the home flag, the bar and the rest of the
 * application. The view must be held by a shared pointer before initialize runs, because deferred
 * work and the menu handler refer to it weakly.
 */
#include "app/lessons/cLessonView.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/LocalizedText.h"
#include "app/lessons/LessonAdapters.h"
#include "app/lessons/cLessonMenuHandler.h"
#include "app/lessons/cLessonNavigationPanel.h"
#include "app/state/cStateServices.h"
#include "app/state/cXRStateController.h"
#include "app/uimanager/cUIManager.h"
#include "app/uimanager/cUIServices.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "networking/isHostReachable.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cFileChooser.h"
#include "ui/cHTMLAnchor.h"
#include "ui/cHTMLPane.h"
#include "ui/cNavigationHandler.h"
#include "ui/cOptionPane.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "ui/native/cNativeHTMLPane.h"
#include "utilities/HTMLText.h"
#include "utilities/cExtensionFileFilter.h"
#include "utilities/cFutureAction.h"
#include "utilities/cUtilityApplication.h"

namespace Quoravex
{

namespace
{

constexpr int kHTMLFilesId = 381;
// The open dialog's title: the text of the File menu's command.
constexpr int kOpenLessonId = 102;
constexpr int kPageErrorMessageId = 926;
constexpr int kHostUnreachableId = 927;
// The option set of the page failure's box: one OK button.
constexpr int kPageFailureButtons = 4;
constexpr char kUnavailablePage[] = "unavailable.html";

// The address's last path part in quotation marks.
zopCore::cString quotedName(zopIO::cURI const& uri)
{
    return "\u201C" + uri.getPath().getLastComponent() + "\u201D";
}

// The extension of the address's last path part, without the dot.
zopCore::cString addressExtension(zopIO::cURI const& uri)
{
    // Only the part after the last dot counts: "lesson.v2.qst" gives "qst". A name without a dot
    // gives an empty text, which matches none of the extensions tested by the callers.
    zopCore::cString const name = uri.getPath().getLastComponent();
    int const dot = name.lastIndexOf(".");
    return dot < 0 ? zopCore::cString() : name.substring(dot + 1);
}

// False as well when no application exists or it is not a cUtilityApplication.
bool hasApplicationOption(char const* name)
{
    auto const application = std::dynamic_pointer_cast<zopUtilities::cUtilityApplication>(
        zopCore::cApplication::existingApplication());
    return application && application->hasOption(zopCore::cString(name));
}

// The text of an "x-qrx" link as the http, https or file address it wraps.
zopCore::cString unwrapApplicationLink(zopIO::cURI const& uri)
{
    // The fragment is held apart from the scheme-specific part, so it is joined on again to keep
    // it in the wrapped address.
    zopCore::cString text = uri.getSchemeSpecificPart() + uri.getFragment();
    int start = 0;
    // Leading slashes belong to the wrapper, however many there are: "//host/a" and "host/a" both
    // go on as "host/a".
    while (start < text.length() && text.utf16()[static_cast<size_t>(start)] == u'/')
        ++start;
    text = text.substring(start);
    // A text that names no scheme of its own is taken as host and path, so "host/a" becomes an
    // https address.
    if (!text.startsWithIgnoreCase("http") && !text.startsWithIgnoreCase("file"))
        return "https://" + text;
    int const slash = text.indexOf(u'/');
    return slash < 0 ? zopCore::cString(":/") : text.substring(0, slash - 1) + ":/" + text.substring(slash);
}

} // namespace

cLessonView::cLessonView(zopIO::cURI const& onlineHome, zopIO::cURI const& offlineHome)
    : mOnlineHome(onlineHome), mOfflineHome(offlineHome), mShareLinks(std::make_shared<cSharedStateLinks>()),
      mFavorites(std::make_shared<cBookmarkLessonFavorites>()),
      mLessonStates(std::make_shared<cLessonStateFiles>())
{
    // The default notice is a warning box with one button whose answer is ignored. It is called
    // through postNotice, which also copes with an empty mNotice.
    mNotice = [this](zopCore::cString const& title, zopCore::cString const& message)
    {
        constexpr int kOKOnly = 4;
        zopUI::cOptionPane::showOptionPane(mainWindow(), title, message, zopUI::kMessageWarning, kOKOnly,
                                           [](zopUI::UserOption) {});
    };
}

cLessonView::~cLessonView()
{
    // The published pane is withdrawn only if it is still this view's own. If another view has
    // published its pane meanwhile, clearing the entry here would take that one away.
    if (mPane && cUIServices::get().mLessonPane.lock() == mPane)
    {
        QRXPropertyStore::removeProperty(QRXProperty::kLessonHTMLPane);
        cUIServices::update([](sQuoravexUIServices& services) { services.mLessonPane.reset(); });
    }
    QRXPropertyStore::removeListeners(this);
}

void cLessonView::initialize()
{
    zopUI::cPanel::initialize();
    // Adding the view to a container initialises it again: one pane and one bar.
    if (mPane)
        return;
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(4);
    setLayoutManager(layout);
    // The menu handler takes a shared pointer to the view, so initialize cannot run from the
    // constructor or on a view that no shared pointer owns.
    mMenuHandler =
        std::make_shared<cLessonMenuHandler>(std::static_pointer_cast<cLessonView>(shared_from_this()));
    mPane = std::make_shared<zopUI::cHTMLPane>();
    mPane->setUserAgent("Version/<SafariVersion> Safari/<WebKitVersion>");
    applyDataClearingOptions();
    layout->addComponent(mPane, zopUI::kBorderCenter);
    mPane->initialize();

    mNavigationPanel = std::make_shared<cLessonNavigationPanel>(mPane->navigationHandler());
    // Panel and view start with the same flag. setHomeShown passes on changes only, so if the two
    // differed here, the first home page would leave the button in the wrong state.
    mNavigationPanel->setHomeShown(true);
    mHomeShown = true;
    mPaneConnections.emplace_back(mPane->titleChanged, [this](zopCore::cString const& title)
                                  { mNavigationPanel->setTitleText(title); });
    mPaneConnections.emplace_back(mNavigationPanel->addressEntered,
                                  [this](zopCore::cString const& text)
                                  {
                                      // A false answer does not always mean failure: share links
                                      // and state files are handled elsewhere while the pane keeps
                                      // its page. In each such case the field goes back to that
                                      // page's title instead of keeping the typed text.
                                      if (!navigateToText(text))
                                          mNavigationPanel->restoreTitleText();
                                      // Focus goes to the page whether or not the address was
                                      // accepted.
                                      mPane->requestFocus();
                                  });
    mPaneConnections.emplace_back(mNavigationPanel->homeRequested, [this] { goHome(); });
    layout->addComponent(mNavigationPanel, zopUI::kBorderTop);
    mNavigationPanel->initialize();

    // Connected before goHome, so that the events of the very first page already reach the view.
    connectPaneEvents();
    goHome();
    // When the window's backing scale changes, the page is loaded again. If there is no main
    // window at this moment, no connection is made, and the test of mPane above keeps a second
    // initialize from making it later.
    if (auto const window = mainWindow())
        mScaleConnection = zopCore::cScopedConnection(window, window->backingScaleFactorChanged,
                                                      [this](float) { mPane->reload(); });
    QRXPropertyStore::setProperty(QRXProperty::kLessonHTMLPane, mPane);
    cUIServices::update([this](sQuoravexUIServices& services) { services.mLessonPane = mPane; });
    registerPageFunctions();
}

void cLessonView::applyDataClearingOptions()
{
    uint32_t mask = zopUI::kHttpUserInfoNone;
    if (hasApplicationOption("clear-http-auth"))
        mask = zopUI::kHttpUserInfoDiskCache;
    // Replaces the mask of the option above instead of adding to it; nothing is lost, since the
    // larger set contains the disk cache too. With both options given, the result is that of
    // "clear-all-html-user-data" alone.
    if (hasApplicationOption("clear-all-html-user-data"))
        mask = zopUI::kHttpUserInfoCookies | zopUI::kHttpUserInfoCredentials | zopUI::kHttpUserInfoDiskCache |
               zopUI::kHttpUserInfoAllWebsiteData;
    // The host for cookies is needed only when cookies are among the data to clear.
    if (mask & zopUI::kHttpUserInfoCookies)
        zopUI::cNativeHTMLPane::setCookieServerHost(mSettings.mCookieTestHost);
    mPane->setClearHTTPAuth(mask);
    mPane->setLogNavigation(hasApplicationOption("verbose-html-navigation"));
}

void cLessonView::connectPaneEvents()
{
    mPaneConnections.emplace_back(mPane->newWindowEvent,
                                  [this](zopIO::cURI const& uri, zopUI::HyperlinkNewWindowAction& answer)
                                  { onNewWindowRequest(uri, answer); });
    mPaneConnections.emplace_back(mPane->abortableHyperlinkEvent, [this](zopUI::cHyperlinkEvent const& event,
                                                                         zopUI::HyperlinkEventAction& answer)
                                  { onHyperlinkRequest(event, answer); });
    mPaneConnections.emplace_back(mPane->hyperlinkEvent,
                                  [this](zopUI::cHyperlinkEvent const& event) { onHyperlinkNotice(event); });
    mPaneConnections.emplace_back(
        mPane->hyperlinkErrorEvent,
        [this](zopIO::cURI const& uri, zopUI::HyperlinkErrorType type, zopIO::cURI& replacement)
        { hyperlinkError(uri, type, replacement); });
    mPaneConnections.emplace_back(mPane->uriRequested, [this](zopIO::cURI const& uri, bool& answer)
                                  { onURIRequest(uri, answer); });
}

void cLessonView::registerPageFunctions()
{
    // Without origins only the application's own pages may call them; with
    // origins only https pages of those hosts.
    bool const httpsOnly = !mSettings.mLessonOrigins.empty();
    mPane->registerJavaScriptFunction(
        "getFavorites",
        [this](json11::Json const& arguments, zopCore::cString& error)
        { return getFavorites(arguments, error); },
        mSettings.mLessonOrigins, httpsOnly);
    mPane->registerJavaScriptFunction(
        "applyFavorite",
        [this](json11::Json const& arguments, zopCore::cString& error)
        { return applyFavorite(arguments, error); },
        mSettings.mLessonOrigins, httpsOnly);
}

// Null when there is no application or it is not a cUIApplication; callers have to expect that.
std::shared_ptr<zopUI::cWindow> cLessonView::mainWindow() const
{
    auto const application =
        std::dynamic_pointer_cast<zopUI::cUIApplication>(zopCore::cApplication::existingApplication());
    return application ? application->getMainWindow() : nullptr;
}

// Read from the property store at each call, so switching sharing on or off takes effect with the
// next link.
bool cLessonView::isStateSharingOn() const
{
    return QRXPropertyStore::getBoolProperty(QRXProperty::kStateSharing);
}

bool cLessonView::isShareLink(zopIO::cURI const& uri) const
{
    return mShareLinks && !uri.isEmpty() && mShareLinks->isShareLink(uri);
}

// Finds a share link carried in the "target" query parameter of another address, as in
// "?target=...". The answer is empty when the parameter is missing or its value is no share link,
// so callers need only test for emptiness.
zopIO::cURI cLessonView::shareLinkTarget(zopIO::cURI const& uri) const
{
    if (!uri.hasQueryParameter("target"))
        return {};
    zopIO::cURI const target(uri.getQueryParameter("target"), true);
    return isShareLink(target) ? target : zopIO::cURI();
}

// The load is scheduled instead of run at once, because the request can come from inside one of
// the pane's own event handlers. The address is captured by value and the service weakly: if the
// service is gone by then, nothing is loaded.
void cLessonView::postSharedStateLoad(zopIO::cURI const& uri)
{
    std::weak_ptr<cShareLinkService> const service = mShareLinks;
    zopUtilities::cFutureAction::schedule(
        [service, uri]
        {
            if (auto const links = service.lock())
                links->loadSharedState(uri, kShareLinkOptions, {});
        });
}

// Shows the notice later, outside the event that caused it, with copies of both texts. A view
// destroyed in the meantime drops the notice.
void cLessonView::postNotice(zopCore::cString const& title, zopCore::cString const& message)
{
    std::weak_ptr<cLessonView> const self = std::static_pointer_cast<cLessonView>(shared_from_this());
    zopUtilities::cFutureAction::schedule(
        [self, title, message]
        {
            if (auto const view = self.lock(); view && view->mNotice)
                view->mNotice(title, message);
        });
}

// Applies a state held in a local file. An address with another scheme is answered with a notice
// and nothing is fetched. Without a state loader the call has no effect.
void cLessonView::openStateFile(zopIO::cURI const& uri)
{
    zopCore::cString const title = "The lesson state " + quotedName(uri) + " cannot be shown";
    if (!uri.getScheme().equalsIgnoreCase("file"))
    {
        postNotice(title, "Only lesson states held on this computer are shown; this one is at " +
                              uri.toString() + ".");
        return;
    }
    if (!mLessonStates)
        return;
    std::weak_ptr<cLessonView> const self = std::static_pointer_cast<cLessonView>(shared_from_this());
    // The loader may report after the view has gone, hence the weak pointer. An empty problem text
    // raises no notice.
    mLessonStates->applyStateFile(zopIO::cFile(zopIO::cUNCPath(uri.getPath())),
                                  [self, title](zopCore::cString const& problem)
                                  {
                                      if (auto const view = self.lock(); view && !problem.isEmpty())
                                          view->postNotice(title, problem);
                                  });
}

std::pair<zopCore::cString, zopCore::cString> cLessonView::overlongLinkNotice()
{
    return {"The link cannot be opened", "It is longer than " + zopCore::cString(kMaximumLinkLength) +
                                             " characters, the most a link that Quoravex opens may have."};
}

// True means refused, with the notice already posted. A length of exactly kMaximumLinkLength is
// still accepted; one more is refused.
bool cLessonView::refuseOverlongLink(size_t length)
{
    if (length <= size_t(kMaximumLinkLength))
        return false;
    auto const [title, message] = overlongLinkNotice();
    postNotice(title, message);
    return true;
}

// Routes an address by the first rule that fits: too long, "x-qrx" link, share link, "qbm" file,
// state file, and last an ordinary page. True is returned only when the pane was given the
// address, so false covers both refusal and handling elsewhere. The order matters: a share link
// whose path ends in ".qst" goes to the sharing service and not to the state loader.
bool cLessonView::setPage(zopIO::cURI const& uri)
{
    if (!mPane || refuseOverlongLink(uri.heldSize()))
        return false;
    if (uri.getScheme().equalsIgnoreCase("x-qrx"))
    {
        // The unwrapped text no longer has the "x-qrx" scheme, so the call of setPage below goes
        // one level deep and ends at the share link rule. An "x-qrx" link that wraps anything else
        // is answered with a notice and never shown as a page.
        zopIO::cURI const rewritten(unwrapApplicationLink(uri), true);
        if (isStateSharingOn() && isShareLink(rewritten))
            return setPage(rewritten);
        postNotice("The link " + uri.toString() + " cannot be opened",
                   isStateSharingOn()
                       ? zopCore::cString("It names no shared state of the sharing service that "
                                          "Quoravex uses.")
                       : zopCore::cString("Sharing states is switched off."));
        return false;
    }
    if (isStateSharingOn() && isShareLink(uri))
    {
        postSharedStateLoad(uri);
        // No page change follows to bring a new title, so the field is put back by hand.
        mNavigationPanel->restoreTitleText();
        return false;
    }
    // Such a file is neither loaded nor reported; the pane keeps its page.
    if (addressExtension(uri).equalsIgnoreCase("qbm"))
        return false;
    if (addressExtension(uri).equalsIgnoreCase("qst"))
    {
        openStateFile(uri);
        return false;
    }
    mPane->setPage(uri);
    return true;
}

bool cLessonView::isLessonScheme(zopIO::cURI const& uri)
{
    zopCore::cString const scheme = uri.getScheme();
    for (char const* known : {"http", "https", "file", "x-qrx"})
        if (scheme.equalsIgnoreCase(known))
            return true;
    return false;
}

// Text without one of the known prefixes is taken as an https address, so "host/a" works as typed.
// The length is tested here before an address is built from the text, and setPage tests the
// finished address again.
bool cLessonView::navigateToText(zopCore::cString const& text)
{
    static char const* const kKnownPrefixes[] = {"http://", "https://", "file://", "x-qrx://"};
    bool known = false;
    for (char const* prefix : kKnownPrefixes)
        known = known || text.startsWith(prefix);
    // Typed addresses of the older lesson scheme are refused: nothing routes them.
    if (text.startsWith("x-qlp://") || refuseOverlongLink(size_t(text.length())))
        return false;
    return setPage(zopIO::cURI(known ? text : "https://" + text));
}

// Recognises old state links by their beginning, ignoring case, on either of two hosts. An empty
// host setting is skipped, as it would make a prefix without a host. Only the http form matches.
bool cLessonView::isLegacyStateLink(zopIO::cURI const& uri) const
{
    zopCore::cString const text = uri.toString();
    for (zopCore::cString const& host : {mSettings.mLegacyStateHost, mSettings.mProductHost})
        if (!host.isEmpty() && text.startsWithIgnoreCase("http://" + host + "/script?state="))
            return true;
    return false;
}

// The online home is used when mProductHost answers and an online home is set; in the other cases
// it is the offline one. The address goes directly to the pane, past the rules of setPage.
void cLessonView::goHome()
{
    if (!mPane)
        return;
    // A function in mReachability takes the place of the network test.
    bool const reachable = mReachability ? mReachability(mSettings.mProductHost)
                                         : zopNetworking::isHostReachable(mSettings.mProductHost);
    mPane->setPage(reachable && !mOnlineHome.isEmpty() ? mOnlineHome : mOfflineHome);
}

void cLessonView::openLessonFile()
{
    if (!mPane)
        return;
    auto const chooser = mFileChooserFactory();
    chooser->setTitle(zopCore::cNativeLocalization::getString(kOpenLessonId));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>(
        "htm,html", zopCore::cNativeLocalization::getString(kHTMLFilesId)));
    int const answer = chooser->showOpenDialog(mainWindow());
    // A confirmed dialog can still hold no file, so both are tested before front() is used. If
    // several files are selected, only the first is shown.
    if (isConfirmingAnswer(answer) && !chooser->selectedFiles().empty())
        mPane->setPage(chooser->selectedFiles().front().toURI());
}

void cLessonView::setHomeShown(bool shown)
{
    if (shown == mHomeShown)
        return;
    mHomeShown = shown;
    if (mNavigationPanel)
        mNavigationPanel->setHomeShown(shown);
}

// Collects the links found inside the "section" elements of the home page and gives them to the
// bar as its page list. While another page is shown it returns early, which leaves the last list
// in place. Links outside a section are not found, and a page without any gives an empty list,
// which removes the completion list.
void cLessonView::updatePageList()
{
    if (!mHomeShown || !mPane || !mNavigationPanel)
        return;
    zopCore::cString const source = mPane->text();
    std::vector<cLessonNavigationPanel::PageItem> items;
    for (zopUtilities::sTagRange section = zopUtilities::findTagRange(source, "section"); section.isFound();
         section = zopUtilities::findTagRange(source, "section", section.mEnd + 1))
    {
        zopCore::cString const sectionText = source.substring(section.mStart, section.mEnd - 1);
        for (zopUtilities::sTagRange anchor = zopUtilities::findTagRange(sectionText, "a"); anchor.isFound();
             anchor = zopUtilities::findTagRange(sectionText, "a", anchor.mEnd + 1))
        {
            // mEnd + 3 takes in the closing "</a>", which getTagText is then given as part of the
            // whole element.
            zopCore::cString const element = sectionText.substring(anchor.mStart, anchor.mEnd + 3);
            zopCore::cString const title = zopUtilities::getTagText(element, "a");
            if (title.isEmpty())
                continue;
            // Only the opening tag is searched for "href", so text inside the link cannot be
            // mistaken for the attribute.
            int const tagEnd = element.indexOf(u'>');
            zopCore::cString const href = zopUtilities::getTagAttribute(element.substring(0, tagEnd), "href");
            items.emplace_back(title, zopIO::cURI(href, true));
        }
    }
    mNavigationPanel->setUriItems(items);
}

// Answers the page script with an array of objects holding "id" and "name"; without a favorites
// provider the array is empty.
json11::Json cLessonView::getFavorites(json11::Json const&, zopCore::cString&) const
{
    json11::Json::array list;
    if (!mFavorites)
        return list;
    for (sLessonFavorite const& favorite : mFavorites->favorites())
    {
        json11::Json::object item{{"id", favorite.mIdentifier.toStdString()},
                                  {"name", favorite.mName.toStdString()}};
        // "thumbnail" is present only when its file exists, so scripts must not count on the key.
        if (!favorite.mThumbnail.getPath().isEmpty() && favorite.mThumbnail.exists())
            item["thumbnail"] = favorite.mThumbnail.toURI().text();
        list.emplace_back(std::move(item));
    }
    return list;
}

// Expects the identifier as a plain JSON string. Any other kind of argument becomes an empty
// identifier and is ignored. The script gets null in every case and cannot tell whether a favorite
// was applied.
json11::Json cLessonView::applyFavorite(json11::Json const& arguments, zopCore::cString&)
{
    zopCore::cString const identifier(arguments.is_string() ? arguments.string_value() : std::string());
    if (mFavorites && !identifier.isEmpty())
        mFavorites->applyFavorite(identifier);
    return nullptr;
}

// Share links, direct or in a "target" parameter, stay with the pane while sharing is on;
// onURIRequest looks for the same two forms. Other addresses open outside the application.
void cLessonView::onNewWindowRequest(zopIO::cURI const& uri, zopUI::HyperlinkNewWindowAction& answer)
{
    bool const keep = isStateSharingOn() && (isShareLink(uri) || !shareLinkTarget(uri).isEmpty());
    answer = keep ? zopUI::kHyperlinkKeepAndAskNext : zopUI::kHyperlinkOpenOutside;
}

// Clicks are decided by the anchor's address. Leaving the page is checked as well, by the target
// address, which also catches a share link that is reached without a click. In all other cases the
// answer stays as the pane set it.
void cLessonView::onHyperlinkRequest(zopUI::cHyperlinkEvent const& event, zopUI::HyperlinkEventAction& answer)
{
    if (event.getAction() == zopUI::kHyperlinkActivated)
        answer = onLinkActivated(event);
    else if (event.getAction() == zopUI::kHyperlinkExiting && isStateSharingOn() &&
             isShareLink(event.getTargetURI()))
    {
        setPage(event.getTargetURI());
        answer = zopUI::kHyperlinkAbort;
    }
}

zopUI::HyperlinkEventAction cLessonView::onLinkActivated(zopUI::cHyperlinkEvent const& event)
{
    auto const anchor = event.getAnchor();
    if (!anchor)
        return zopUI::kHyperlinkNotHandled;
    zopIO::cURI const address = anchor->href();
    zopCore::cString const text = address.toString();
    // An address that ends in a bare "#" or "?" is treated as a link that leads nowhere, so the
    // click is swallowed.
    if (text.endsWith("#") || text.endsWith("?"))
        return zopUI::kHyperlinkAbort;
    if (isLegacyStateLink(address))
    {
        zopCore::cSystem::playSound(-1);
        return zopUI::kHyperlinkAbort;
    }
    // An "x-qrx" link is the application's own: the desktop would hand it back to
    // the application, so the pane routes it itself.
    zopCore::cString const extension = addressExtension(address);
    // setPage does the routing and the pane's own navigation is aborted, or the link would be
    // followed twice.
    if ((isStateSharingOn() && isShareLink(address)) || extension.equalsIgnoreCase("qbm") ||
        extension.equalsIgnoreCase("qst") || address.getScheme().equalsIgnoreCase("x-qrx"))
    {
        setPage(address);
        return zopUI::kHyperlinkAbort;
    }
    return zopUI::kHyperlinkNotHandled;
}

void cLessonView::onHyperlinkNotice(zopUI::cHyperlinkEvent const& event)
{
    // The offline home counts as the home page too: it is the home while the site is out of reach.
    if (event.getAction() == zopUI::kHyperlinkEntered)
    {
        // The query is ignored in the comparison, so the home page opened with "?lang=en" still
        // counts as home.
        setHomeShown(event.getURI().equalsWithoutQuery(mOnlineHome) ||
                     event.getURI().equalsWithoutQuery(mOfflineHome));
        pageShown(event.getURI());
    }
    else if (event.getAction() == zopUI::kHyperlinkExited)
        setHomeShown(false);
}

// The UI manager hears of every page, and the headset presentation's controller
// (which classroom sessions mirror) learns its address.
void cLessonView::pageShown(zopIO::cURI const& uri) const
{
    // Both receivers are looked up at each page and skipped when they no longer exist.
    if (auto const manager = cUIServices::get().mUIManager.lock())
        manager->lessonPageChanged();
    if (auto const controller = cStateServices::get().mXRStateController.lock())
        controller->fireLessonPageChanged(uri);
}

void cLessonView::hyperlinkError(zopIO::cURI const& uri, zopUI::HyperlinkErrorType type,
                                 zopIO::cURI& replacement)
{
    // A security error leaves the replacement untouched and is shown in a box. The box is
    // scheduled, so it does not open while the pane is still waiting for this handler to return.
    if (type == zopUI::kHyperlinkErrorSecurity)
    {
        std::weak_ptr<cLessonView> const self = std::static_pointer_cast<cLessonView>(shared_from_this());
        zopUtilities::cFutureAction::schedule(
            [self, uri]
            {
                auto const view = self.lock();
                if (!view)
                    return;
                zopCore::cString const title =
                    localizedStringReplace(kHostUnreachableId, "<HOSTNAME>", uri.toString());
                zopUI::cOptionPane::showOptionPane(
                    view->mainWindow(), title, zopCore::cNativeLocalization::getString(kPageErrorMessageId),
                    zopUI::kMessageError, kPageFailureButtons);
            });
        return;
    }
    // A failed online home falls back to the offline home; other addresses get the page that
    // explains the failure.
    if (!mOnlineHome.isEmpty() && uri.equals(mOnlineHome, true))
        replacement = mOfflineHome;
    else
        replacement = unavailablePage(uri);
}

// Builds the address of the failure page, which belongs beside the offline home, with the failed
// address as its "address" parameter. The answer is empty when there is no offline home.
zopIO::cURI cLessonView::unavailablePage(zopIO::cURI const& uri) const
{
    if (mOfflineHome.isEmpty())
        return {};
    zopIO::cURI const page(mOfflineHome, kUnavailablePage);
    // If the failure page itself cannot be loaded, an empty answer stops it from being put in its
    // own place again and again. The query is ignored because it differs with each failed address.
    if (uri.equalsWithoutQuery(page))
        return {};
    // The failed address is encoded because its own "?" and "&" would otherwise mix with this
    // query: "a?b=1&c=2" must arrive as one value.
    return zopIO::cURI(page.toString() + "?address=" +
                       zopCore::cString(zopIO::percentEncode(uri.toString().toStdString(), "")));
}

// Answers false for a share link, direct or in a "target" parameter, after handing it to setPage.
// For any other address, and while sharing is off, the answer stays as it came.
void cLessonView::onURIRequest(zopIO::cURI const& uri, bool& answer)
{
    if (!isStateSharingOn())
        return;
    if (isShareLink(uri))
    {
        setPage(uri);
        answer = false;
        return;
    }
    if (zopIO::cURI const target = shareLinkTarget(uri); !target.isEmpty())
    {
        setPage(target);
        answer = false;
    }
}

} // namespace Quoravex
