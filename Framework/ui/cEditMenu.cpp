#include "ui/cEditMenu.h"

#include "core/cNativeLocalization.h"

namespace zopUI
{
namespace
{
constexpr int kEditTitle = 111;

cEditMenu::NewItem makeItem(zopCore::cString const& title, int defaultTitle, KeyType key, bool shift = false)
{
    return std::make_unique<cMenuItem>(
        title.isEmpty() ? zopCore::cNativeLocalization::getLocalizedString(defaultTitle) : title, key, shift,
        kMenuItemNormal);
}
} // namespace

cEditMenu::cEditMenu() : cEditMenu(zopCore::cNativeLocalization::getLocalizedString(kEditTitle)) {}

cEditMenu::cEditMenu(zopCore::cString title) : cMenu(std::move(title)) {}

cEditMenu::NewItem cEditMenu::createUndoMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 116, kKeyLetterZ);
}

cEditMenu::NewItem cEditMenu::createRedoMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 117, kKeyLetterZ, true);
}

cEditMenu::NewItem cEditMenu::createCutMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 112, kKeyLetterX);
}

cEditMenu::NewItem cEditMenu::createCopyMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 113, kKeyLetterC);
}

cEditMenu::NewItem cEditMenu::createPasteMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 114, kKeyLetterV);
}

cEditMenu::NewItem cEditMenu::createDeleteMenuItem(zopCore::cString const& title)
{
    // Row 29 of the key table: the backspace character.
    return makeItem(title, 534, static_cast<KeyType>(29));
}

cEditMenu::NewItem cEditMenu::createSelectAllMenuItem(zopCore::cString const& title)
{
    return makeItem(title, 115, kKeyLetterA);
}

std::shared_ptr<cEditMenu> cEditMenu::createEditMenu(bool withUndoRedo)
{
    auto menu = std::make_shared<cEditMenu>();
    if (withUndoRedo)
    {
        menu->setUndoMenuItem(createUndoMenuItem());
        menu->setRedoMenuItem(createRedoMenuItem());
        menu->addSeparator();
    }
    menu->setCutMenuItem(createCutMenuItem());
    menu->setCopyMenuItem(createCopyMenuItem());
    menu->setPasteMenuItem(createPasteMenuItem());
    menu->setDeleteMenuItem(createDeleteMenuItem());
    menu->addSeparator();
    menu->setSelectAllMenuItem(createSelectAllMenuItem());
    return menu;
}

std::shared_ptr<cEditMenu> cEditMenu::createEditUndoRedoMenu()
{
    auto menu = std::make_shared<cEditMenu>();
    menu->setUndoMenuItem(createUndoMenuItem());
    menu->setRedoMenuItem(createRedoMenuItem());
    return menu;
}

void cEditMenu::setSlot(ItemPtr& slot, ItemPtr item)
{
    if (slot)
        removeMenuComponent(slot);
    slot = std::move(item);
    if (slot)
        addMenuComponent(slot);
}

} // namespace zopUI
