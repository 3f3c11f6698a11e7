#pragma once

#include "ui/native/cNativeButton.h"

namespace zopUI
{

// The peer of the stop button beside progress displays: a flat button showing
// the desktop's stop symbol (inverted, light with the same transparency, when
// the button is inverted).
class cNativeStopButton : public cNativeButton
{
public:
    using cNativeButton::cNativeButton;

protected:
    std::unique_ptr<platform::toolkit::Button> makeButton() const override;
};

} // namespace zopUI
