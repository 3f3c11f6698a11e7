#include "ui/NativeMenuRules.h"

#include "ui/cMenuItem.h"
#include "ui/cNativeKeyMap.h"

#include <algorithm>

namespace zopUI
{

zopCore::cString escapeMenuTitle(zopCore::cString const& title)
{
    static zopCore::cString const kPlaceholder = "ZOP_AMPERSAND";
    return title.replace("&&", kPlaceholder).replace("&", "").replace(kPlaceholder, "&");
}

zopCore::cString menuKeyEquivalent(KeyType key)
{
    if (key == kKeyNone)
        return {};
    // The platform's own character where its key map has one (the arrows,
    // the Quote key's '"'), else the key table's.
    int const character = cNativeKeyMap::getCharacter(key);
    if (character > 0 && character != cKeyType::getCharacter(key))
        return zopCore::cString(char16_t(character));
    return cKeyType::getCharacterText(key).toLowerCase();
}

uint32_t menuKeyMask(bool hasKey, bool shift, bool alternate)
{
    if (!hasKey)
        return alternate ? kMenuMaskOption : kMenuMaskCommand;
    uint32_t mask = kMenuMaskCommand;
    if (shift)
        mask |= kMenuMaskShift;
    if (alternate)
        mask |= kMenuMaskOption;
    return mask;
}

EditAction editActionFor(zopCore::cString const& keyEquivalent)
{
    if (keyEquivalent.isEmpty())
        return EditAction::kNone;
    if (keyEquivalent == "x")
        return EditAction::kCut;
    if (keyEquivalent == "c")
        return EditAction::kCopy;
    if (keyEquivalent == "v")
        return EditAction::kPaste;
    if (keyEquivalent == "a")
        return EditAction::kSelectAll;
    if (keyEquivalent[0] == cKeyType::getCharacter(29))
        return EditAction::kDelete;
    return EditAction::kNone;
}

size_t mainMenuIndex(size_t index, size_t count, size_t siblings, int trailing)
{
    if (index >= count)
        return count;
    size_t const firstTrailing = siblings - std::min(siblings, static_cast<size_t>(std::max(trailing, 0)));
    size_t const place = index + (index >= firstTrailing ? 2 : 1);
    return std::min(place, count);
}

size_t windowMenuIndex(int location, size_t count)
{
    long long const index = static_cast<long long>(count) + 1 - location;
    if (index > static_cast<long long>(count))
        return count;
    return static_cast<size_t>(std::max(index, 0LL));
}

sMenuItemValidation validateMenuItem(cMenuItem const& item, bool blocked)
{
    if (blocked || !item.enabled())
        return {};
    zopCore::cString title;
    bool const enabled = item.validateEnabled(title);
    return {enabled, title == item.menuText() ? escapeMenuTitle(title) : title};
}

void chooseMenuItem(cMenuItem& item)
{
    switch (item.type())
    {
    case kMenuItemCheck:
    case kMenuItemTextToggle:
        item.setToggled(!item.toggled());
        break;
    case kMenuItemRadio:
        if (!item.toggled())
            item.setToggled(true);
        break;
    case kMenuItemNormal:
        break;
    }
    item.selected.fire(item);
}

} // namespace zopUI
