#pragma once

#include "ui/native/cNativeButton.h"

namespace zopUI
{

// The peer of the stop button beside progress displays: a flat button showing
// the desktop's stop symbol (inverted, light with the same transparency, when
// the button is inverted). It is 14 by 14 points, the symbol filling it.
class cNativeStopButton : public cNativeButton
{
public:
    static constexpr int kSide = 14;

    // Fixes the button's least and largest size at kSide by kSide.
    explicit cNativeStopButton(cComponent& component);

protected:
    std::unique_ptr<platform::toolkit::Button> makeButton() const override;
};

} // namespace zopUI
