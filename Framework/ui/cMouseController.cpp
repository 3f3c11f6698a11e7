#include "ui/cMouseController.h"

#include <set>

namespace zopUI
{
namespace
{
// The producers whose capture is being given back, so that the events of the
// hand-over do not start another release (main thread only).
std::set<cMouseEventProducer const*>& releasing()
{
    static std::set<cMouseEventProducer const*> producers;
    return producers;
}
} // namespace

cMouseController::~cMouseController()
{
    if (mProducer)
    {
        mProducer->captureListeners.removeConnection(this, &cMouseController::handle);
        attach(nullptr, false);
    }
}

void cMouseController::attach(std::shared_ptr<cMouseEventProducer> producer, bool first)
{
    if (mProducer)
    {
        mProducer->mouseListeners.removeConnection(this, &cMouseController::handle);
        mProducer->wheelListeners.removeConnection(this, &cMouseController::handle);
    }
    mProducer = std::move(producer);
    if (!mProducer)
        return;
    if (first)
    {
        mProducer->mouseListeners.addConnection(this, &cMouseController::handle);
        mProducer->wheelListeners.addConnection(this, &cMouseController::handle);
    }
    else
    {
        mProducer->mouseListeners.addConnectionAtFront(this, &cMouseController::handle);
        mProducer->wheelListeners.addConnectionAtFront(this, &cMouseController::handle);
    }
}

void cMouseController::handle(cMouseEvent const& event)
{
    if (!mIgnoreEnabled && !isEnabled())
        return;
    bool const unmatched = (mButtonFilter != kButtonNone && mButtonFilter != event.getButton()) ||
                           (mTypeFilter != 0 && mTypeFilter != event.getType()) ||
                           (mModifierFilter != 0 && mModifierFilter != event.getModifiers());
    if (unmatched)
        onUnmatchedMouseEvent(event);
    else
        onMouseEvent(event);
}

bool cMouseController::captureMouse()
{
    if (!mProducer || mProducer->captureListeners.hasConnections())
        return false;
    cMouseEventProducer& producer = *mProducer;
    producer.mouseListeners.removeConnection(this, &cMouseController::handle);
    producer.mouseListeners.fire(cMouseEvent::withType(producer.getLastMotion(), kMouseExited));
    producer.setMouseOver(false);
    producer.captureListeners.addConnectionAtFront(this, &cMouseController::handle);
    producer.captureListeners.fire(cMouseEvent::withType(producer.getLastMotion(), kMouseEntered));
    return true;
}

bool cMouseController::releaseMouse()
{
    if (!mProducer || !mProducer->captureListeners.hasConnections() || releasing().count(mProducer.get()))
        return false;
    cMouseEventProducer& producer = *mProducer;
    releasing().insert(&producer);
    producer.captureListeners.fire(cMouseEvent::withType(producer.getLastMotion(), kMouseExited));
    producer.captureListeners.removeConnection(this, &cMouseController::handle);
    producer.mouseListeners.fire(cMouseEvent::withType(producer.getLastMotion(), kMouseEntered));
    producer.mouseListeners.addConnectionAtFront(this, &cMouseController::handle);
    producer.setMouseOver(true);
    releasing().erase(&producer);
    return true;
}

bool cMouseController::hasMouseCapture() const
{
    return mProducer && mProducer->captureListeners.hasConnections();
}

} // namespace zopUI
