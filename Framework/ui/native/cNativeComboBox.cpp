/*
 * Mirrors a combo box model in a drop-down control. Items and selection are copied from the model
 * when the view is made, and after that the model's signals repeat each change by index, so both
 * lists must keep the same order. A choice by the user takes the other way, into the model first
 * and then back to the control.
 */
#include "ui/native/cNativeComboBox.h"

#include "platform/toolkit/DropDown.h"
#include "ui/cComboBox.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"

#include <algorithm>

namespace zopUI
{

using platform::toolkit::DropDown;

cNativeComboBox::cNativeComboBox(cComboBox& box) : cNativeComponent(box)
{
    box.itemAdded.connect(this, [this](zopCore::cString const& t, unsigned long i) { itemAdded(t, i); });
    box.itemRemoved.connect(this, [this](zopCore::cString const& t, unsigned long i) { itemRemoved(t, i); });
    box.selectionChanged.connect(this, [this](unsigned long i) { selectionChanged(i); });
}

cNativeComboBox::~cNativeComboBox()
{
    if (auto box = comboBox())
    {
        box->itemAdded.disconnect(this);
        box->itemRemoved.disconnect(this);
        box->selectionChanged.disconnect(this);
    }
}

std::shared_ptr<cComboBox> cNativeComboBox::comboBox() const
{
    // The static cast holds because the constructor accepts nothing but a cComboBox.
    return std::static_pointer_cast<cComboBox>(getComponent());
}

std::unique_ptr<cNativeView> cNativeComboBox::createView()
{
    auto const box = comboBox();
    auto drop = std::make_unique<DropDown>();
    if (box)
    {
        for (auto const& item : box->items())
            drop->insertItem(drop->itemCount(), item.toStdString());
        drop->select(box->selectedIndex());
    }
    // Connected after the items and the selection are in place, so that filling the list is not
    // taken for the user's choice.
    drop->setOnSelected([this](size_t index) { userSelected(index); });
    allowCompactHeight(drop->widget());
    applySizes(*drop);
    auto view = std::make_unique<cGtkView>(std::move(drop), cGtkView::kControl);
    return view;
}

// The user's choice goes through the model; the drop-down then shows what the
// model kept.
void cNativeComboBox::userSelected(size_t index)
{
    auto const box = comboBox();
    auto* const drop = toolkitView<DropDown>(*this);
    if (!box || !drop)
        return;
    box->setSelectedIndex(index);
    // Done here as well as in selectionChanged(), because a model that keeps its old selection may
    // send no signal, and the control would go on showing the refused item.
    drop->select(box->selectedIndex());
}

void cNativeComboBox::itemAdded(zopCore::cString const& text, unsigned long index)
{
    if (auto* drop = toolkitView<DropDown>(*this))
    {
        drop->insertItem(index, text.toStdString());
        // A new item can be wider than the others, so the sizes are taken again.
        applySizes(*drop);
    }
}

void cNativeComboBox::itemRemoved(zopCore::cString const&, unsigned long index)
{
    if (auto* drop = toolkitView<DropDown>(*this))
    {
        drop->removeItem(index);
        applySizes(*drop);
    }
}

void cNativeComboBox::selectionChanged(unsigned long index)
{
    if (auto* drop = toolkitView<DropDown>(*this))
        drop->select(index);
}

// The fixed height, unless GTK cannot draw the control in that room.
void cNativeComboBox::applySizes(DropDown& drop)
{
    auto const box = comboBox();
    if (!box)
        return;
    // The width is the control's natural one. The height is kHeight, or GTK's minimum where that
    // is larger.
    Size const size{int(drop.naturalSize().mWidth), std::max(kHeight, minimumHeight(drop.widget()))};
    box->setPreferredSize(size);
    setNativeMinimumSize(size);
    // The same height as minimum and maximum fixes it, while the width may grow freely.
    setNativeMaximumSize({kNoLimit, size.height});
}

} // namespace zopUI
