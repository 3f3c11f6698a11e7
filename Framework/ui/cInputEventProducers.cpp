#include "ui/cInputEventProducers.h"

#include "ui/cContainer.h"
#include "ui/cKeyType.h"
#include "utilities/cLog.h"
#include "utilities/cTimer.h"

#include <string>

namespace zopUI
{

cMouseEventProducer::cMouseEventProducer()
    : mTimer(std::make_unique<zopUtilities::cTimer>(1, 300, false, zopCore::cString("mouseEventTimer")))
{
}

cMouseEventProducer::~cMouseEventProducer()
{
    mTimer->stop();
}

void cMouseEventProducer::fireMouseEvent(cMouseEvent const& event)
{
    if (mMouseLog)
        mMouseLog->log(event.toString());
    int const type = event.getType();
    // Entering and leaving tell whether the pointer is over the component.
    if (type == kMouseEntered || type == kMouseExited)
        setMouseOver(type == kMouseEntered);
    if (!mMouseEventsEnabled)
        return;
    if (type >= kMouseDragged && type <= kMouseMoved)
        mLastMotion = event;
    if (captureListeners.hasConnections())
        captureListeners.fire(event);
    else
        mouseListeners.fire([&event] { return !event.isConsumed(); }, event);
    if (!mPressAndHold)
        return;
    if (type == kMousePressed)
    {
        mLastPress = event;
        mTimer->start();
    }
    else
        mTimer->stop();
}

void cMouseEventProducer::fireMouseWheelEvent(cMouseEvent const& event)
{
    if (mMouseLog)
        mMouseLog->log(event.toString());
    if (mMouseEventsEnabled)
        wheelListeners.fire(event);
}

void cMouseEventProducer::setPressAndHoldEnabled(bool enabled)
{
    if (enabled == mPressAndHold)
        return;
    mPressAndHold = enabled;
    if (!enabled)
    {
        mTimer->stop();
        mTimer->getFireEvent().removeListener(mTimerListener);
        mTimerListener = 0;
        return;
    }
    mTimerListener = mTimer->getFireEvent().addListener(
        [this](zopUtilities::cTimer&)
        { fireMouseEvent(cMouseEvent::withType(mLastPress, kMousePressedAndHeld)); });
}

void cMouseEventProducer::setMouseOver(bool over)
{
    if (over == mMouseOver)
        return;
    mMouseOver = over;
    mouseOverChanged.fire(over);
}

void cMouseEventProducer::enableMouseEvents()
{
    mMouseEventsEnabled = true;
    mouseEventsEnabledChanged.fire(true);
}

void cMouseEventProducer::disableMouseEvents()
{
    mMouseEventsEnabled = false;
    mouseEventsEnabledChanged.fire(false);
}

int cKeyEventProducer::fireKeyEvent(cKeyEvent const& event, std::shared_ptr<cComponent> const& component)
{
    if (!mKeyEventsEnabled)
    {
        if (mKeyLog)
            mKeyLog->log(zopCore::cString("(Key Events Disabled) ") + event.toString());
        return kKeyPassOn;
    }
    if (mKeyLog)
        mKeyLog->log(event.toString());
    int reply = kKeyPassOn;
    keyListeners.fire([&reply] { return reply == kKeyPassOn; }, event, reply);
    if (reply != kKeyPassOn)
        return reply;
    auto const parent = component ? component->getParent() : nullptr;
    if (!parent)
        return kKeyPassOn;
    return parent->fireKeyEvent(event, parent);
}

zopCore::cString cKeyEvent::toString() const
{
    static char const* const kTypes[] = {"pressed", "released", "typed"};
    std::string text = "Key Event: ";
    text += mType >= 0 && mType <= 2 ? kTypes[mType] : "";
    text += "\tRaw: " + std::to_string(mRawKeyCode);
    text += std::string("\tKey: ") + cKeyType::getCharacterText(mKey).getUTF8();
    if (mModifiers != 0)
        text += std::string("\tModifier Keys: ") + modifierKeysToString(mModifiers).getUTF8();
    return zopCore::cString(text.c_str());
}

} // namespace zopUI
