#pragma once

#include "ui/cComponent.h"
#include "ui/cGestureEventProducer.h"
#include "ui/cManipulationEventProducer.h"

#include <memory>
#include <utility>

namespace zopUI
{

class cMenu;

// The base of the components that draw their own content. It passes the
// component's mouse and scroll events and its own gesture events to its
// manipulation producer, so derived views receive touch-style events whatever
// the pointing device, and carries the animated flag that registers it with
// the process-wide animator.
class cGraphicsView : public cComponent, public cGestureEventProducer, public cManipulationEventProducer
{
public:
    cGraphicsView();
    ~cGraphicsView() override;

    // Gesture events stop and start with the mouse and key events.
    void disableEvents() override;
    void enableEvents() override;
    // Each producer of the view writes to the log with its own prefix: mouse
    // "T0", gesture "T1", key "T3".
    void setEventLog(std::shared_ptr<zopUtilities::cLog> log);
    std::shared_ptr<zopUtilities::cLog> const& getEventLog() const { return mEventLog; }

    zopCore::EventBase<bool> animatedChanged;
    // Fired just before the context menu shows, so that its owner can bring
    // the items up to date.
    zopCore::EventBase<> contextMenuOpening;

    bool isAnimated() const { return mAnimated; }
    void setAnimated(bool animated);
    // The menu a secondary click shows; empty for none (the click then goes
    // to the mouse listeners).
    std::shared_ptr<cMenu> const& getContextMenu() const { return mContextMenu; }
    void setContextMenu(std::shared_ptr<cMenu> menu) { mContextMenu = std::move(menu); }
    // Fires contextMenuOpening and pops the menu up at the point (top-left
    // view coordinates). False without a menu.
    bool showContextMenu(Location const& location);

private:
    void onDisplayableWillChange(bool& displayable);

    bool mAnimated = false;
    std::shared_ptr<cMenu> mContextMenu;
    std::shared_ptr<zopUtilities::cLog> mEventLog;
};

} // namespace zopUI
