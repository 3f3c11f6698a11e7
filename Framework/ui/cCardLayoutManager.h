#pragma once

#include "ui/cLayoutManager.h"

namespace zopUI
{

class cWindow;

// Shows one child at a time: every child gets the whole content area, the
// shown one is made visible and the others invisible. Listeners may veto a
// change of the shown card. The index counts all children of the container.
class cCardLayoutManager : public cLayoutManager
{
public:
    static constexpr size_t kNoCard = static_cast<size_t>(-1);

    zopCore::EventBase<size_t> visibleComponentChanged;
    zopCore::EventBase<size_t, size_t, bool&> visibleComponentChanging;

    size_t getVisibleComponent() const { return mVisibleIndex; }
    // An index at or past the number of children is stored: no card is shown.
    void setVisibleComponent(size_t index);
    // The window whose screen updates are held back while cards are switched.
    void setWindow(std::weak_ptr<cWindow> window) { mWindow = std::move(window); }
    std::shared_ptr<cWindow> getWindow() const { return mWindow.lock(); }

    void layoutContainer() override;
    void updatePreferredSize() override;
    void componentAdded(ComponentPtr const& component, size_t index) override;
    void componentRemoved(ComponentPtr const& component, size_t index) override;

private:
    size_t mVisibleIndex = kNoCard;
    std::weak_ptr<cWindow> mWindow;
};

} // namespace zopUI
