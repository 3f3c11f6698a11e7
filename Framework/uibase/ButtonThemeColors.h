#pragma once

#include "math/Color4.h"

#include <functional>
#include <optional>

namespace zopUI
{

// The colours that generated button and toggle states take, by theme id (30 to
// 39: normal, checked, mixed, pressed, down checked, down mixed, mouse over,
// mouse-over checked, mouse-over mixed, disabled). The overlay theme installs
// itself as the source; an id the source does not know takes the built-in
// colour, so no state is ever generated in a placeholder colour.
using ButtonThemeColorSource = std::function<std::optional<zopMath::Color4<float>>(int id)>;

zopMath::Color4<float> buttonThemeColor(int id);
// Null restores the built-in colours.
void setButtonThemeColorSource(ButtonThemeColorSource source);

} // namespace zopUI
