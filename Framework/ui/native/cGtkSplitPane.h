#pragma once

#include "ui/cNativeComponent.h"

#include <memory>
#include <optional>

namespace platform::toolkit
{
class View;
struct sPointerEvent;
} // namespace platform::toolkit

namespace zopUI
{

class cSplitPane;

// The desktop's split pane: the pane's layout places both sides with a gap
// between them, where a divider line shows and can be dragged. A drag keeps
// each side at its minimum and collapses a side dragged well past it (where
// the other side's minimum allows); the pane's divider follows through its
// setters, and the line follows the pane.
class cGtkSplitPane : public cNativeSplitPane
{
public:
    static constexpr int kDividerThickness = 6;

    explicit cGtkSplitPane(cSplitPane& pane);
    ~cGtkSplitPane() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    void destroyView() override;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;

private:
    std::shared_ptr<cSplitPane> pane() const;
    void placeDivider();
    void pointer(platform::toolkit::sPointerEvent const& event);

    std::unique_ptr<platform::toolkit::View> mDivider;
    // Where the pointer holds the divider, from the divider's start; none
    // while it does not.
    std::optional<int> mGrab;
};

} // namespace zopUI
