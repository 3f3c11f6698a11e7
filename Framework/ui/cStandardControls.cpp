/*
 * Turns a button type into a ready button. The switch picks a title for the text buttons, which
 * then share one construction path; the stop buttons return early and so skip the fixed size. The
 * free function forwards here.
 */
#include "ui/cStandardControls.h"

#include "ui/cButton.h"

namespace zopUI
{

std::shared_ptr<cButton> cStandardControls::createStandardButton(StandardButtonType type)
{
    char const* title = nullptr;
    switch (type)
    {
    case kStandardButtonOK:
        title = "OK";
        break;
    case kStandardButtonCancel:
        title = "Cancel";
        break;
    case kStandardButtonBrowse:
        title = "Browse";
        break;
    case kStandardButtonApply:
        title = "Apply";
        break;
    case kStandardButtonStopLight:
    case kStandardButtonStopDark:
        return std::make_shared<cStopProgressButton>(type == kStandardButtonStopLight);
    default:
        return nullptr;
    }
    auto button = std::make_shared<cButton>(title);
    // Equal minimum and maximum sizes leave a layout no room to stretch or shrink the button.
    Size const size{kStandardButtonWidth, kStandardButtonHeight};
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    return button;
}

std::shared_ptr<cButton> createStandardButton(StandardButtonType type)
{
    return cStandardControls::createStandardButton(type);
}

} // namespace zopUI
