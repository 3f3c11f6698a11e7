#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cComponent.h"

#include <vector>

namespace zopUI
{

// A pop-up choice: an ordered list of item texts and the index of the chosen
// item (kNoSelection when nothing is chosen). The selection always names an
// item or nothing; listeners of selectionChanging may veto a change.
class cComboBox : public cComponent
{
public:
    static constexpr unsigned long kNoSelection = static_cast<unsigned long>(-1);

    cComboBox() : cComponent(false) {}

    zopCore::EventBase<zopCore::cString const&, unsigned long> itemAdded;
    zopCore::EventBase<zopCore::cString const&, unsigned long> itemRemoved;
    zopCore::EventBase<unsigned long> selectionChanged;
    zopCore::EventBase<unsigned long, bool&> selectionChanging;

    std::vector<zopCore::cString> const& items() const { return mItems; }
    // Appends; selects the new item when nothing was selected.
    void addItem(zopCore::cString const& text);
    // Removes the item; the selection keeps naming the same item when one
    // before it goes, and moves to the new last item when it fell off the end.
    void removeItemAtIndex(unsigned long index);
    void clearItems();
    // Replaces the items; the first becomes selected.
    void setItems(std::vector<zopCore::cString> const& items);

    unsigned long selectedIndex() const { return mSelectedIndex; }
    // An index past the items means no selection.
    void setSelectedIndex(unsigned long index);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    std::vector<zopCore::cString> mItems;
    unsigned long mSelectedIndex = kNoSelection;
};

} // namespace zopUI
