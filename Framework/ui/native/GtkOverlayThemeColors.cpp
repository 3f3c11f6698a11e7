/*
 * Collects named colours of the GTK theme into the overlay theme's colour set, and registers that
 * function as the theme's source of system colours. A name the theme does not define leaves just
 * its own entry empty.
 */
#include "ui/native/GtkOverlayThemeColors.h"

#include "platform/toolkit/Desktop.h"

#include <gdk/gdk.h>

namespace zopUI
{

namespace
{
std::optional<sOverlaySystemColors::Color> named(char const* name)
{
    auto const colour = platform::toolkit::themeColor(name);
    if (!colour)
        return std::nullopt;
    return sOverlaySystemColors::Color(static_cast<float>(colour->mRed), static_cast<float>(colour->mGreen),
                                       static_cast<float>(colour->mBlue), static_cast<float>(colour->mAlpha));
}
} // namespace

sOverlaySystemColors gtkOverlaySystemColors()
{
    sOverlaySystemColors colours;
    // Checked before any lookup, since the theme belongs to a display; the default-constructed set
    // is returned as it is.
    if (!gdk_display_get_default())
        return colours;
    colours.lightGray = named("borders");
    colours.controlAccent = named("theme_selected_bg_color");
    colours.selectedText = named("theme_selected_fg_color");
    colours.disabledControlText = named("insensitive_fg_color");
    colours.darkAppearance = platform::toolkit::usesDarkTheme();
    return colours;
}

void installGtkOverlayThemeColors()
{
    cOverlayControlMacTheme::setSystemColorSource(gtkOverlaySystemColors);
}

} // namespace zopUI
