#include "ui/cNativeMouseEventProducer.h"

#include "ui/cComponent.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeMouseEventController.h"

#include <cmath>
#include <cstdlib>

namespace zopUI
{

namespace
{
// Mouse events reach the main thread only.
bool gMouseEventsSuppressed = false;

// A press within this many points of its release (each axis) is a click.
constexpr int kDragZone = 1;
// How far from the first click a second one may land and still make a double
// click, in points (the desktop's usual distance): two quick clicks on two
// places are two clicks.
constexpr int kDoubleClickZone = 5;

cNativeMouseEventController& controller()
{
    return cNativeMouseEventController::getInstance();
}
} // namespace

void cNativeMouseEventProducer::setMouseEventsSuppressed(bool suppressed)
{
    gMouseEventsSuppressed = suppressed;
}

bool cNativeMouseEventProducer::isMouseEventsSuppressed()
{
    return gMouseEventsSuppressed;
}

void cNativeMouseEventProducer::onMouseDown(sNativeEvent const& event, int32_t button)
{
    if (getComponent())
        controller().mouseDown(event, shared_from_this(), button);
}

void cNativeMouseEventProducer::onMouseDragged(sNativeEvent const& event, int32_t button)
{
    if (getComponent())
        controller().mouseDragged(event, shared_from_this(), button);
}

void cNativeMouseEventProducer::onMouseUp(sNativeEvent const& event, int32_t button)
{
    if (getComponent())
        controller().mouseUp(event, shared_from_this(), button);
}

void cNativeMouseEventProducer::onMouseEntered(sNativeEvent const& event)
{
    if (getComponent())
        controller().mouseEntered(event, shared_from_this());
}

void cNativeMouseEventProducer::onMouseMoved(sNativeEvent const& event)
{
    if (getComponent())
        controller().mouseMoved(event, shared_from_this());
}

void cNativeMouseEventProducer::onMouseExited(sNativeEvent const& event)
{
    if (getComponent())
        controller().mouseExited(event, shared_from_this());
}

void cNativeMouseEventProducer::onScrollWheel(sNativeEvent const& event)
{
    if (getComponent())
        controller().scrollWheel(event, shared_from_this());
}

std::shared_ptr<cComponent> cNativeMouseEventProducer::componentWithView() const
{
    auto component = mComponent.lock();
    auto const peer = component ? component->getNativeComponent() : nullptr;
    return peer && peer->getView() ? component : nullptr;
}

// The view's height is the component's: the peer keeps the view at its bounds.
Location cNativeMouseEventProducer::pointOf(sNativeEvent const& event, cComponent const& component)
{
    double const height = component.getBounds().height;
    return {int(std::trunc(event.mX)), int(std::trunc(height - event.mY))};
}

void cNativeMouseEventProducer::deliver(cComponent& component, cMouseEvent const& record) const
{
    if (gMouseEventsSuppressed)
        return;
    if (record.getType() == kMouseScroll)
        component.fireMouseWheelEvent(record);
    else
        component.fireMouseEvent(record);
}

// Control with a button is a right click, the Control bit staying set.
void cNativeMouseEventProducer::deliverButton(cComponent& component, int32_t type, sNativeEvent const& event,
                                              Location point, int32_t button) const
{
    int32_t const modifiers = toModifierBits(event.mModifierFlags);
    if ((modifiers & kModifierControl) && button != kButtonNone)
        button = kButtonRight;
    deliver(component, cMouseEvent(type, point, button, modifiers));
}

bool cNativeMouseEventProducer::nearPress(Location point) const
{
    return std::abs(point.x - mPress.x) <= kDragZone && std::abs(point.y - mPress.y) <= kDragZone;
}

void cNativeMouseEventProducer::mouseDown(sNativeEvent const& event, int32_t button)
{
    auto const component = componentWithView();
    if (!component)
        return;
    mDragged = false;
    mButtonDown = true;
    mPress = pointOf(event, *component);
    deliverButton(*component, kMousePressed, event, mPress, button);
}

void cNativeMouseEventProducer::mouseDragged(sNativeEvent const& event, int32_t button)
{
    auto const component = componentWithView();
    if (!component)
        return;
    Location const point = pointOf(event, *component);
    if (nearPress(point))
        return;
    mDragged = true;
    deliverButton(*component, kMouseDragged, event, point, button);
}

void cNativeMouseEventProducer::mouseUp(sNativeEvent const& event, int32_t button)
{
    auto const component = componentWithView();
    if (!component)
        return;
    mButtonDown = false;
    Location const point = pointOf(event, *component);
    if (mDragged || !nearPress(point))
    {
        deliverButton(*component, kMouseReleased, event, point, button);
        return;
    }
    bool const nearLastClick = std::abs(point.x - mLastClick.x) <= kDoubleClickZone &&
                               std::abs(point.y - mLastClick.y) <= kDoubleClickZone;
    if (mLastClickTime > 0 && event.mTimestamp - mLastClickTime <= mDoubleClickTime && nearLastClick &&
        component->isDoubleClickEnabled())
    {
        mLastClickTime = 0;
        deliverButton(*component, kMouseDoubleClicked, event, point, button);
        return;
    }
    mLastClickTime = event.mTimestamp;
    mLastClick = point;
    deliverButton(*component, kMouseClicked, event, point, button);
}

void cNativeMouseEventProducer::mouseEntered(sNativeEvent const& event)
{
    auto const component = componentWithView();
    if (!component)
        return;
    deliver(*component, cMouseEvent(kMouseEntered, pointOf(event, *component), kButtonNone, 0));
    component->setMouseOver(true);
}

void cNativeMouseEventProducer::mouseMoved(sNativeEvent const& event)
{
    if (auto const component = componentWithView())
        deliver(*component, cMouseEvent(kMouseMoved, pointOf(event, *component), kButtonNone,
                                        toModifierBits(event.mModifierFlags)));
}

void cNativeMouseEventProducer::mouseExited(sNativeEvent const& event)
{
    auto const component = componentWithView();
    if (!component)
        return;
    deliver(*component, cMouseEvent(kMouseExited, pointOf(event, *component), kButtonNone,
                                    toModifierBits(event.mModifierFlags)));
    component->setMouseOver(false);
}

void cNativeMouseEventProducer::scrollWheel(sNativeEvent const& event, int32_t phase)
{
    auto const component = componentWithView();
    if (!component)
        return;
    int32_t modifiers = toModifierBits(event.mModifierFlags);
    if (phase == kScrollChanged)
    {
        if (event.mMomentumPhase != kNativePhaseNone)
        {
            modifiers = mMomentumModifiers;
            if (event.mMomentumPhase == kNativePhaseEnded)
                mMomentumModifiers = 0;
        }
        else
            mMomentumModifiers = modifiers;
    }
    deliver(*component, cMouseEvent(phase, {float(event.mDeltaX), float(event.mDeltaY)},
                                    event.mDirectionInverted, pointOf(event, *component), modifiers));
}

} // namespace zopUI
