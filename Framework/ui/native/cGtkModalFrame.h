#pragma once

#include "ui/cModalFrame.h"
#include "ui/native/cGtkWindow.h"

typedef struct _GMainLoop GMainLoop;

namespace zopUI
{

// The desktop peer of a modal frame: a titled, closable window, modal and
// kept above its parent window when that is on screen. Waiting for the dialog
// runs a nested main loop until the frame stops being displayable, so other
// windows keep drawing meanwhile. Return and Escape typed anywhere in the
// dialog reach the frame's key handling before its controls see them.
class cGtkModalFrame : public cGtkWindow, public cModalRunner
{
public:
    explicit cGtkModalFrame(cComponent& frame);
    ~cGtkModalFrame() override;

protected:
    void displayableWillChange(bool& displayable) override;
    void displayableChanged(bool displayable) override;
    void runModalLoop() override;
    std::shared_ptr<cComponent> modalFrame() const override { return getComponent(); }

private:
    bool keyTyped(unsigned keyValue, unsigned keyCode);

    GMainLoop* mLoop = nullptr;
};

} // namespace zopUI
