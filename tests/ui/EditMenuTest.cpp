/*
 * Checks the ready-made edit menus: which items they hold and in what order, the title and
 * shortcut each factory gives its item, and what happens to the order when an item slot is set
 * again. The menus are compared as plain lists of titles.
 */
#include "ui/cEditMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{
std::vector<std::string> titles(cMenuContainer const& menu)
{
    std::vector<std::string> result;
    // Separators have no text, so they show up as "-" and their places are checked along with the
    // items.
    for (auto const& child : menu.menuComponents())
        result.push_back(child->menuText().isEmpty() ? "-" : child->menuText().toStdString());
    return result;
}
} // namespace

TEST(EditMenuTest, StandardMenusInTheirOrder)
{
    auto full = cEditMenu::createEditMenu(true);
    EXPECT_EQ(full->menuText(), "Edit");
    EXPECT_EQ(titles(*full), (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete",
                                                       "-", "Select All"}));
    // Without undo and redo the separator after them goes too.
    EXPECT_EQ(titles(*cEditMenu::createEditMenu(false)),
              (std::vector<std::string>{"Cut", "Copy", "Paste", "Delete", "-", "Select All"}));
    EXPECT_EQ(titles(*cEditMenu::createEditUndoRedoMenu()), (std::vector<std::string>{"Undo", "Redo"}));
}

TEST(EditMenuTest, FactoriesGiveKeysAndDefaultTitles)
{
    struct sRow
    {
        cEditMenu::NewItem item;
        char const* title;
        KeyType key;
        bool shift;
    };
    // Undo and Redo share the Z key and differ only in shift. The Copy row passes its own title,
    // which replaces the default while the key stays.
    sRow rows[] = {{cEditMenu::createUndoMenuItem(), "Undo", kKeyLetterZ, false},
                   {cEditMenu::createRedoMenuItem(), "Redo", kKeyLetterZ, true},
                   {cEditMenu::createCutMenuItem(), "Cut", kKeyLetterX, false},
                   {cEditMenu::createCopyMenuItem("Copy Name"), "Copy Name", kKeyLetterC, false},
                   {cEditMenu::createPasteMenuItem(), "Paste", kKeyLetterV, false},
                   {cEditMenu::createDeleteMenuItem(), "Delete", static_cast<KeyType>(29), false},
                   {cEditMenu::createSelectAllMenuItem(), "Select All", kKeyLetterA, false}};
    for (auto const& row : rows)
    {
        EXPECT_EQ(row.item->menuText(), row.title);
        EXPECT_EQ(row.item->shortcut(), row.key) << row.title;
        EXPECT_EQ(row.item->shiftModifier(), row.shift) << row.title;
        EXPECT_EQ(row.item->type(), kMenuItemNormal);
        EXPECT_FALSE(row.item->isSeparator());
    }
}

TEST(EditMenuTest, SettingASlotMovesItsItemToTheEnd)
{
    auto menu = cEditMenu::createEditMenu(false);
    // Held here so that the item can still be examined after the menu has let go of it.
    auto const oldCopy = menu->copyMenuItem();
    std::shared_ptr<cMenuItem> newCopy = cEditMenu::createCopyMenuItem("Copy Path");
    menu->setCopyMenuItem(newCopy);
    EXPECT_EQ(menu->copyMenuItem(), newCopy);
    // The replaced item no longer names the menu as its parent.
    EXPECT_FALSE(oldCopy->parentMenu());
    EXPECT_EQ(titles(*menu),
              (std::vector<std::string>{"Cut", "Paste", "Delete", "-", "Select All", "Copy Path"}));

    // Setting the item a slot already holds still moves it: Cut goes from first to last.
    menu->setCutMenuItem(menu->cutMenuItem());
    // Null takes the item out of the menu and leaves the slot empty.
    menu->setDeleteMenuItem(nullptr);
    EXPECT_FALSE(menu->deleteMenuItem());
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Paste", "-", "Select All", "Copy Path", "Cut"}));
}
