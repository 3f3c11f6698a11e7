/*
 * Reads the chosen highlight colour from the property store at each call; a missing property and a
 * stored clear colour both count as none chosen.
 */
#include "app/base/HighlightColor.h"

#include "app/base/QRXProperty.h"

namespace Quoravex
{

zopMath::Color4<unsigned char> highlightToolColor()
{
    using Color = zopMath::Color4<unsigned char>;
    Color const chosen = QRXPropertyStore::hasProperty(QRXProperty::kHighlightColor)
                             ? QRXPropertyStore::getProperty<Color>(QRXProperty::kHighlightColor)
                             : Color::kClear;
    return chosen == Color::kClear ? kDefaultHighlightColor : chosen;
}

} // namespace Quoravex
