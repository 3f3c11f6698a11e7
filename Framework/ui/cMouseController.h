#pragma once

#include "ui/cInputEventProducers.h"
#include "utilities/cController.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

// Receives the mouse and scroll events of one producer through virtual
// operations, filtered by button, type and modifiers (3, 0 and 0 accept any),
// and can capture the mouse: while it holds the capture it alone receives the
// producer's mouse events. A disabled controller receives nothing unless it
// was made to ignore its enabled flag. Main thread only.
class cMouseController : public virtual zopUtilities::cController
{
public:
    explicit cMouseController(bool ignoreEnabled = false) : mIgnoreEnabled(ignoreEnabled) {}
    // Lets go of the capture and of the producer.
    ~cMouseController() override;

    // Leaves the producer it has and listens to the new one (none detaches):
    // with first, ahead of every listener it has; otherwise after them.
    virtual void attach(std::shared_ptr<cMouseEventProducer> producer, bool first);
    virtual void onMouseEvent(cMouseEvent const& event) = 0;
    // An event the filters turned away.
    virtual void onUnmatchedMouseEvent(cMouseEvent const& event) {}

    std::shared_ptr<cMouseEventProducer> const& getProducer() const { return mProducer; }
    int32_t getButtonFilter() const { return mButtonFilter; }
    void setButtonFilter(int32_t button) { mButtonFilter = button; }
    int32_t getTypeFilter() const { return mTypeFilter; }
    void setTypeFilter(int32_t type) { mTypeFilter = type; }
    int32_t getModifierFilter() const { return mModifierFilter; }
    void setModifierFilter(int32_t modifiers) { mModifierFilter = modifiers; }

    // False without a producer or while a controller holds its capture. The
    // other listeners hear the pointer leave, the controller hear it enter.
    bool captureMouse();
    // The reverse; false when nobody holds the capture.
    bool releaseMouse();
    bool hasMouseCapture() const;

private:
    void handle(cMouseEvent const& event);

    std::shared_ptr<cMouseEventProducer> mProducer;
    int32_t mButtonFilter = kButtonNone;
    int32_t mTypeFilter = 0;
    int32_t mModifierFilter = 0;
    bool mIgnoreEnabled;
};

} // namespace zopUI
