#include "ui/cWindow.h"

#include "ui/SetterPatterns.h"
#include "ui/cMenu.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cToolbar.h"

#include <utility>

namespace zopUI
{

cWindow::cWindow(zopCore::cString title) : cContainer(true), mTitle(std::move(title)) {}

// The window leaves the screen while its own part still exists, so that the
// peer and the children hear it from a complete window. A menu bar that
// outlives the window no longer names it.
cWindow::~cWindow()
{
    setDisplayable(false);
    if (mMenuBar && mMenuBar->window() == this)
        mMenuBar->setWindow(nullptr);
}

std::shared_ptr<cNativeWindow> cWindow::getNativeWindow() const
{
    return std::dynamic_pointer_cast<cNativeWindow>(getNativeComponent());
}

void cWindow::setChildrenDisplayable(bool displayable)
{
    cContainer::setChildrenDisplayable(displayable);
    if (auto const bar = getMenuBar())
        bar->setDisplayable(displayable);
    if (mToolbar)
        mToolbar->setDisplayable(displayable);
    if (!displayable)
        return;
    if (mPlacement != kPlacementNone)
        applyPlacement();
    // A window closed before can be shown again.
    mClosed = false;
}

// The reference is the relative-to component's rectangle on screen when it
// lives in another root, else the usable area of the window's screen.
std::optional<Bounds> cWindow::placementReference() const
{
    auto const relative = getRelativeTo();
    if (auto const window = std::dynamic_pointer_cast<cWindow>(relative))
    {
        auto const native = window->getNativeWindow();
        return native ? native->getScreenVisibleFrame() : std::nullopt;
    }
    if (relative)
    {
        auto const root = relative->getRootContainer();
        if (root && root.get() != this)
        {
            Location const inRoot = relative->getLocationIn(root);
            Bounds const rootBounds = root->getBounds();
            Bounds const own = relative->getBounds();
            return Bounds{inRoot.x + rootBounds.x, inRoot.y + rootBounds.y, own.width, own.height};
        }
    }
    auto const native = getNativeWindow();
    return native ? native->getScreenVisibleFrame() : std::nullopt;
}

void cWindow::applyPlacement()
{
    auto const reference = placementReference();
    if (!reference)
        return;
    Bounds const bounds = getBounds();
    int const x = reference->x + reference->width / 2 - bounds.width / 2;
    int y = bounds.y;
    if (mPlacement == kPlacementCentered)
        y = reference->y + reference->height / 2 - bounds.height / 2;
    else if (mPlacement == kPlacementUpperThird)
        y = reference->y + reference->height / 3 - bounds.height / 2;
    setBounds({x, y, bounds.width, bounds.height});
}

void cWindow::setFocusOwner(std::shared_ptr<cComponent> const& owner)
{
    auto const old = getFocusOwner();
    if (owner == old)
        return;
    if (old)
        old->focusChanged.fire(false);
    mFocusOwner = owner;
    focusOwnerChanged.fire(owner);
    if (owner)
        owner->focusChanged.fire(true);
}

void cWindow::setActive(bool active)
{
    changeVetoableProperty(mActive, active, activeWillChange, activeChanged);
}

void cWindow::setBackgroundImage(ImagePtr image)
{
    changeProperty(mBackgroundImage, std::move(image), backgroundImageChanged);
}

void cWindow::setBackgroundImageScaling(int scaling)
{
    changeProperty(mBackgroundImageScaling, scaling, backgroundImageScalingChanged);
}

void cWindow::setCancelHandler(std::shared_ptr<cCancelHandler> handler)
{
    changeProperty(mCancelHandler, std::move(handler), cancelHandlerChanged);
}

void cWindow::setPlacement(int placement)
{
    changeProperty(mPlacement, placement, placementChanged);
}

void cWindow::setClosed(bool closed)
{
    changeVetoableProperty(mClosed, closed, closedWillChange, closedChanged);
}

void cWindow::setClosable(bool closable)
{
    changeProperty(mClosable, closable, closableChanged);
}

void cWindow::setDocumentEdited(bool edited)
{
    changeProperty(mDocumentEdited, edited, documentEditedChanged);
}

void cWindow::setFullScreenCapable(bool capable)
{
    changeVetoableProperty(mFullScreenCapable, capable, fullScreenCapableWillChange,
                           fullScreenCapableChanged);
}

void cWindow::setFullScreen(bool fullScreen)
{
    changeProperty(mFullScreen, fullScreen, fullScreenChanged);
}

void cWindow::setWindowState(int state)
{
    changeVetoableProperty(mWindowState, state, windowStateWillChange, windowStateChanged);
}

void cWindow::setResizable(bool resizable)
{
    changeProperty(mResizable, resizable, resizableChanged);
}

void cWindow::setMenuBar(std::shared_ptr<cMenuBar> const& bar)
{
    auto const old = getMenuBar();
    if (bar == old)
        return;
    // The new bar is stored first: the bars' window links call back here and
    // then find the change already made.
    mMenuBar = bar;
    if (old)
    {
        old->setDisplayable(false);
        if (old->window() == this)
            old->setWindow(nullptr);
    }
    if (bar)
    {
        bar->setWindow(this);
        bar->initialize();
        bar->setDisplayable(isDisplayable());
    }
    menuBarChanged.fire(bar, old);
}

void cWindow::setToolbar(std::shared_ptr<cToolbar> const& toolbar)
{
    if (toolbar == mToolbar)
        return;
    auto const old = std::exchange(mToolbar, toolbar);
    if (old)
    {
        old->setDisplayable(false);
        old->setWindow(nullptr);
    }
    if (toolbar)
    {
        toolbar->setWindow(std::static_pointer_cast<cWindow>(shared_from_this()));
        toolbar->setDisplayable(isDisplayable());
    }
    toolbarChanged.fire(toolbar, old);
}

void cWindow::setTitle(zopCore::cString const& title)
{
    changeProperty(mTitle, title, titleChanged);
}

void cWindow::disableScreenUpdatesUntilFlush()
{
    if (auto const native = getNativeWindow())
        native->disableScreenUpdatesUntilFlush();
}

void cWindow::toFront()
{
    if (auto const native = getNativeWindow())
        native->toFront();
}

void cWindow::animate(std::function<void()> const& change, std::function<void()> const& completion)
{
    if (auto const native = getNativeWindow())
        native->animate(change, completion);
}

cFrame::~cFrame()
{
    setDisplayable(false);
}

std::shared_ptr<cNativeComponent> cFrame::createNativeComponent()
{
    return cNativeComponentFactory::get().createFrame(*this);
}

void cFrame::setTitleVisible(bool visible)
{
    changeProperty(mTitleVisible, visible, titleVisibleChanged);
}

void cFrame::setStatusText(zopCore::cString const& text)
{
    changeProperty(mStatusText, text, statusTextChanged);
}

std::shared_ptr<cFrame> cFrame::create(zopCore::cString const& title)
{
    auto frame = std::make_shared<cFrame>(title);
    frame->initialize();
    return frame;
}

cWindow::ImagePtr cFrame::createWindowImage(int, zopMath::Color4<unsigned char> const&, int width) const
{
    auto const native = getNativeWindow();
    return native ? native->createWindowImage(width) : nullptr;
}

} // namespace zopUI
