/*
 * Keeps a window model and its toolkit window in step, in both directions. Model events arrive
 * through the handlers made in subscribe and change the toolkit window; what the user or the
 * desktop does arrives through the reports set in connectReports and is written into the model.
 * Flags raised around those writes stop a change from being sent back to where it came from. The
 * toolkit window is built in displayableWillChange, shown in displayableChanged and taken down in
 * closeWindow. While there is none, model changes mostly pass without effect, because building
 * reads the model's current values.
 */
#include "ui/native/cGtkWindow.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "imaging/cImage.h"
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/HeaderBar.h"
#include "ui/WindowRules.h"
#include "ui/cModalFrame.h"
#include "ui/native/GtkImages.h"
#include "ui/native/cGtkView.h"
#include "ui/native/cGtkWindowKeys.h"
#include "ui/native/cMonitorDescriptor.h"
#include "ui/native/cNativePanel.h"

#include <gtk/gtk.h>

namespace zopUI
{

namespace
{
platform::toolkit::sSize toolkitSize(Size const& size)
{
    return {double(size.width), double(size.height)};
}
} // namespace

cGtkWindow::cGtkWindow(cComponent& window, unsigned styleMask) : cNativeWindow(window), mStyleMask(styleMask)
{
    // The component need not be a cWindow; without one nothing is subscribed, and the methods that
    // ask getWindow return early or use a fallback.
    if (auto* model = dynamic_cast<cWindow*>(&window))
    {
        model->setFullScreenCapable(true);
        subscribe(*model);
    }
}

cGtkWindow::~cGtkWindow()
{
    // The handlers capture this, so they are disconnected before the object goes, if the model
    // still exists.
    if (auto window = getWindow())
        unsubscribe(*window);
    closeWindow();
}

std::shared_ptr<cWindow> cGtkWindow::getWindow() const
{
    return std::dynamic_pointer_cast<cWindow>(getComponent());
}

// Handlers are registered under this, the key by which unsubscribe finds them. Some run without a
// toolkit window, so each path that uses mWindow tests it.
void cGtkWindow::subscribe(cWindow& window)
{
    window.maximumSizeChanged.connect(this,
                                      [this](Size const& size, Size const&)
                                      {
                                          if (mWindow)
                                              mWindow->setMaxSize(toolkitSize(size));
                                          // Runs even without a toolkit window: the style mask is
                                          // kept up to date and applied when one is built.
                                          checkCanResize();
                                      });
    window.minimumSizeChanged.connect(this,
                                      [this](Size const& size, Size const&)
                                      {
                                          if (mWindow)
                                              mWindow->setMinSize(toolkitSize(size));
                                          checkCanResize();
                                      });
    window.activeChanged.connect(this,
                                 [this](bool active)
                                 {
                                     // When GTK itself reports the activation, its window is
                                     // already active, and this test keeps it from being presented
                                     // again.
                                     if (active && mWindow && !gtk_window_is_active(mWindow->gtkWindow()))
                                         toFront();
                                 });
    window.closableChanged.connect(this, [this](bool closable)
                                   { closable ? addStyleMask(kClosable) : removeStyleMask(kClosable); });
    window.closedChanged.connect(this,
                                 [this](bool closed)
                                 {
                                     // During a close asked for by the user, GTK is still handling
                                     // the request, so the window must not be destroyed here;
                                     // finishUserClose leads to that later.
                                     if (closed && !mUserClosing)
                                         closeWindow();
                                 });
    window.fullScreenChanged.connect(this,
                                     [this](bool fullScreen)
                                     {
                                         // Skips a change that came from the window itself, and
                                         // one the window already shows.
                                         if (mWindow && !mReporting && mWindow->isFullScreen() != fullScreen)
                                             mWindow->setFullScreen(fullScreen);
                                     });
    window.windowStateChanged.connect(this,
                                      [this](int state)
                                      {
                                          if (!mReporting)
                                              applyWindowState(state);
                                      });
    window.resizableChanged.connect(this, [this](bool) { checkCanResize(); });
    window.titleChanged.connect(this, [this](zopCore::cString const&) { applyTitle(); });
    // The mark may be set from any thread; the window changes on the main thread.
    window.documentEditedChanged.connect(this,
                                         [this](bool)
                                         {
                                             if (zopCore::cSystem::isMainThread())
                                                 applyTitle();
                                             else
                                                 zopCore::cThreadBoundary::callAndWait([this]
                                                                                       { applyTitle(); });
                                         });
    window.backgroundImageChanged.connect(this,
                                          [this](cWindow::ImagePtr const&) { updateBackgroundImageView(); });
    window.backgroundImageScalingChanged.connect(this, [this](int) { updateBackgroundImageView(); });
}

// The counterpart of subscribe: a signal connected there needs its line here, or its handler would
// run with a dangling this.
void cGtkWindow::unsubscribe(cWindow& window)
{
    window.maximumSizeChanged.disconnect(this);
    window.minimumSizeChanged.disconnect(this);
    window.activeChanged.disconnect(this);
    window.closableChanged.disconnect(this);
    window.closedChanged.disconnect(this);
    window.fullScreenChanged.disconnect(this);
    window.windowStateChanged.disconnect(this);
    window.resizableChanged.disconnect(this);
    window.titleChanged.disconnect(this);
    window.documentEditedChanged.disconnect(this);
    window.backgroundImageChanged.disconnect(this);
    window.backgroundImageScalingChanged.disconnect(this);
}

void cGtkWindow::addStyleMask(unsigned bits)
{
    // Nothing is applied when all the bits are set already: a mask of 0101 with bits 0100 stays
    // 0101.
    if ((mStyleMask | bits) == mStyleMask)
        return;
    mStyleMask |= bits;
    applyStyle();
}

void cGtkWindow::removeStyleMask(unsigned bits)
{
    // One set bit among those given is enough to go on: 0101 without 0110 becomes 0001, while 0101
    // without 0010 is unchanged and returns.
    if ((mStyleMask & ~bits) == mStyleMask)
        return;
    mStyleMask &= ~bits;
    applyStyle();
}

void cGtkWindow::checkCanResize()
{
    auto const window = getWindow();
    if (!window)
        return;
    // Equal limits leave no size to choose, so a resizable window with both limits at 400 by 300
    // is treated as fixed.
    if (window->isResizable() && window->getMaximumSize() != window->getMinimumSize())
        addStyleMask(kResizable | kMinimizable);
    else
        removeStyleMask(kResizable | kMinimizable);
}

void cGtkWindow::applyStyle()
{
    // The mask outlives the toolkit window; displayableWillChange calls this again once a new one
    // exists.
    if (!mWindow)
        return;
    GtkWindow* const window = mWindow->gtkWindow();
    gtk_window_set_decorated(window, (mStyleMask & kTitled) != 0);
    gtk_window_set_deletable(window, (mStyleMask & kClosable) != 0);
    gtk_window_set_resizable(window, (mStyleMask & kResizable) != 0);
}

zopCore::cString cGtkWindow::shownTitle() const
{
    auto const window = getWindow();
    return window ? window->getTitle() : zopCore::cString();
}

void cGtkWindow::applyTitle()
{
    auto const window = getWindow();
    if (!window || !mWindow)
        return;
    std::string const title = shownTitle().toStdString();
    // An edited document named Notes shows as *Notes; an empty title stays empty, without a lone
    // star.
    mWindow->setTitle(window->isDocumentEdited() && !title.empty() ? "*" + title : title);
}

void cGtkWindow::toFront()
{
    if (mWindow)
        mWindow->show();
}

std::unique_ptr<cNativeView> cGtkWindow::createView()
{
    return makeContainerView();
}

// Builds the toolkit window without showing it. The flag is tested after the base class has had it
// by reference, so a value changed there counts.
void cGtkWindow::displayableWillChange(bool& displayable)
{
    cNativeWindow::displayableWillChange(displayable);
    auto const window = getWindow();
    auto* const content = dynamic_cast<cGtkView*>(getView());
    if (!displayable || !window || !content)
        return;
    mWindow = std::make_unique<platform::toolkit::Window>();
    mWindow->setContentView(content->view());
    // A dialog takes its keys itself.
    if (!std::dynamic_pointer_cast<cModalFrame>(window))
        attachWindowKeys(mWindow->gtkWindow(), window);
    applyTitle();
    // A window with menus shows them in its header bar, made before the window
    // is first shown (GTK re-realises a window whose title bar changes later).
    if (window->getMenuBar())
        platform::toolkit::windowHeaderBar(mWindow->gtkWindow());
    mWindow->setMinSize(toolkitSize(window->getMinimumSize()));
    mWindow->setMaxSize(toolkitSize(window->getMaximumSize()));
    mWindow->setContentSize(toolkitSize({window->getBounds().width, window->getBounds().height}));
    // A window still at the origin is left where the desktop puts it.
    if (Bounds const bounds = window->getBounds(); bounds.x != 0 || bounds.y != 0)
        mWindow->setPosition(bounds.x, bounds.y);
    // Raised before the reports are connected: until displayableChanged has applied the model's
    // state, state reports are ignored. Otherwise the new window's plain state could overwrite a
    // zoomed or minimized one in the model.
    mCreating = true;
    connectReports();
    checkCanResize();
    // Needed besides checkCanResize, which applies the style just when it changes the mask.
    applyStyle();
    updateBackgroundImageView();
}

// These callbacks capture this; closeWindow clears every one of them before the window goes, so a
// report added here needs clearing there.
void cGtkWindow::connectReports()
{
    mWindow->setShouldClose([this] { return userAsksToClose(); });
    mWindow->setOnResized([this](platform::toolkit::sSize const& size) { userResized(size); });
    mWindow->setOnActiveChanged(
        [this](bool active)
        {
            auto model = getWindow();
            // Losing activity to a modal dialog of this window is not passed on; gaining it is.
            if (model && (active || !hasModalChild()))
                model->setActive(active);
        });
    // Both reports combine the same two facts, the last reported minimized flag and the window's
    // present maximized state. Restoring a minimized window that is still maximized thus passes
    // false and true.
    auto const reportState = [this]
    { userChangedState(windowStateOf(mMinimizedShown, mWindow->isMaximized())); };
    mWindow->setOnMinimizedChanged(
        [this, reportState](bool minimized)
        {
            mMinimizedShown = minimized;
            reportState();
        });
    mWindow->setOnMaximizedChanged([reportState](bool) { reportState(); });
    mWindow->setOnFullScreenChanged([this](bool fullScreen) { userChangedFullScreen(fullScreen); });
    mWindow->setOnFocusChanged([this](GtkWidget* focus) { focusMoved(focus); });
}

void cGtkWindow::displayableChanged(bool displayable)
{
    // The toolkit window goes before the base class handles the change.
    if (!displayable)
        closeWindow();
    cNativeWindow::displayableChanged(displayable);
    auto const window = getWindow();
    if (!displayable || !mWindow || !window)
        return;
    if (window->isVisible())
        mWindow->show();
    // The model's state is applied while mCreating is still set; from the next line on, state
    // reports are taken as the user's and reach the model.
    applyWindowState(window->getWindowState());
    mCreating = false;
}

void cGtkWindow::visibleChanged(bool visible)
{
    cNativeWindow::visibleChanged(visible);
    auto const window = getWindow();
    if (!mWindow || !window)
        return;
    // Decided by whether the window is showing, not by the argument.
    window->isShowing() ? mWindow->show() : mWindow->hide();
}

void cGtkWindow::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeWindow::boundsChanged(bounds, old);
    // Position and size are sent separately, each when it changed. After a user's resize
    // mReporting is set, so nothing goes back to the window, but the background picture is still
    // laid out anew below.
    if (mWindow && !mReporting && (bounds.x != old.x || bounds.y != old.y))
        mWindow->setPosition(bounds.x, bounds.y);
    if (bounds.width == old.width && bounds.height == old.height)
        return;
    if (mWindow && !mReporting)
        mWindow->setContentSize(toolkitSize({bounds.width, bounds.height}));
    updateBackgroundImageView();
}

std::optional<Bounds> cGtkWindow::getScreenVisibleFrame() const
{
    // Before the toolkit window exists a null window is passed; an empty answer falls back to the
    // main monitor, and without that there is no frame.
    cMonitorDescriptor monitor =
        cMonitorDescriptor::getMonitorForNativeWindow(mWindow ? mWindow->gtkWindow() : nullptr);
    if (monitor.isEmpty())
        monitor = cMonitorDescriptor::getMainMonitor();
    if (monitor.isEmpty())
        return std::nullopt;
    return monitor.getVisibleFrameInPoints();
}

void cGtkWindow::applyWindowState(int state)
{
    if (!mWindow)
        return;
    if (state == kWindowMinimized)
        mWindow->minimize();
    else
        mWindow->setMaximized(state == kWindowZoomed);
}

// May be called repeatedly: the destructor, a closed model and the end of being displayable all
// lead here, and without a window it returns at once.
void cGtkWindow::closeWindow()
{
    if (!mWindow)
        return;
    // The reports are cleared first, so that events raised by taking the window down do not reach
    // the model as the user's doing.
    mWindow->setShouldClose({});
    mWindow->setOnResized({});
    mWindow->setOnActiveChanged({});
    mWindow->setOnMinimizedChanged({});
    mWindow->setOnMaximizedChanged({});
    mWindow->setOnFullScreenChanged({});
    mWindow->setOnFocusChanged({});
    removeBackgroundView();
    // The content view belongs to the peer, so its widget is taken out before the window is
    // destroyed.
    gtk_window_set_child(mWindow->gtkWindow(), nullptr);
    mWindow.reset();
    // The focus report is cleared by now, so the loss of focus is passed on by hand; this clears
    // the focus owner of the window and of a focused popup.
    focusMoved(nullptr);
}

// The close button asks the model; a refusal keeps the window open. An
// accepted close hides the window at once; the window is let go, and the
// component made not displayable, once GTK has finished with the request.
bool cGtkWindow::userAsksToClose()
{
    auto const window = getWindow();
    if (!window)
        return true;
    // Keeps the closedChanged handler from destroying the window inside its own close request.
    mUserClosing = true;
    window->setClosed(true);
    mUserClosing = false;
    // The model refuses by staying not closed after setClosed(true).
    if (!window->isClosed())
        return false;
    // The peer may be gone before the idle call runs, so the call holds a weak pointer; GLib
    // deletes this copy once the source is removed.
    auto* peer = new std::weak_ptr<cNativeComponent>(weak_from_this());
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean
        {
            if (auto locked = std::static_pointer_cast<cGtkWindow>(
                    static_cast<std::weak_ptr<cNativeComponent>*>(data)->lock()))
                locked->finishUserClose();
            return G_SOURCE_REMOVE;
        },
        peer, [](gpointer data) { delete static_cast<std::weak_ptr<cNativeComponent>*>(data); });
    return true;
}

void cGtkWindow::finishUserClose()
{
    // Checked again because the model may have been reopened since the request. Making it not
    // displayable brings control to displayableChanged, which closes the window.
    if (auto window = getWindow(); window && window->isClosed())
        window->setDisplayable(false);
}

void cGtkWindow::userResized(platform::toolkit::sSize const& size)
{
    auto const window = getWindow();
    // An empty size is not stored, so the model keeps its last real one.
    if (!window || size.mWidth <= 0 || size.mHeight <= 0)
        return;
    Bounds bounds = window->getBounds();
    // Fractions are dropped, 800.6 becoming 800, and the position stays as the model has it.
    bounds.width = int(size.mWidth);
    bounds.height = int(size.mHeight);
    // While this is set, boundsChanged does not send the size back to the window it came from.
    mReporting = true;
    window->setBounds(bounds);
    mReporting = false;
}

// A dialog running over the window takes the keys without making the window
// inactive for the application.
bool cGtkWindow::hasModalChild() const
{
    if (!mWindow)
        return false;
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint i = 0, n = g_list_model_get_n_items(windows); i < n; ++i)
    {
        auto* const window = static_cast<GtkWindow*>(g_list_model_get_item(windows, i));
        // The list returns a new reference, given up at once; the toplevel list keeps its own, so
        // the pointer stays valid for the tests below.
        g_object_unref(window);
        // All three must hold: a hidden dialog, or one belonging to another window, does not
        // count.
        if (gtk_window_get_transient_for(window) == mWindow->gtkWindow() && gtk_window_get_modal(window) &&
            gtk_widget_get_visible(GTK_WIDGET(window)))
            return true;
    }
    return false;
}

void cGtkWindow::userChangedState(int state)
{
    auto const window = getWindow();
    // States reported while the window is being set up are not the user's.
    if (!window || mCreating)
        return;
    mReporting = true;
    window->setWindowState(state);
    mReporting = false;
}

void cGtkWindow::userChangedFullScreen(bool fullScreen)
{
    auto const window = getWindow();
    if (!window)
        return;
    // Stops the fullScreenChanged handler from answering the window's own report.
    mReporting = true;
    window->setFullScreen(fullScreen);
    mReporting = false;
}

// The focus owner is the component of the focused widget, in the window or in
// a popup whose popover the window shows; the window itself is none. Without
// a focused widget (a closed window has none) there is no focus owner.
void cGtkWindow::focusMoved(GtkWidget* focus)
{
    auto const window = getWindow();
    auto owner = focus ? windowComponentOfWidget(focus) : nullptr;
    // The holder is the window at the root of the focused component: this one, or a popup's.
    // Without an owner it is this window.
    auto holder = owner ? std::dynamic_pointer_cast<cWindow>(owner->getRootContainer()) : nullptr;
    if (!holder)
        holder = window;
    // Focus on the window's own widget means that no component inside has it.
    if (owner == holder)
        owner = nullptr;
    // When focus goes from a popup's field to a button in this window, the popup loses its owner
    // here, and the window receives the button at the end.
    if (auto const popup = mFocusedPopup.lock(); popup && popup != holder)
        popup->setFocusOwner(nullptr);
    mFocusedPopup.reset();
    if (holder != window)
    {
        mFocusedPopup = holder;
        // One focus, one owner: while a popup holds it, this window has none.
        if (window)
            window->setFocusOwner(nullptr);
    }
    if (holder)
        holder->setFocusOwner(owner);
}

void cGtkWindow::removeBackgroundView()
{
    if (mBackground)
        mBackground->removeFromSuperview();
    mBackground.reset();
}

// The picture lies behind the children, centred in the content area.
void cGtkWindow::updateBackgroundImageView()
{
    auto const window = getWindow();
    auto* const content = toolkitView<platform::toolkit::FrameContainer>(*this);
    auto const image = window ? window->getBackgroundImage() : nullptr;
    // Also the way a picture disappears: a model without an image, or a peer without a window,
    // drops the view.
    if (!mWindow || !content || !image)
    {
        removeBackgroundView();
        return;
    }
    auto const texture = newTexture(*image);
    if (!texture)
        return;
    // The picture view is made once; a later image or scaling just changes its paintable and
    // frame.
    if (!mBackground)
    {
        mBackground = std::make_unique<platform::toolkit::View>(gtk_picture_new());
        GtkWidget* const picture = mBackground->widget();
        // The frame set below already has the scaled size, so the picture simply fills it;
        // allowing it to shrink lets that frame be smaller than the image.
        gtk_picture_set_content_fit(GTK_PICTURE(picture), GTK_CONTENT_FIT_FILL);
        gtk_picture_set_can_shrink(GTK_PICTURE(picture), TRUE);
        // Clicks pass through the picture to what lies beneath it.
        gtk_widget_set_can_target(picture, FALSE);
        content->addSubview(*mBackground);
        // Inserting after no sibling makes the picture the first child, which GTK draws first and
        // so behind the others.
        gtk_widget_insert_after(picture, content->widget(), nullptr);
    }
    gtk_picture_set_paintable(GTK_PICTURE(mBackground->widget()), GDK_PAINTABLE(texture.get()));
    Bounds const bounds = window->getBounds();
    Size const area{bounds.width, bounds.height};
    Size const drawn = backgroundImageSize(window->getBackgroundImageScaling(), area,
                                           {int(image->getWidth()), int(image->getHeight())});
    // An area of 800 by 600 and a drawn size of 400 by 300 put the corner at (200, 150). A picture
    // 1000 wide starts at -100 and overhangs equally on both sides. Dividing by 2.0 keeps halves:
    // 401 spare units give 200.5.
    platform::toolkit::sRect const frame{(area.width - drawn.width) / 2.0, (area.height - drawn.height) / 2.0,
                                         double(drawn.width), double(drawn.height)};
    mBackground->setFrame(frame);
}

} // namespace zopUI
