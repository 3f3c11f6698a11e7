/*
 * Builds the toolbar picture anew on each call, either from a named default image or from a tinted
 * one.
 */
#include "app/tools/HighlightColorImage.h"

#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageSet.h"

namespace Quoravex
{

std::shared_ptr<zopUI::cImageButtonImageSet>
highlightColorImageSet(zopMath::Color4<unsigned char> const& color)
{
    using Color4 = zopMath::Color4<unsigned char>;
    if (color == Color4::kClear)
        return zopUI::cImageButtonImageSet::generateThemedImageSet(
            zopCore::cString("tools/HighlightDefaultColorToolbar"), "", -1, -1, true);
    auto const image = zopUI::cImageSet::loadImage("tools/HighlightColorToolbar");
    auto const white = std::make_shared<zopUI::cImageSet::Color const>(255, 255, 255);
    // Only red, green and blue reach the tint, so colours that differ in alpha alone get the same
    // picture unless one equals kClear.
    auto const tinted = zopUI::cImageSet::createTintedImage(
        image, zopUI::cImageSet::Color(color.red, color.green, color.blue), nullptr, nullptr, white);
    return zopUI::cImageButtonImageSet::generateThemedImageSet(tinted, true, true);
}

} // namespace Quoravex
