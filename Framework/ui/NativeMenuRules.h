#pragma once

#include "core/cString.h"
#include "ui/cKeyType.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The platform-independent rules by which menu peers show the menu model:
// titles, key equivalents, the standard edit actions, the place of a menu in
// the main menu, validation and what choosing an item does.
namespace zopUI
{

class cMenuItem;

// Modifier flags of a key equivalent. Command is the desktop's command
// modifier (Control on Linux), Option is Alt.
enum MenuKeyMask : uint32_t
{
    kMenuMaskShift = 0x20000,
    kMenuMaskOption = 0x80000,
    kMenuMaskCommand = 0x100000
};

// The characters that stand for the arrow keys in a key equivalent.
enum MenuArrowCharacter : char16_t
{
    kMenuArrowUp = 0xF700,
    kMenuArrowDown = 0xF701,
    kMenuArrowLeft = 0xF702,
    kMenuArrowRight = 0xF703
};

// The actions the Edit menu's clipboard items send to the focused view.
enum class EditAction
{
    kNone,
    kCut,
    kCopy,
    kPaste,
    kSelectAll,
    kDelete
};

// "&" marks a mnemonic and is dropped; "&&" is a literal ampersand.
zopCore::cString escapeMenuTitle(zopCore::cString const& title);

// The one-character key equivalent of a key, lower-cased: the platform key
// map's character (the arrow characters above for the arrow keys, '"' for the
// Quote key), else the key table's; empty for no key.
zopCore::cString menuKeyEquivalent(KeyType key);

// Command (plus Shift) for an item with a key; an alternate item adds Option,
// and is Option alone without a key.
uint32_t menuKeyMask(bool hasKey, bool shift, bool alternate);

// The action of an Edit-menu item by its key equivalent: "x", "c", "v", "a"
// and the backspace character; kNone for any other.
EditAction editActionFor(zopCore::cString const& keyEquivalent);

// Where a menu at index `index` of a menu bar goes into the main menu, which
// holds `count` items now: the main menu starts with the application menu and
// ends with the application's own last menu, behind which the bar's last
// `trailing` menus go. The bar has `siblings` menus.
size_t mainMenuIndex(size_t index, size_t count, size_t siblings, int trailing);

// Where the desktop's Window menu goes into a main menu of `count` items, for
// a main window whose menu bar puts it at `location` (0 without a menu bar):
// count + 1 - location while that is at most count (never before the start),
// else at the end.
size_t windowMenuIndex(int location, size_t count);

// What the platform shows for an item just before it opens its menu or
// matches its key equivalent.
struct sMenuItemValidation
{
    bool mEnabled = false;
    // The title to show; none when the item was not asked (blocked, or its own
    // enabled flag off), so it keeps the title it has.
    std::optional<zopCore::cString> mTitle;
};

// Disabled without asking while a modal window or a sheet blocks the menus or
// the item's enabled flag is off; otherwise the update listeners decide both
// whether it is enabled and its title, which is shown also when they disable
// it (a Redo with nothing to redo shows its plain title). A title the listeners
// left unchanged comes escaped; one they rewrote is shown as it stands.
sMenuItemValidation validateMenuItem(cMenuItem const& item, bool blocked);

// The user chose the item: check and text-toggle items invert their flag, a
// clear radio item is checked, then the selected event fires.
void chooseMenuItem(cMenuItem& item);

} // namespace zopUI
