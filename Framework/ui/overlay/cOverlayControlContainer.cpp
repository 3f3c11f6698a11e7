#include "ui/overlay/cOverlayControlContainer.h"

#include "core/cExceptionBase.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <algorithm>

namespace zopUI
{

namespace
{
template <typename Record>
Record translatedCopy(Record const& record, zopMath::Point2<int> const& location)
{
    Record copy(record);
    copy.location = location;
    return copy;
}

bool isContainable(cOverlayControl const& control)
{
    return dynamic_cast<cOverlayControlContainable const*>(&control) != nullptr;
}
} // namespace

cOverlayControlContainer::cOverlayControlContainer() : cOverlayControlContainer(Rect{0, 0, 10, 10}) {}

cOverlayControlContainer::cOverlayControlContainer(Rect const& bounds) : cOverlayControl(bounds)
{
    mOverlayControlAdded.connect(this, [this](std::shared_ptr<cOverlayControl> control, size_t index)
                                 { overlayControlAdded(control, index); });
    mOverlayControlRemoved.connect(this, [this](std::shared_ptr<cOverlayControl> control, size_t index)
                                   { overlayControlRemoved(control, index); });
}

cOverlayControlContainer::~cOverlayControlContainer()
{
    for (auto const& child : mOverlayControls)
        child->mRepaintRequested.disconnect(this);
}

std::shared_ptr<cOverlayControlContainer> cOverlayControlContainer::sharedContainer()
{
    return std::static_pointer_cast<cOverlayControlContainer>(shared_from_this());
}

cOverlayControl::Point cOverlayControlContainer::childOrigin(cOverlayControl const& child) const
{
    return {child.getBounds().x + mContentOffset.x, child.getBounds().y + mContentOffset.y};
}

cOverlayControl::Point cOverlayControlContainer::translatedFor(cOverlayControl const& child,
                                                               Point const& location) const
{
    Point const origin = childOrigin(child);
    return {location.x - origin.x, location.y - origin.y};
}

bool cOverlayControlContainer::contains(std::shared_ptr<cOverlayControl> const& control) const
{
    if (!control)
        return false;
    for (auto parent = control->getParentContainer(); parent; parent = parent->getParentContainer())
        if (parent.get() == this)
            return true;
    return std::any_of(mOverlayControls.begin(), mOverlayControls.end(),
                       [&control](auto const& child) { return child->contains(control); });
}

std::shared_ptr<cOverlayControlContainer> cOverlayControlContainer::getRootContainer()
{
    auto parent = getParentContainer();
    return parent ? parent->getRootContainer() : sharedContainer();
}

void cOverlayControlContainer::draw(cOverlayControlRenderer& renderer)
{
    float const alpha = renderer.getAlpha();
    Point const translation = renderer.getTranslation();
    for (size_t i = 0; i < mOverlayControls.size(); ++i)
    {
        // Kept alive while drawing, whatever the child's drawing does to the list.
        std::shared_ptr<cOverlayControl> const child = mOverlayControls[i];
        Rect const r = child->getBoundsIn(nullptr);
        sOverlayRegion const& u = renderer.getUpdateRegion();
        bool const meets = std::max(r.x, u.minX) <= std::min(r.x + r.width, u.maxX) &&
                           std::max(r.y, u.minY) <= std::min(r.y + r.height, u.maxY);
        if ((meets && child->isVisible()) || child->needsRepaint())
            drawOverlayControl(renderer, *child, true, translation, alpha);
    }
    if (getDrawBounds())
    {
        renderer.setAlpha(alpha * 0.5f);
        renderer.setColor(Color::kRed);
        renderer.drawRect(0, 0, getBounds().width, getBounds().height, 1, 0, false);
    }
}

void cOverlayControlContainer::drawOverlayControl(cOverlayControlRenderer& renderer, cOverlayControl& child,
                                                  bool parentShowing, Point const& origin, float alpha)
{
    bool const visible = isVisible();
    Point const at = childOrigin(child);
    Rect const& b = child.getBounds();
    bool const culled = getParentContainer() && (at.x + b.width < 0 || at.y + b.height < 0 ||
                                                 at.x > getBounds().width || at.y > getBounds().height);
    if (culled)
    {
        child.paint(renderer, false, origin, 0);
        return;
    }
    // The child's paint adds its own position: hand it the origin moved by the offset.
    child.paint(renderer, parentShowing && visible,
                {origin.x + mContentOffset.x, origin.y + mContentOffset.y}, getAlpha() * alpha);
    if (!(parentShowing && visible && child.isVisible()))
        return;
    int const cx = origin.x + at.x, cy = origin.y + at.y;
    bool const hovered = mHoveredControl.get() == &child && !isContainable(child);
    if (getDrawBounds() || (getDrawHover() && hovered))
    {
        Point const saved = renderer.getTranslation();
        renderer.setTranslation({0, 0});
        renderer.setColor(getDrawBounds() ? Color::kBlue : Color::kGreen);
        renderer.drawRect(cx, cy, b.width, b.height, 1, 0, false);
        renderer.setTranslation(saved);
    }
}

int32_t cOverlayControlContainer::getMouseCursor() const
{
    return mHoveredControl ? mHoveredControl->getMouseCursor() : cOverlayControl::getMouseCursor();
}

void cOverlayControlContainer::fireShowingChanged()
{
    for (size_t i = 0; i < mOverlayControls.size(); ++i)
        mOverlayControls[i]->fireShowingChanged();
}

void cOverlayControlContainer::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other)
{
    if (!focused && mFocusedControl)
        setFocusedControl(nullptr);
    cOverlayControl::focusChanged(focused, other);
}

int32_t cOverlayControlContainer::keyEvent(cKeyEvent const& event)
{
    if (!mHandlesInput)
        return 1;
    auto focused = getFocusedControl(false);
    return focused ? focused->keyEvent(event) : 1;
}

bool cOverlayControlContainer::gestureEvent(bool& query)
{
    return mHoveredControl ? mHoveredControl->gestureEvent(query) : false;
}

void cOverlayControlContainer::hitTest(HitTestEventArg const& arg)
{
    if (!mHandlesInput)
        return;
    if (auto hovered = mHoveredControl)
        hovered->hitTest(translatedCopy(arg, translatedFor(*hovered, arg.location)));
    auto next = getOverlayControlAt(arg.location, true, false);
    if (next == mHoveredControl)
        return;
    if (auto old = mHoveredControl)
        old->setMouseOver(false);
    setHoveredControl(next);
    if (next)
    {
        next->setMouseOver(true);
        next->hitTest(translatedCopy(arg, translatedFor(*next, arg.location)));
    }
}

void cOverlayControlContainer::touch(TouchEventArg const& arg)
{
    if (!mHandlesInput)
        return;
    auto hovered = mHoveredControl;
    if (hovered && hovered->isVisible())
    {
        if (arg.action == kTouchTapped)
        {
            if (hovered->isFocusable() && !isContainable(*hovered))
                hovered->setFocused(true);
            if (!hovered->keepsFocusOnTouch())
            {
                clearFocusOnTouch(arg);
                return;
            }
        }
        if (hovered->isEnabled())
            hovered->touch(translatedCopy(arg, translatedFor(*hovered, arg.location)));
    }
    else if (!hovered && arg.action == kTouchTapped)
        clearFocusOnTouch(arg);
}

void cOverlayControlContainer::tapBehaviorRequest(TapBehaviorRequestArg& arg)
{
    auto hovered = mHoveredControl;
    if (!hovered)
        return;
    TapBehaviorRequestArg copy = translatedCopy(arg, translatedFor(*hovered, arg.location));
    if (hovered->isEnabled())
        hovered->tapBehaviorRequest(copy);
    arg.behavior = copy.behavior;
    arg.tapBounds = copy.tapBounds;
}

void cOverlayControlContainer::manipulation(ManipulationEventArg const& arg)
{
    auto hovered = mHoveredControl;
    if (!mHandlesInput || !hovered)
        return;
    if (hovered->isEnabled())
        hovered->manipulation(ManipulationEventArg(arg, translatedFor(*hovered, arg.location)));
    if (arg.state == kManipulationEnded)
        hovered->manipulationEnded();
}

bool cOverlayControlContainer::keepsFocusOnTouch() const
{
    return std::any_of(mOverlayControls.begin(), mOverlayControls.end(),
                       [](auto const& child) { return child->keepsFocusOnTouch(); });
}

std::shared_ptr<cOverlayControl>
cOverlayControlContainer::getOverlayControlAt(Point const& point, bool visibleOnly, bool recursive)
{
    for (auto it = mOverlayControls.rbegin(); it != mOverlayControls.rend(); ++it)
    {
        auto const& child = *it;
        Point const at = childOrigin(*child);
        Rect const& b = child->getBounds();
        bool const hit =
            at.x <= point.x && point.x < at.x + b.width && at.y <= point.y && point.y < at.y + b.height;
        if (!hit || (visibleOnly && !child->isVisible()))
            continue;
        if (auto* containable = dynamic_cast<cOverlayControlContainable*>(child.get());
            containable && recursive)
        {
            auto inner =
                containable->getOverlayControlAt({point.x - at.x, point.y - at.y}, visibleOnly, true);
            return inner ? inner : child;
        }
        return child;
    }
    return nullptr;
}

cOverlayControl::Rect cOverlayControlContainer::getBoundsOf(std::shared_ptr<cOverlayControl> const& control)
{
    if (control.get() == this)
        return getBounds();
    for (auto const& child : mOverlayControls)
    {
        Rect found;
        if (child == control)
        {
            Point const at = childOrigin(*child);
            found = {at.x, at.y, child->getBounds().width, child->getBounds().height};
        }
        else if (auto* containable = dynamic_cast<cOverlayControlContainable*>(child.get()))
        {
            // The child answers in this container's space; add the offset it sits at.
            found = containable->getBoundsOf(control);
            if (!(found == Rect{}))
            {
                found.x += mContentOffset.x;
                found.y += mContentOffset.y;
            }
        }
        if (!(found == Rect{}))
            return {found.x + getBounds().x, found.y + getBounds().y, found.width, found.height};
    }
    return {};
}

cOverlayControl::Rect
cOverlayControlContainer::convertBounds(cOverlayControl const& control,
                                        std::shared_ptr<cOverlayControlContainer> const& ancestor) const
{
    auto parent = control.getParentContainer();
    if (!parent)
        return control.getBounds();
    Point const at = parent->childOrigin(control);
    Rect const inParent{at.x, at.y, control.getBounds().width, control.getBounds().height};
    if (parent == ancestor || !parent->getParentContainer())
    {
        if (parent == ancestor)
            return inParent;
        // The root's own position counts: root coordinates include it.
        return {inParent.x + parent->getBounds().x, inParent.y + parent->getBounds().y, inParent.width,
                inParent.height};
    }
    Rect const outer = convertBounds(*parent, ancestor);
    return {inParent.x + outer.x, inParent.y + outer.y, inParent.width, inParent.height};
}

std::shared_ptr<cOverlayControl> cOverlayControlContainer::getFocusedControl(bool recursive)
{
    if (recursive && mFocusedControl)
        if (auto* containable = dynamic_cast<cOverlayControlContainable*>(mFocusedControl.get()))
            return containable->getFocusedControl(true);
    return mFocusedControl;
}

void cOverlayControlContainer::hidePopup(std::shared_ptr<cOverlayControl> const& popup)
{
    if (auto parent = getParentContainer())
        parent->hidePopup(popup);
}

void cOverlayControlContainer::layoutChildren(cOverlayControlRenderer& renderer, bool recursive)
{
    for (size_t i = 0; i < mOverlayControls.size(); ++i)
    {
        std::shared_ptr<cOverlayControl> const child = mOverlayControls[i];
        auto* container = dynamic_cast<cOverlayControlContainer*>(child.get());
        if (recursive && container)
            container->layoutChildren(renderer, true);
        else if (recursive || child->needsLayout())
            child->performLayout(renderer);
    }
    cOverlayControl::layout(renderer);
}

void cOverlayControlContainer::overlayControlAdded(std::shared_ptr<cOverlayControl> const& control, size_t)
{
    control->mRepaintRequested.connect(this, [this](cOverlayControl& child)
                                       { addDirtyRegion(child.getDirtyRegion(), 0); });
    control->setParentContainer(sharedContainer());
    if (!control->getDirtyRegion().isEmpty())
        addDirtyRegion(control->getDirtyRegion(), 0);
    overlayControlsChanged();
}

void cOverlayControlContainer::overlayControlRemoved(std::shared_ptr<cOverlayControl> const& control, size_t)
{
    control->mRepaintRequested.disconnect(this);
    control->setParentContainer(nullptr);
    repaint();
}

void cOverlayControlContainer::showPopup(std::shared_ptr<cOverlayControlContainer> const& container,
                                         std::shared_ptr<cOverlayControl> const& popup, int32_t behavior)
{
    if (auto parent = getParentContainer())
        parent->showPopup(container, popup, behavior);
}

void cOverlayControlContainer::addOverlayControl(std::shared_ptr<cOverlayControl> const& control,
                                                 size_t index)
{
    if (!control)
        return;
    if (indexOfOverlayControl(control) < mOverlayControls.size())
        throw zopCore::cExceptionBase("OverlayControl added to container twice");
    if (index < mOverlayControls.size())
        mOverlayControls.insert(mOverlayControls.begin() + static_cast<std::ptrdiff_t>(index), control);
    else
    {
        mOverlayControls.push_back(control);
        index = mOverlayControls.size() - 1;
    }
    mOverlayControlAdded.fire(control, index);
}

void cOverlayControlContainer::removeOverlayControl(std::shared_ptr<cOverlayControl> const& control)
{
    size_t const index = indexOfOverlayControl(control);
    if (!control || index >= mOverlayControls.size())
        return;
    mOverlayControls.erase(mOverlayControls.begin() + static_cast<std::ptrdiff_t>(index));
    mOverlayControlRemoved.fire(control, index);
}

size_t cOverlayControlContainer::indexOfOverlayControl(std::shared_ptr<cOverlayControl> const& control) const
{
    auto found = std::find(mOverlayControls.begin(), mOverlayControls.end(), control);
    return static_cast<size_t>(found - mOverlayControls.begin());
}

void cOverlayControlContainer::setFocusedControl(std::shared_ptr<cOverlayControl> const& control)
{
    if (control == mFocusedControl || !isFocusable())
    {
        if (!isFocusable())
            return;
        if (auto parent = getParentContainer())
            parent->setFocusedControl(shared_from_this());
        else
            mFocusedControlChanged.fire(getFocusedControl(true));
        return;
    }
    if (auto old = mFocusedControl)
        old->focusChanged(false, control);
    mFocusedControl = control;
    if (control)
        control->focusChanged(true, nullptr);
    setFocused(mFocusedControl != nullptr);
    mFocusedControlChanged.fire(getFocusedControl(true));
}

void cOverlayControlContainer::setHoveredControl(std::shared_ptr<cOverlayControl> const& control)
{
    mHoveredControl = control;
    if (getDrawHover())
        repaint();
}

std::shared_ptr<cOverlayControl> cOverlayControlContainer::getHoverTarget()
{
    if (mHoveredControl)
    {
        auto* container = dynamic_cast<cOverlayControlContainer*>(mHoveredControl.get());
        return container ? container->getHoverTarget() : mHoveredControl;
    }
    return isBackgroundTarget() ? shared_from_this() : nullptr;
}

void cOverlayControlContainer::sizeToFit(bool recursive)
{
    int width = 0, height = 0;
    for (auto const& child : mOverlayControls)
    {
        if (auto* container = dynamic_cast<cOverlayControlContainer*>(child.get()); container && recursive)
            container->sizeToFit(true);
        width = std::max(width, child->getBounds().x + child->getBounds().width);
        height = std::max(height, child->getBounds().y + child->getBounds().height);
    }
    setBounds({getBounds().x, getBounds().y, width, height});
}

void cOverlayControlContainer::showPopup(std::shared_ptr<cOverlayControl> const& popup, int32_t behavior)
{
    showPopup(sharedContainer(), popup, behavior);
}

void cOverlayControlContainer::displayOverlayPopup(
    std::shared_ptr<cOverlayControlPopupContainer> const& popup, Point const& location)
{
    auto root = getRootContainer();
    if (root && root.get() != this)
    {
        Rect const b = root->getBoundsOf(shared_from_this());
        root->displayOverlayPopup(popup, {b.x + location.x, b.y + location.y});
        return;
    }
    if (!popup)
        return;
    // A popup still shown from an earlier request keeps its listeners: showing
    // it again would only be refused midway, so it is refused before anything
    // changes.
    if (popup->mCloseRequested.hasListener(this))
        throw zopCore::cExceptionBase("Duplicate identifier not allowed");
    popup->aboutToDisplay();
    mPopupDisplayed.fire(popup);
    std::weak_ptr<cOverlayControlContainer> weakSelf = sharedContainer();
    std::weak_ptr<cOverlayControlPopupContainer> weakPopup = popup;
    popup->mCloseRequested.connect(this,
                                   [weakSelf, weakPopup]
                                   {
                                       auto self = weakSelf.lock();
                                       auto shown = weakPopup.lock();
                                       if (!self || !shown)
                                           return;
                                       self->hidePopup(shown);
                                       shown->mCloseRequested.disconnect(self.get());
                                   });
    popup->mVisibleChanged.connect(this,
                                   [weakSelf, weakPopup](bool visible)
                                   {
                                       auto self = weakSelf.lock();
                                       auto shown = weakPopup.lock();
                                       if (visible || !self || !shown)
                                           return;
                                       shown->mVisibleChanged.disconnect(self.get());
                                       shown->mCloseRequested.disconnect(self.get());
                                   });
    popup->mLaidOut.disconnect(this);
    popup->mLaidOut.connect(this,
                            [weakSelf, weakPopup, location]
                            {
                                auto self = weakSelf.lock();
                                auto shown = weakPopup.lock();
                                if (self && shown)
                                    self->placePopup(*shown, location);
                            });
    popup->setAlpha(0);
    showPopup(std::static_pointer_cast<cOverlayControl>(popup), kPopupDismissOnOutsideTap);
    repaint();
}

void cOverlayControlContainer::placePopup(cOverlayControlPopupContainer& popup, Point const& location)
{
    Rect const c = getBounds();
    Rect const p = popup.getBounds();
    bool const fits = p.width < c.width && p.height < c.height;
    Point position{0, 0};
    if (fits)
    {
        Point const candidates[] = {{location.x, location.y},
                                    {location.x - p.width, location.y},
                                    {location.x, location.y - p.height},
                                    {location.x - p.width, location.y - p.height}};
        auto inside = [&](Point const& q) {
            return q.x >= c.x && q.y >= c.y && q.x + p.width <= c.x + c.width &&
                   q.y + p.height <= c.y + c.height;
        };
        auto found = std::find_if(std::begin(candidates), std::end(candidates), inside);
        if (found != std::end(candidates))
            position = *found;
        else
        {
            position = candidates[3];
            position.x = std::min(std::max(position.x, c.x), c.x + c.width - p.width);
            position.y = std::min(std::max(position.y, c.y), c.y + c.height - p.height);
        }
    }
    popup.setBounds({position.x, position.y, p.width, p.height});
    popup.setAlpha(1);
    popup.mLaidOut.disconnect(this);
}

void cOverlayControlColoredBackgroundContainer::draw(cOverlayControlRenderer& renderer)
{
    Rect const shape{0, 0, getBounds().width, getBounds().height};
    drawShape(renderer, shape, getColor(5), true);
    cOverlayControlContainer::draw(renderer);
    if (!(getColor(10) == Color::kClear))
        drawShape(renderer, shape, getColor(10), false);
}

void cOverlayControlColoredBackgroundContainer::drawShape(cOverlayControlRenderer& renderer, Rect const& rect,
                                                          Color const& color, bool filled)
{
    renderer.setColor(color);
    auto const radius = static_cast<float>(getInt(13));
    if (filled)
        renderer.fillRect(rect, false, radius);
    else
        renderer.drawRect(rect, getInt(0), false, radius);
}

void cOverlayControlColoredBackgroundContainer::clip(cOverlayControlRenderer& renderer, Rect const& rect)
{
    renderer.clip(rect, false, static_cast<float>(getInt(0)));
}

void cOverlayControlColoredBackgroundContainer::setBackgroundColor(Color const& color)
{
    setColor(5, color);
    repaint();
}

void cOverlayControlColoredBackgroundContainer::setBorderColor(Color const& color)
{
    setColor(10, color);
    repaint();
}

} // namespace zopUI
