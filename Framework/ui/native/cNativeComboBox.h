#pragma once

#include "ui/cNativeComponent.h"

namespace platform::toolkit
{
class DropDown;
}

namespace zopUI
{

class cComboBox;

// The combo box on the desktop: a drop-down list (GtkDropDown) that mirrors
// the model's items and selection. The user's choice goes to the model's
// setSelectedIndex; a choice a listener refuses snaps back. It is 22 high and
// at least as wide as its widest item.
class cNativeComboBox : public cNativeComponent
{
public:
    static constexpr int kHeight = 22;

    explicit cNativeComboBox(cComboBox& comboBox);
    ~cNativeComboBox() override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    std::shared_ptr<cComboBox> comboBox() const;
    void itemAdded(zopCore::cString const& text, unsigned long index);
    void itemRemoved(zopCore::cString const& text, unsigned long index);
    void selectionChanged(unsigned long index);
    void userSelected(size_t index);
    void applySizes(platform::toolkit::DropDown& drop);
};

} // namespace zopUI
