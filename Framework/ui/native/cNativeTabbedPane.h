#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace platform::toolkit
{
class TabStrip;
}

namespace zopUI
{

class cTabbedPane;

// The peer of a tabbed pane: a row of tabs (a notebook with empty pages)
// behind the pane's pages, which the pane's card layout places in the area
// below the tabs; the room the tabs and the frame take is the peer's insets.
// It follows the pane's page insertions, removals and selection; a tab the
// user chooses goes through the pane's setSelectedIndex, and the tabs then
// show the pane's selection, so a refused choice snaps back.
class cNativeTabbedPane : public cNativeContainer
{
public:
    // The frame's edge at the sides and the bottom of the page area.
    static constexpr int kFrameEdge = 1;

    explicit cNativeTabbedPane(cTabbedPane& pane);
    ~cNativeTabbedPane() override;

    platform::toolkit::TabStrip* tabStrip() const;

protected:
    std::unique_ptr<cNativeView> createView() override;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;

private:
    std::shared_ptr<cTabbedPane> pane() const;
    void pageAdded(std::shared_ptr<cComponent> const& page, size_t index);
    void pageRemoved(size_t index);
    void showSelection();
    void tabChosen(int index);
};

} // namespace zopUI
