#pragma once

#include "platform/toolkit/FrameContainer.h"

#include <functional>
#include <string>

namespace platform::toolkit
{

// A frame container with a row of tabs along its top: a notebook whose pages
// are empty stands behind the children, which the caller places in the page
// area (below the tab row, inside the frame) itself.
class TabStrip : public FrameContainer
{
public:
    TabStrip();
    ~TabStrip() override;

    void insertTab(int index, std::string const& title);
    void removeTab(int index);
    int tabCount() const;
    std::string tabTitle(int index) const;
    // Ignored for an index past the tabs.
    void selectTab(int index);
    int selectedTab() const;
    // The user chose a tab.
    void setOnTabChosen(std::function<void(int)> handler) { mOnTabChosen = std::move(handler); }
    // The notebook fills the strip: called with the strip's size.
    void setSize(double width, double height);
    // The height the tab row and the frame take above the page area.
    int tabRowHeight() const;

private:
    GtkWidget* notebook() const { return mNotebook.widget(); }

    View mNotebook;
    bool mSelecting = false;
    std::function<void(int)> mOnTabChosen;
};

} // namespace platform::toolkit
