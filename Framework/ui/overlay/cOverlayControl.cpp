/*
 * Gives overlay controls their shared behaviour: change notification, focus, theme look-up, dirty
 * tracking and painting. Setters drop equal values, store the new one and then fire their event,
 * so a listener reading the control sees the new state. Questions a control can't answer alone,
 * such as root, controller, dock, showing state or an unset colour, climb through the weakly held
 * parent and end in a default without one. Changes grow a dirty region, and mRepaintRequested
 * reports it. paint() later draws the control and empties that region.
 */
#include "ui/overlay/cOverlayControl.h"

#include "ui/overlay/cOverlayControlDock.h"

#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlKeyboardTarget.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <cmath>
#include <cstdlib>

namespace zopUI
{

namespace
{
// These two switches are shared by all controls in the process, and setting them requests no
// repaint, so a change shows at the next draw.
bool gDrawBounds = false;
bool gDrawHover = false;
} // namespace

cOverlayControl::cOverlayControl() : cOverlayControl(Rect{0, 0, 10, 10}) {}

cOverlayControl::cOverlayControl(Rect const& bounds) : mBounds(bounds)
{
    // Connected first, so it runs before every later listener.
    mBoundsChanged.connect(this, [this](Rect const& now, Rect const& old) { boundsChanged(now, old); });
}

cOverlayControl::~cOverlayControl() = default;

void cOverlayControl::setMouseOver(bool over)
{
    if (over == mMouseOver)
        return;
    mMouseOver = over;
    mMouseOverChanged.fire(over);
}

bool cOverlayControl::isKeyboardTarget() const
{
    return dynamic_cast<cOverlayControlKeyboardTarget const*>(this) != nullptr;
}

std::shared_ptr<cOverlayControlContainer> cOverlayControl::getRootContainer()
{
    auto parent = getParentContainer();
    return parent ? parent->getRootContainer() : nullptr;
}

// Focus is recorded in the parent, so with a parent this method just asks it to change its focused
// control. A control without a parent gets focusChanged directly, while isFocused still answers
// false for it. Taking focus uses shared_from_this, which throws if no shared pointer owns the
// control.
void cOverlayControl::setFocused(bool focus)
{
    auto parent = getParentContainer();
    if (!parent)
    {
        focusChanged(focus && mEnabled, nullptr);
        return;
    }
    // A disabled control is refused focus. Giving focus up acts only if this control holds it, so
    // a late call can't clear the focus of a sibling.
    if (focus)
    {
        if (mEnabled)
            parent->setFocusedControl(shared_from_this());
    }
    else if (parent->getFocusedControl(true).get() == this)
        parent->setFocusedControl(nullptr);
}

// The first handler found on the way up takes the request, and false means that none was found.
// The location is moved into each parent's coordinates: (3, 4) in a control at (10, 20) reaches
// the parent as (13, 24).
bool cOverlayControl::handleRequest(std::shared_ptr<void> object, Point const& location)
{
    if (mRequestHandler)
    {
        mRequestHandler(std::move(object), location);
        return true;
    }
    auto parent = getParentContainer();
    return parent &&
           parent->handleRequest(std::move(object), {location.x + mBounds.x, location.y + mBounds.y});
}

std::shared_ptr<cOverlayController> cOverlayControl::getOverlayController()
{
    auto parent = getParentContainer();
    return parent ? parent->getOverlayController() : nullptr;
}

std::shared_ptr<cOverlayControlDock> cOverlayControl::getDock()
{
    auto parent = getParentContainer();
    if (!parent)
        return nullptr;
    if (auto dock = std::dynamic_pointer_cast<cOverlayControlDock>(parent))
        return dock;
    return parent->getDock();
}

void cOverlayControl::repaint()
{
    if (!mVisible)
        return;
    Rect const r = getBoundsIn(nullptr);
    // The region's maxima are inclusive and it gets one pixel of margin on each side: a control at
    // x 10 with width 20 covers 10 to 29 and marks 9 to 30.
    addDirtyRegion({r.x - 1, r.y - 1, r.x + r.width, r.y + r.height}, 0);
}

// The region grows even when nothing is fired, so small growth isn't lost for the next paint. With
// tolerance 4, an edge moving from 100 to 104 stays quiet and one moving to 105 fires. A hidden
// control records nothing here.
void cOverlayControl::addDirtyRegion(sOverlayRegion const& region, int32_t tolerance)
{
    if (!mVisible)
        return;
    sOverlayRegion const before = mDirtyRegion;
    mDirtyRegion.include(region);
    bool fire = false;
    if (tolerance == 0)
        fire = !(before == mDirtyRegion);
    else if (tolerance > 0)
    {
        // Differences of the empty value's extremes count as far beyond any tolerance.
        auto moved = [tolerance](int32_t a, int32_t b)
        { return std::llabs(static_cast<long long>(a) - static_cast<long long>(b)) > tolerance; };
        fire = moved(before.minX, mDirtyRegion.minX) || moved(before.minY, mDirtyRegion.minY) ||
               moved(before.maxX, mDirtyRegion.maxX) || moved(before.maxY, mDirtyRegion.maxY);
    }
    if (fire)
        mRepaintRequested.fire(*this);
}

void cOverlayControl::clip(cOverlayControlRenderer& renderer, Rect const& rect)
{
    renderer.clip(rect, true, 0);
}

// A missing parent counts as not visible, and the hook runs only if the two parents differ in
// visibility while the control itself is visible.
void cOverlayControl::parentContainerChanged(std::shared_ptr<cOverlayControlContainer> const& parent,
                                             std::shared_ptr<cOverlayControlContainer> const& oldParent)
{
    bool const now = parent && parent->isVisible();
    bool const before = oldParent && oldParent->isVisible();
    if (mVisible && now != before)
        showingChanged();
}

void cOverlayControl::fireShowingChanged()
{
    if (mShowingChanged.hasConnections())
        mShowingChanged.fire(isShowing());
}

void cOverlayControl::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const&)
{
    if (mFocusHandler)
        mFocusHandler(shared_from_this(), focused);
    repaint();
}

// The comparison with this stops the recursion when the control is its own root.
void cOverlayControl::updateHitTest()
{
    auto root = getRootContainer();
    if (root && root.get() != this)
        root->updateHitTest();
}

// The first repaint has to come before mBounds changes, because it marks the area being left, and
// the last one marks the new area. Listeners get both rectangles and run before the layout
// request.
void cOverlayControl::setBounds(Rect const& bounds)
{
    if (bounds == mBounds)
        return;
    repaint();
    Rect const old = mBounds;
    mBounds = bounds;
    mBoundsChanged.fire(mBounds, old);
    setNeedsLayout();
    repaint();
}

void cOverlayControl::setAutoSize(bool autoSize)
{
    if (autoSize == mAutoSize)
        return;
    mAutoSize = autoSize;
    mAutoSizeChanged.fire(autoSize);
}

void cOverlayControl::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    mEnabledChanged.fire(enabled);
    setNeedsLayout();
    repaint();
    enabledChanged();
}

// Focus is dropped on either change of visibility, and showingChanged comes last, when flag, focus
// and dirty region are up to date.
void cOverlayControl::setVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    mVisibleChanged.fire(visible);
    if (isFocused())
        setFocused(false);
    setNeedsLayout();
    Rect const r = getBoundsIn(nullptr);
    // The region is filled directly because repaint and addDirtyRegion return early for a hidden
    // control, and the area it used to cover would then not be redrawn.
    mDirtyRegion.include({r.x, r.y, r.x + mBounds.width - 1, r.y + mBounds.height - 1});
    mRepaintRequested.fire(*this);
    showingChanged();
}

// One hidden ancestor is enough for false. A visible control without a parent counts as showing.
bool cOverlayControl::isShowing() const
{
    if (!mVisible)
        return false;
    auto parent = getParentContainer();
    return parent ? parent->isShowing() : true;
}

bool cOverlayControl::isFocused() const
{
    auto parent = getParentContainer();
    return parent && parent->getFocusedControl(false).get() == this;
}

cOverlayControl::Rect cOverlayControl::getBoundsIn(std::shared_ptr<cOverlayControlContainer> const& ancestor)
{
    auto parent = getParentContainer();
    return parent ? parent->convertBounds(*this, ancestor) : mBounds;
}

void cOverlayControl::setAlpha(float alpha)
{
    if (alpha == mAlpha)
        return;
    mAlpha = alpha;
    mAlphaChanged.fire(alpha);
    repaint();
}

void cOverlayControl::setTheme(std::shared_ptr<cOverlayControlTheme> theme)
{
    mTheme = std::move(theme);
    repaint();
}

cOverlayControl::Color cOverlayControl::getColor(int32_t id) const
{
    if (mTheme && mTheme->hasColor(id))
        return mTheme->getColor(id);
    auto parent = getParentContainer();
    return parent ? parent->getColor(id) : cOverlayControlTheme::getCurrentColor(id);
}

// The first own colour creates a custom theme. Later ones are written into the theme already set,
// so other controls holding the same theme object share the change, though just this control
// repaints. setInt works the same way.
void cOverlayControl::setColor(int32_t id, Color const& color)
{
    if (!mTheme)
        setTheme(std::make_shared<cOverlayControlCustomTheme>());
    mTheme->setColor(id, color);
    repaint();
}

void cOverlayControl::removeColor(int32_t id)
{
    if (mTheme)
        mTheme->removeColor(id);
}

int32_t cOverlayControl::getInt(int32_t id) const
{
    if (mTheme && mTheme->hasInt(id))
        return mTheme->getInt(id);
    auto parent = getParentContainer();
    return parent ? parent->getInt(id) : cOverlayControlTheme::getCurrentInt(id);
}

void cOverlayControl::setInt(int32_t id, int32_t value)
{
    if (!mTheme)
        setTheme(std::make_shared<cOverlayControlCustomTheme>());
    mTheme->setInt(id, value);
    repaint();
}

void cOverlayControl::removeInt(int32_t id)
{
    if (mTheme)
        mTheme->removeInt(id);
}

void cOverlayControl::setParentContainer(std::shared_ptr<cOverlayControlContainer> const& parent)
{
    // The old parent is locked before mParent is overwritten, since parentContainerChanged below
    // needs both.
    auto oldParent = mParent.lock();
    mParent = parent;
    if (parent)
    {
        // initialize runs once, at the first real parent, and after mParent is set, so an override
        // can already reach the parent, its theme and its controller.
        if (!mInitialized)
        {
            mInitialized = true;
            initialize();
        }
        // A control is born needing layout, and setNeedsLayout had nobody to tell while there was
        // no parent, so the request is passed on now.
        if (mNeedsLayout)
            parent->setNeedsLayout();
    }
    parentContainerChanged(parent, oldParent);
}

void cOverlayControl::setNeedsLayout()
{
    mNeedsLayout = true;
    if (auto parent = getParentContainer())
        parent->setNeedsLayout();
}

// mLaidOut fires after the virtual layout, so listeners see the final size. An override has to
// call the base layout or clear the need for layout in another way.
void cOverlayControl::performLayout(cOverlayControlRenderer& renderer)
{
    layout(renderer);
    mLaidOut.fire();
}

// Opacity multiplies down the tree: 0.5 from the parent and 0.5 here draw at 0.25. The dirty
// region is emptied even if nothing was drawn.
void cOverlayControl::paint(cOverlayControlRenderer& renderer, bool parentShowing, Point const& origin,
                            float alpha)
{
    if (parentShowing && mVisible)
    {
        Rect const r{origin.x + mBounds.x, origin.y + mBounds.y, mBounds.width, mBounds.height};
        clip(renderer, r);
        if (mDirtyRegion.isEmpty())
            mDirtyRegion = sOverlayRegion::of(r);
        // Alpha, colour and translation are put back after draw, so draw may change them freely
        // without affecting the next control. clip and endClip must stay paired.
        float const savedAlpha = renderer.getAlpha();
        Color const savedColor = renderer.getColor();
        Point const savedTranslation = renderer.getTranslation();
        renderer.setAlpha(alpha * mAlpha);
        renderer.setTranslation({r.x, r.y});
        draw(renderer);
        renderer.setAlpha(savedAlpha);
        renderer.setColor(savedColor);
        renderer.setTranslation(savedTranslation);
        renderer.endClip();
    }
    resetDirtyRegion();
}

void cOverlayControl::displayOverlayPopup(std::shared_ptr<cOverlayControlPopupContainer> const& popup)
{
    auto parent = getParentContainer();
    // The popup is placed at the control's centre in the parent's coordinates: bounds of 100 by 40
    // at (10, 20) give (60, 40).
    if (popup && parent)
        parent->displayOverlayPopup(popup, {mBounds.x + mBounds.width / 2, mBounds.y + mBounds.height / 2});
}

bool cOverlayControl::getDrawBounds()
{
    return gDrawBounds;
}

void cOverlayControl::setDrawBounds(bool on)
{
    gDrawBounds = on;
}

bool cOverlayControl::getDrawHover()
{
    return gDrawHover;
}

void cOverlayControl::setDrawHover(bool on)
{
    gDrawHover = on;
}

} // namespace zopUI
