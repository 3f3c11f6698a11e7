#pragma once

#include "ui/overlay/cOverlayControlTheme.h"

namespace zopUI
{

// The desktop's colours for the built-in overlay theme, from the GTK theme's
// named colours (accent, selected text, disabled text, borders) and its dark
// appearance; empty without a display, so that the light values apply.
sOverlaySystemColors gtkOverlaySystemColors();
// Makes the built-in overlay theme follow the GTK theme.
void installGtkOverlayThemeColors();

} // namespace zopUI
