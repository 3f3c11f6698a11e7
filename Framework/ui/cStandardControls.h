#pragma once

#include <memory>

namespace zopUI
{

class cButton;

enum StandardButtonType : int
{
    kStandardButtonOK = 1,
    kStandardButtonCancel = 2,
    kStandardButtonBrowse = 3,
    kStandardButtonApply = 4,
    kStandardButtonStopLight = 5,
    kStandardButtonStopDark = 6,
};

// The standard dialog buttons: "OK", "Cancel", "Browse" and "Apply" fixed at
// 82 x 32, and the stop buttons (inverted for light, plain for dark).
class cStandardControls
{
public:
    static constexpr int kStandardButtonWidth = 82;
    static constexpr int kStandardButtonHeight = 32;

    // Null for an unknown type.
    static std::shared_ptr<cButton> createStandardButton(StandardButtonType type);
};

// The same, as a free function.
std::shared_ptr<cButton> createStandardButton(StandardButtonType type);

} // namespace zopUI
