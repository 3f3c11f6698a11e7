#include "ui/cComboBox.h"

#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

void cComboBox::addItem(zopCore::cString const& text)
{
    mItems.push_back(text);
    itemAdded.fire(text, mItems.size() - 1);
    if (mSelectedIndex >= mItems.size())
        setSelectedIndex(mItems.size() - 1);
}

void cComboBox::removeItemAtIndex(unsigned long index)
{
    if (index >= mItems.size())
        return;
    zopCore::cString const removed = mItems[index];
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
    bool const hadSelection = mSelectedIndex != kNoSelection;
    // A selection after the removed item moves down with its item, so that it
    // keeps naming the same text.
    if (hadSelection && mSelectedIndex > index)
        mSelectedIndex -= 1;
    itemRemoved.fire(removed, index);
    if (hadSelection && mSelectedIndex >= mItems.size())
        setSelectedIndex(mItems.size() - 1);
    else if (hadSelection && mSelectedIndex >= index)
        // The selected item moved or was replaced by its successor: the index
        // now names another position or text, which listeners and the view hear.
        selectionChanged.fire(mSelectedIndex);
}

void cComboBox::clearItems()
{
    while (!mItems.empty())
        removeItemAtIndex(mItems.size() - 1);
}

void cComboBox::setItems(std::vector<zopCore::cString> const& items)
{
    clearItems();
    for (auto const& item : items)
        addItem(item);
}

void cComboBox::setSelectedIndex(unsigned long index)
{
    if (index >= mItems.size())
        index = kNoSelection;
    if (index == mSelectedIndex)
        return;
    bool veto = false;
    selectionChanging.fire(index, veto);
    if (veto)
        return;
    mSelectedIndex = index;
    selectionChanged.fire(index);
}

std::shared_ptr<cNativeComponent> cComboBox::createNativeComponent()
{
    return cNativeComponentFactory::get().createComboBox(*this);
}

} // namespace zopUI
