/*
 * Carries view settings between the shared property store and the user's preferences. Reading
 * checks the type and range of a stored value before it touches a property, while writing is done
 * by listeners on those same properties. The label font's size takes a longer path, because it
 * belongs to the font object: the code listens to the current font's own event and moves that
 * connection whenever another font is published. Without a preferences store, neither direction
 * does anything.
 */
#include "app/shell/cViewPreferences.h"

#include "app/base/QRXProperty.h"
#include "app/shell/cFontMenu.h"
#include "graphics/cFont.h"
#include "math/Color3.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <cmath>

namespace Quoravex
{

namespace
{
using Store = QRXPropertyStore;
using Color = zopMath::Color3<float>;

constexpr char kBackgroundColorKey[] = "backgroundColor";
constexpr char kLabelFontSizeKey[] = "labelFontSize";

struct sFlag
{
    QRXProperty mId;
    char const* mKey;
};

// Both restore and follow walk this table, so a new row is loaded and saved alike. Its property
// has to hold a bool, since the listener ignores a value of another type.
constexpr sFlag kFlags[] = {
    {QRXProperty::kShowLabels, "showLabels"},
    {QRXProperty::kShowCrossSectionNumbers, "showCrossSectionNumbers"},
};

bool isComponent(json11::Json const& value)
{
    return value.is_number() && std::isfinite(value.number_value()) && value.number_value() >= 0.0 &&
           value.number_value() <= 1.0;
}

// Three numbers from 0 to 1; none otherwise.
bool readColor(json11::Json const& value, Color& color)
{
    if (!value.is_array() || value.array_items().size() != 3)
        return false;
    auto const& items = value.array_items();
    for (auto const& item : items)
        if (!isComponent(item))
            return false;
    // Assigned only once all three components have passed, so the caller's colour is untouched
    // when the result is false.
    color =
        Color(float(items[0].number_value()), float(items[1].number_value()), float(items[2].number_value()));
    return true;
}

json11::Json colorToJSON(Color const& color)
{
    return json11::Json::array{double(color.red), double(color.green), double(color.blue)};
}
} // namespace

cViewPreferences::cViewPreferences(std::shared_ptr<zopUtilities::cPreferencesJSON> store)
    : mStore(std::move(store))
{
}

cViewPreferences::~cViewPreferences()
{
    // The listeners capture this, so they must be gone before the object is. Only follow registers
    // them.
    if (mFollowing)
        Store::removeListeners(this);
}

void cViewPreferences::restore() const
{
    if (!mStore)
        return;
    Color color;
    if (readColor(mStore->getJSON(kBackgroundColorKey), color))
        Store::setProperty(QRXProperty::kBackgroundColor, color);
    for (sFlag const& flag : kFlags)
        if (json11::Json const value = mStore->getJSON(flag.mKey); value.is_bool())
            Store::setProperty(flag.mId, value.bool_value());
    // There may be no font yet; followFont then applies the size when one is published.
    if (auto const font = Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont))
        restoreFontSize(*font);
}

void cViewPreferences::follow()
{
    // A second call would connect every listener again and store each change twice.
    if (!mStore || mFollowing)
        return;
    mFollowing = true;
    Store::getPropertyEvent(QRXProperty::kBackgroundColor)
        .connect(this,
                 [this](QRXProperty, boost::any const& value)
                 {
                     if (auto const* color = boost::any_cast<Color>(&value))
                         mStore->setJSON(kBackgroundColorKey, colorToJSON(*color));
                 });
    for (sFlag const& flag : kFlags)
        Store::getPropertyEvent(flag.mId).connect(
            this,
            [this, key = flag.mKey](QRXProperty, boost::any const& value)
            {
                if (auto const* shown = boost::any_cast<bool>(&value))
                    mStore->setBool(key, *shown);
            });
    Store::addPropertyListener(QRXProperty::kLabelFont, this,
                               [this](QRXProperty, boost::any const& value)
                               {
                                   auto const* font =
                                       boost::any_cast<std::shared_ptr<zopGraphics::cFont>>(&value);
                                   // A value that holds no font pointer counts as null, which ends
                                   // the following of the previous font.
                                   followFont(font ? *font : nullptr);
                               });
}

void cViewPreferences::followFont(std::shared_ptr<zopGraphics::cFont> const& font)
{
    // Publishing the same font again must not set its size back to the stored one.
    if (font == mFont)
        return;
    // Disconnects while mFont still keeps the old font, and so its event, alive.
    mFontConnection.reset();
    mFont = font;
    if (!mFont)
        return;
    // Applied before connecting, so that restoring a size does not write it back to the store.
    restoreFontSize(*mFont);
    mFontConnection = zopCore::cScopedConnection(mFont->mSizeChangedEvent, [this](int32_t size)
                                                 { mStore->setJSON(kLabelFontSizeKey, size); });
}

// Only a size the font size menu offers is taken.
void cViewPreferences::restoreFontSize(zopGraphics::cFont& font) const
{
    json11::Json const value = mStore->getJSON(kLabelFontSizeKey);
    // Refuses fractions: 12.5 becomes 12 as an int, and the two differ.
    if (!value.is_number() || value.number_value() != double(value.int_value()))
        return;
    int const size = value.int_value();
    if (cFontMenu::findFontSize(size) == size)
        font.setSize(size);
}

} // namespace Quoravex
