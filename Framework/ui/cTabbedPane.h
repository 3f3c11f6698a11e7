#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cContainer.h"

#include <map>
#include <memory>

namespace zopUI
{

class cCardLayoutManager;

// Pages, one shown at a time, each with a tab title. A card layout shows the
// selected page; the peer draws the tabs and reports the user's choice through
// setSelectedIndex. Listeners of selectionChanging may replace the proposed
// index; bringing it back to the current one cancels the change.
class cTabbedPane : public cContainer
{
public:
    static constexpr unsigned long kNoSelection = static_cast<unsigned long>(-1);

    cTabbedPane();
    ~cTabbedPane() override;

    zopCore::EventBase<unsigned long> selectionChanged;
    zopCore::EventBase<unsigned long&, unsigned long> selectionChanging;

    void addTab(ComponentPtr const& component, zopCore::cString const& title);
    // Nothing for an empty component or an index past the pages. A component
    // that already has a title keeps it. The selected page stays selected.
    void insertTab(size_t index, ComponentPtr const& component, zopCore::cString const& title);
    // Empty for a component that is not a page.
    zopCore::cString tabText(ComponentPtr const& component) const;

    unsigned long selectedIndex() const { return mSelectedIndex; }
    // The index is not checked against the pages: an index past them shows none.
    void setSelectedIndex(unsigned long index);
    void selectComponent(ComponentPtr const& component);

    void initialize() override;
    // Only a card layout is accepted; anything else is ignored.
    void setLayoutManager(std::shared_ptr<cLayoutManager> manager) override;
    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    void onPageRemoved(ComponentPtr const& component, size_t index);

    unsigned long mSelectedIndex = kNoSelection;
    std::map<ComponentPtr, zopCore::cString> mTitles;
    std::shared_ptr<cCardLayoutManager> mCards;
};

} // namespace zopUI
