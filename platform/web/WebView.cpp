/*
 * Wraps a WebKitGTK web view: engine signals are translated into plain structs and passed to the
 * callbacks the application has set, and the answers are carried back to the engine. The
 * constructor builds the widget, takes a shared reference to its content manager and connects the
 * signals, whose handlers receive the WebView as a raw pointer. Script evaluation, snapshots and
 * website data work run asynchronously, with their completions travelling in heap objects that the
 * finishing callbacks free. One cancellable is shared by the calls started on the view. The
 * destructor cancels it and then disconnects the handlers, so that nothing reaches the object once
 * it is gone.
 */
#include "platform/web/WebView.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <utility>

namespace platform::web
{

namespace
{
// Translates the engine's navigation kinds so that callers need no WebKit types. A kind without a
// case of its own, including one the engine may add later, arrives as kOther.
sNavigationAction::Type toType(WebKitNavigationType type)
{
    switch (type)
    {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return sNavigationAction::Type::kLinkActivated;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return sNavigationAction::Type::kFormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return sNavigationAction::Type::kBackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return sNavigationAction::Type::kReload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return sNavigationAction::Type::kFormResubmitted;
    default:
        return sNavigationAction::Type::kOther;
    }
}

// Copies what a navigation action holds into strings of its own, so the result stays valid after
// the signal handler returns. The request's address and the frame name may be null, and a
// std::string cannot be assigned from null; the fields then stay empty. The caller supplies
// newWindow because it follows from which signal or decision type delivered the action.
sNavigationAction toAction(WebKitNavigationAction* action, bool newWindow)
{
    sNavigationAction result;
    result.mType = toType(webkit_navigation_action_get_navigation_type(action));
    if (char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))
        result.mUrl = uri;
    if (char const* name = webkit_navigation_action_get_frame_name(action))
        result.mTargetName = name;
    result.mNewWindow = newWindow;
    result.mUserGesture = webkit_navigation_action_is_user_gesture(action);
    return result;
}

// Takes ownership of a string allocated by GLib: it is copied first and freed after, so the caller
// must not use the pointer again. Null gives an empty string, and g_free accepts null.
std::string takeString(char* text)
{
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The JSON text of a script value; "null" for undefined.
std::string toJson(JSCValue* value)
{
    // JSON has no form for undefined, so it is mapped to null. A script that ends in undefined
    // therefore reads the same as one that ends in null, while the string a comes back with its
    // quotes, as "a".
    if (!value || jsc_value_is_undefined(value))
        return "null";
    return takeString(jsc_value_to_json(value, 0));
}

// Gives the scheme as the text the application sees in mMethod. Schemes without a case of their
// own are reported as "other", so a handler should not assume that the names listed here are all
// it can get.
std::string authenticationMethod(WebKitAuthenticationScheme scheme)
{
    switch (scheme)
    {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        return "basic";
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        return "digest";
    case WEBKIT_AUTHENTICATION_SCHEME_NTLM:
        return "ntlm";
    case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE:
        return "negotiate";
    case WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED:
        return "client-certificate";
    case WEBKIT_AUTHENTICATION_SCHEME_SERVER_TRUST_EVALUATION_REQUESTED:
        return "server-trust";
    default:
        return "other";
    }
}

// The data manager belongs to the network session, not to the view. Views that share a session
// share its stored data, so clearing through one of them affects the others as well.
WebKitWebsiteDataManager* dataManager(WebKitWebView* view)
{
    return webkit_network_session_get_website_data_manager(webkit_web_view_get_network_session(view));
}

// A completion carried through an asynchronous call, dropped when the call
// was cancelled because its view went.
template <class F>
struct sPending
{
    F mCompletion;
};

// Answers whether the error is a cancellation, and frees it.
bool wasCancelled(GError* error)
{
    bool const cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    return cancelled;
}

// A web view with a user content manager of its own, which it holds.
GtkWidget* newWebView()
{
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The content manager can only be given while the view is being constructed, hence
    // g_object_new with the property. The view takes its own reference, so dropping the local one
    // leaves the view as the holder.
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
    g_object_unref(content);
    return view;
}

void removeDownloadItems(WebKitContextMenu* menu)
{
    // The entries are collected first and removed afterwards, because removing one while walking
    // the menu's list would pull the current node from under the loop.
    std::vector<WebKitContextMenuItem*> downloads;
    for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next)
    {
        auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
        WebKitContextMenuAction const action = webkit_context_menu_item_get_stock_action(entry);
        if (action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK ||
            action == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK)
            downloads.push_back(entry);
    }
    for (WebKitContextMenuItem* entry : downloads)
        webkit_context_menu_remove(menu, entry);
}

// Maps a kind to the engine's flags. Anything but the two narrower kinds selects all the data, so
// a new DataKind without a case here would clear everything.
WebKitWebsiteDataTypes dataTypes(WebView::DataKind kind)
{
    switch (kind)
    {
    case WebView::DataKind::kDiskCache:
        return WEBKIT_WEBSITE_DATA_DISK_CACHE;
    case WebView::DataKind::kCookies:
        return WEBKIT_WEBSITE_DATA_COOKIES;
    default:
        return WEBKIT_WEBSITE_DATA_ALL;
    }
}
} // namespace

// Asks the library for its numbers at run time, so the text names the engine actually loaded and
// not the headers the program was built with.
std::string WebView::engineVersion()
{
    return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
           "." + std::to_string(webkit_get_micro_version());
}

void WebView::prepareEngine()
{
    // The network session, and with it the network process, comes with the
    // first web view: the EGL probe is the web context's.
    webkit_web_context_get_default();
}

// The base class must receive the widget first, since webKitView() reads it back to find the
// content manager. mContent holds a further reference to that manager, and mCancellable adopts the
// one it was created with. Signals are connected last, when the members their handlers read have
// been initialised.
WebView::WebView()
    : View(newWebView()), mContent(toolkit::ObjectRef<WebKitUserContentManager>::share(
                              webkit_web_view_get_user_content_manager(webKitView()))),
      mCancellable(toolkit::ObjectRef<GCancellable>::adopt(g_cancellable_new()))
{
    gtk_widget_set_hexpand(widget(), TRUE);
    gtk_widget_set_vexpand(widget(), TRUE);
    connectSignals();
}

// Cancelling comes first, so pending asynchronous calls finish with a cancellation error and their
// completions are dropped. Their finishing callbacks may still run later, and for that reason they
// work only from the source object and their user data, not from this object.
WebView::~WebView()
{
    g_cancellable_cancel(mCancellable.get());
    // Matches the handlers by their user data, which is this for the signals connected in
    // connectSignals(). The message handlers sit on the content manager with an sHandler as their
    // data, so the loop below has to disconnect them one by one.
    g_signal_handlers_disconnect_by_data(widget(), this);
    for (auto const& handler : mHandlers)
    {
        g_signal_handler_disconnect(mContent.get(), handler->mSignal);
        // A handler has to be unregistered from the same world it was registered in, which is why
        // the entry keeps the world's name. An empty name stands for the pages' own world and is
        // passed as null.
        webkit_user_content_manager_unregister_script_message_handler(
            mContent.get(), handler->mName.c_str(),
            handler->mWorld.empty() ? nullptr : handler->mWorld.c_str());
    }
}

WebKitWebView* WebView::webKitView() const
{
    return WEBKIT_WEB_VIEW(widget());
}

// Connects the engine's signals once, from the constructor. The lambdas capture nothing, so the
// leading plus can turn them into plain function pointers, and the view reaches them as user data.
// In handlers that return a gboolean, TRUE ends the emission and FALSE lets the engine's default
// handling go on.
void WebView::connectSignals()
{
    g_signal_connect(widget(), "decide-policy",
                     G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, WebView* self) -> gboolean
                                {
                                    // Response decisions, such as whether to show or download a
                                    // reply, are left to the engine, as is everything while no
                                    // mDecide is set. The cast below relies on this check, since a
                                    // response decision is not a navigation decision.
                                    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE || !self->mDecide)
                                        return FALSE;
                                    WebKitNavigationAction* action =
                                        webkit_navigation_policy_decision_get_navigation_action(
                                            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                                    bool const newWindow =
                                        type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
                                    // Returning TRUE claims the decision, so it must have been
                                    // settled by use or ignore first. A new-window action that is
                                    // let through here leads on to the "create" signal below.
                                    if (self->mDecide(toAction(action, newWindow)))
                                        webkit_policy_decision_use(decision);
                                    else
                                        webkit_policy_decision_ignore(decision);
                                    return TRUE;
                                }),
                     this);
    g_signal_connect(widget(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, WebView* self)
                                {
                                    // Events other than these three, such as a redirect, select no
                                    // handler. WebKit also reports a load as finished after it has
                                    // failed, so with both callbacks set a failing load runs
                                    // mOnFailed and then mOnFinished; mOnFinished alone does not
                                    // mean success.
                                    std::function<void()> const* handler =
                                        event == WEBKIT_LOAD_STARTED     ? &self->mOnStarted
                                        : event == WEBKIT_LOAD_COMMITTED ? &self->mOnCommitted
                                        : event == WEBKIT_LOAD_FINISHED  ? &self->mOnFinished
                                                                         : nullptr;
                                    if (handler && *handler)
                                        (*handler)();
                                }),
                     this);
    g_signal_connect(widget(), "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char const* uri, GError* error,
                                    WebView* self) -> gboolean
                                {
                                    // Without a callback the engine shows its own error page. With
                                    // one, the TRUE returned below suppresses that page, and
                                    // showing the failure is up to the application.
                                    if (!self->mOnFailed)
                                        return FALSE;
                                    self->mOnFailed({uri ? uri : "", g_quark_to_string(error->domain),
                                                     error->code, error->message});
                                    return TRUE;
                                }),
                     this);
    g_signal_connect(
        widget(), "authenticate",
        G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, WebView* self) -> gboolean
                   {
                       // Without a callback the challenge goes to the engine's default handling.
                       // With one, it is settled before the handler returns: the answer is given
                       // synchronously, either as a credential or as a cancellation.
                       if (!self->mOnAuthenticate)
                           return FALSE;
                       sAuthenticationChallenge challenge;
                       challenge.mHost = webkit_authentication_request_get_host(request);
                       challenge.mPort = webkit_authentication_request_get_port(request);
                       if (char const* realm = webkit_authentication_request_get_realm(request))
                           challenge.mRealm = realm;
                       challenge.mMethod =
                           authenticationMethod(webkit_authentication_request_get_scheme(request));
                       challenge.mForProxy = webkit_authentication_request_is_for_proxy(request);
                       challenge.mRetry = webkit_authentication_request_is_retry(request);
                       if (auto credential = self->mOnAuthenticate(challenge))
                       {
                           // The credential is not to be remembered by the engine, so the
                           // application may be asked again. The request makes its own copy, and
                           // the local one is freed here.
                           WebKitCredential* answer =
                               webkit_credential_new(credential->mUser.c_str(), credential->mPassword.c_str(),
                                                     WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
                           webkit_authentication_request_authenticate(request, answer);
                           webkit_credential_free(answer);
                       }
                       else
                           webkit_authentication_request_cancel(request);
                       return TRUE;
                   }),
        this);
    g_signal_connect(
        widget(), "script-dialog",
        G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, WebView* self) -> gboolean
                   {
                       // The engine's own dialogs would block in windows of their own.
                       if (!self->mOnScriptDialog)
                           return TRUE;
                       sScriptDialog request;
                       // An alert has no case because kAlert is the initial type. Only a prompt
                       // has a default text, and asking another type of dialog for it would be a
                       // misuse of the WebKit call.
                       switch (webkit_script_dialog_get_dialog_type(dialog))
                       {
                       case WEBKIT_SCRIPT_DIALOG_CONFIRM:
                           request.mType = sScriptDialog::Type::kConfirm;
                           break;
                       case WEBKIT_SCRIPT_DIALOG_PROMPT:
                           request.mType = sScriptDialog::Type::kPrompt;
                           request.mDefaultText = webkit_script_dialog_prompt_get_default_text(dialog);
                           break;
                       case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
                           request.mType = sScriptDialog::Type::kBeforeUnload;
                           break;
                       default:
                           break;
                       }
                       request.mMessage = webkit_script_dialog_get_message(dialog);
                       sScriptDialogAnswer const answer = self->mOnScriptDialog(request);
                       // Each type takes its answer differently. For a prompt, the text is set
                       // only when confirmed: a confirmed empty answer gives the page an empty
                       // string, while a dismissed one leaves the text unset and the page gets
                       // null. The confirm and before-unload types take a yes or no, and an alert
                       // takes nothing.
                       if (request.mType == sScriptDialog::Type::kPrompt)
                       {
                           if (answer.mConfirmed)
                               webkit_script_dialog_prompt_set_text(dialog, answer.mText.c_str());
                       }
                       else if (request.mType != sScriptDialog::Type::kAlert)
                           webkit_script_dialog_confirm_set_confirmed(dialog, answer.mConfirmed);
                       return TRUE;
                   }),
        this);
    g_signal_connect(
        widget(), "create",
        G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, WebView* self) -> GtkWidget*
                   {
                       // The callback is only told about the request. Returning null tells the
                       // engine that there is no view for it, so a page calling window.open() gets
                       // no window; an application that wants to show the target has to load mUrl
                       // itself.
                       if (self->mOnCreate)
                           self->mOnCreate(toAction(action, true));
                       return nullptr;
                   }),
        this);
    g_signal_connect(widget(), "close",
                     G_CALLBACK(+[](WebKitWebView*, WebView* self)
                                {
                                    if (self->mOnClose)
                                        self->mOnClose();
                                }),
                     this);
    g_signal_connect(widget(), "context-menu",
                     G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*,
                                    WebView* self) -> gboolean
                                {
                                    if (self->mDownloadItemsHidden)
                                        removeDownloadItems(menu);
                                    // FALSE lets the engine show the menu, now without the removed
                                    // items. TRUE would suppress the whole menu.
                                    return FALSE;
                                }),
                     this);
    g_signal_connect(widget(), "notify::title",
                     G_CALLBACK(+[](WebKitWebView*, GParamSpec*, WebView* self)
                                {
                                    if (self->mOnTitle)
                                        self->mOnTitle(self->title());
                                }),
                     this);
}

void WebView::loadUrl(std::string const& url)
{
    webkit_web_view_load_uri(webKitView(), url.c_str());
}

// An empty base address is passed as null, which leaves the engine's default of about:blank.
// Relative links in the HTML then have nothing to resolve against.
void WebView::loadHtml(std::string const& html, std::string const& baseUrl)
{
    webkit_web_view_load_html(webKitView(), html.c_str(), baseUrl.empty() ? nullptr : baseUrl.c_str());
}

void WebView::reload()
{
    webkit_web_view_reload(webKitView());
}

void WebView::reloadFromOrigin()
{
    webkit_web_view_reload_bypass_cache(webKitView());
}

void WebView::stopLoading()
{
    webkit_web_view_stop_loading(webKitView());
}

bool WebView::canGoBack() const
{
    return webkit_web_view_can_go_back(webKitView());
}

bool WebView::canGoForward() const
{
    return webkit_web_view_can_go_forward(webKitView());
}

void WebView::goBack()
{
    webkit_web_view_go_back(webKitView());
}

void WebView::goForward()
{
    webkit_web_view_go_forward(webKitView());
}

std::string WebView::url() const
{
    char const* uri = webkit_web_view_get_uri(webKitView());
    // The engine has no address before the first load, and null must not reach the std::string, so
    // it becomes an empty string. title() does the same for a page without a title.
    return uri ? uri : "";
}

std::string WebView::title() const
{
    char const* title = webkit_web_view_get_title(webKitView());
    return title ? title : "";
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    webkit_settings_set_enable_javascript(webkit_web_view_get_settings(webKitView()), enabled);
}

// An empty string is passed as null, which restores the engine's default user agent. userAgent()
// then returns that default and not an empty string.
void WebView::setUserAgent(std::string const& userAgent)
{
    webkit_settings_set_user_agent(webkit_web_view_get_settings(webKitView()),
                                   userAgent.empty() ? nullptr : userAgent.c_str());
}

std::string WebView::userAgent() const
{
    return webkit_settings_get_user_agent(webkit_web_view_get_settings(webKitView()));
}

void WebView::setDeveloperExtrasEnabled(bool enabled)
{
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(webKitView()), enabled);
}

void WebView::addUserScriptAtDocumentStart(std::string const& source, bool topFrameOnly,
                                           std::string const& world)
{
    auto const frames =
        topFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    // Scripts for a named world need a different constructor. The two null lists at the end are
    // the allowed and blocked address patterns; without them the script is injected whatever the
    // page's address. The manager keeps its own reference once the script is added, so the local
    // one is dropped.
    WebKitUserScript* script =
        world.empty() ? webkit_user_script_new(source.c_str(), frames,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
                      : webkit_user_script_new_for_world(source.c_str(), frames,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                         world.c_str(), nullptr, nullptr);
    webkit_user_content_manager_add_script(mContent.get(), script);
    webkit_user_script_unref(script);
}

// Removes the scripts of all worlds at once. Script message handlers are not affected and stay
// registered until they are removed by name.
void WebView::removeAllUserScripts()
{
    webkit_user_content_manager_remove_all_scripts(mContent.get());
}

void WebView::addScriptMessageHandler(std::string const& name,
                                      std::function<void(std::string const&)> handler,
                                      std::string const& world)
{
    // A name has at most one handler, whatever its world: the signal's detail carries only the
    // name, so two entries for "log" in different worlds would both be called for one message.
    // Adding a name again therefore replaces the earlier handler, even one from another world.
    removeScriptMessageHandler(name);
    // The entry lives on the heap because its address is the signal's user data. It has to stay
    // put when mHandlers grows, which moves the unique_ptrs but not the objects they point to.
    auto entry = std::make_unique<sHandler>(sHandler{name, world, std::move(handler), 0});
    std::string const signal = "script-message-received::" + name;
    // The signal is connected before the name is registered, so no message can arrive while nobody
    // is listening.
    entry->mSignal = g_signal_connect(mContent.get(), signal.c_str(),
                                      G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* value, sHandler* h)
                                                 { h->mHandler(toJson(value)); }),
                                      entry.get());
    webkit_user_content_manager_register_script_message_handler(mContent.get(), name.c_str(),
                                                                world.empty() ? nullptr : world.c_str());
    mHandlers.push_back(std::move(entry));
}

// Does nothing for an unknown name. The signal is disconnected before the entry is erased, since
// it holds a raw pointer to that entry. Returning right after the erase keeps the invalidated
// iterator from being used, and is enough because names are unique in the list.
void WebView::removeScriptMessageHandler(std::string const& name)
{
    for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it)
        if ((*it)->mName == name)
        {
            g_signal_handler_disconnect(mContent.get(), (*it)->mSignal);
            webkit_user_content_manager_unregister_script_message_handler(
                mContent.get(), name.c_str(), (*it)->mWorld.empty() ? nullptr : (*it)->mWorld.c_str());
            mHandlers.erase(it);
            return;
        }
}

void WebView::evaluateJavaScript(
    std::string const& script,
    std::function<void(std::optional<std::string> const&, std::string const&)> completion)
{
    using Completion = std::function<void(std::optional<std::string> const&, std::string const&)>;
    // The script's length is passed along, so it is not measured by a terminating zero. The null
    // world means the script runs among the page's own globals and does not see those of a named
    // world.
    webkit_web_view_evaluate_javascript(
        webKitView(), script.c_str(), gssize(script.size()), nullptr, nullptr, mCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            std::unique_ptr<sPending<Completion>> pending(static_cast<sPending<Completion>*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (value)
            {
                // The value is owned by this callback. It is turned into text before it is
                // released, and released before the completion runs.
                std::string const json = toJson(value);
                g_object_unref(value);
                if (pending->mCompletion)
                    pending->mCompletion(json, {});
                return;
            }
            // The message must be copied before wasCancelled() frees the error. A cancellation is
            // not reported; any other failure reaches the completion as nullopt with the message.
            std::string const message = error ? error->message : "The script failed.";
            if (!wasCancelled(error) && pending->mCompletion)
                pending->mCompletion(std::nullopt, message);
        },
        new sPending<Completion>{std::move(completion)});
}

void WebView::snapshot(std::function<void(toolkit::ObjectRef<GdkTexture> const&)> completion)
{
    using Completion = std::function<void(toolkit::ObjectRef<GdkTexture> const&)>;
    webkit_web_view_get_snapshot(
        webKitView(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, mCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            std::unique_ptr<sPending<Completion>> pending(static_cast<sPending<Completion>*>(data));
            GError* error = nullptr;
            auto texture = toolkit::ObjectRef<GdkTexture>::adopt(
                webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error));
            // A failure other than cancellation still runs the completion, with a null texture, so
            // the caller has to check for null.
            if (!wasCancelled(error) && pending->mCompletion)
                pending->mCompletion(texture);
        },
        new sPending<Completion>{std::move(completion)});
}

void WebView::clearWebsiteData(std::function<void()> done)
{
    clearWebsiteData(DataKind::kAll, std::move(done));
}

void WebView::removeWebsiteDataForHosts(std::vector<std::string> const& hosts, std::function<void()> done)
{
    removeWebsiteData(
        DataKind::kAll,
        [hosts](std::string const& site)
        { return std::find(hosts.begin(), hosts.end(), site) != hosts.end(); },
        std::move(done));
}

void WebView::clearWebsiteData(DataKind kind, std::function<void()> done)
{
    // The time span of 0 sets no limit on age, so data of the chosen kind is cleared however old
    // it is. Errors other than cancellation are not passed on: done means that the attempt has
    // ended, not that it succeeded.
    webkit_website_data_manager_clear(
        dataManager(webKitView()), dataTypes(kind), 0, mCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            std::unique_ptr<sPending<std::function<void()>>> pending(
                static_cast<sPending<std::function<void()>>*>(data));
            GError* error = nullptr;
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
            if (!wasCancelled(error) && pending->mCompletion)
                pending->mCompletion();
        },
        new sPending<std::function<void()>>{std::move(done)});
}

// Works in two asynchronous steps: fetch the sites that hold data of this kind, then remove those
// whose names match. The predicate must hold a function, as it is called without a check, whereas
// done may be empty.
void WebView::removeWebsiteData(DataKind kind, std::function<bool(std::string const&)> matches,
                                std::function<void()> done)
{
    // Carries the request across both steps. It is freed after a cancelled fetch, or else handed
    // on to the removal, whose callback frees it. Keeping mTypes makes the second step remove just
    // the types that were fetched: with kCookies, a matching site loses its cookies but keeps its
    // disk cache.
    struct sRemoval
    {
        WebKitWebsiteDataTypes mTypes;
        std::function<bool(std::string const&)> mMatches;
        std::function<void()> mDone;
    };
    webkit_website_data_manager_fetch(
        dataManager(webKitView()), dataTypes(kind), mCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data)
        {
            auto* removal = static_cast<sRemoval*>(data);
            auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(source);
            GError* error = nullptr;
            GList* all = webkit_website_data_manager_fetch_finish(manager, result, &error);
            if (wasCancelled(error))
            {
                delete removal;
                return;
            }
            GList* matching = nullptr;
            for (GList* item = all; item; item = item->next)
            {
                auto* entry = static_cast<WebKitWebsiteData*>(item->data);
                // The matching list only borrows the entries; the references stay with the fetched
                // list. That is why at the end g_list_free releases the nodes of one list, while
                // g_list_free_full also drops the references held by the other.
                if (removal->mMatches(webkit_website_data_get_name(entry)))
                    matching = g_list_prepend(matching, entry);
            }
            webkit_website_data_manager_remove(
                manager, removal->mTypes, matching, nullptr,
                [](GObject* s, GAsyncResult* r, gpointer d)
                {
                    std::unique_ptr<sRemoval> finished(static_cast<sRemoval*>(d));
                    webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(s), r, nullptr);
                    if (finished->mDone)
                        finished->mDone();
                },
                removal);
            g_list_free(matching);
            g_list_free_full(all, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
        },
        new sRemoval{dataTypes(kind), std::move(matches), std::move(done)});
}

} // namespace platform::web
