#pragma once

#include "app/base/cMenuItemDirectory.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zopUI
{
class cEditMenu;
class cMenu;
class cMenuBar;
class cMenuItem;
class cTextToggleMenuItem;
} // namespace zopUI

namespace Quoravex
{

class cClassroomManager;
class cColorMenu;
class cFontMenu;

// The application's menu bar: File, Edit, View, Help and, with development
// features or debug options on, Develop. It is built once, from the properties
// as they stand then, and keeps its items by identifier (fixed English texts,
// compared byte by byte) for the handlers that give them their behaviour. The
// manager itself drives only the font size, background colour and Classrooms
// items. A registered plain item that no handler has taken (nothing listens to
// its selected event) validates as disabled, so a menu never offers a command
// that does nothing; the Edit menu's clipboard items go to the focused view and
// are exempt.
class cMenuManager : public cMenuItemDirectory
{
public:
    using ItemPtr = std::shared_ptr<zopUI::cMenuItem>;
    using MenuPtr = std::shared_ptr<zopUI::cMenu>;

    cMenuManager();
    ~cMenuManager() override;
    cMenuManager(cMenuManager const&) = delete;
    cMenuManager& operator=(cMenuManager const&) = delete;

    // The item registered under the identifier; empty when none.
    ItemPtr getMenuItem(zopCore::cString const& identifier) const;
    ItemPtr findMenuItem(zopCore::cString const& identifier) const override
    {
        return getMenuItem(identifier);
    }
    std::shared_ptr<zopUI::cMenuBar> getMenuBar() const { return mMenuBar; }
    std::shared_ptr<cColorMenu> getColorMenu() const { return mColorMenu; }
    std::shared_ptr<cFontMenu> getFontMenu() const { return mFontMenu; }
    // Empty when the Develop menu was not built.
    MenuPtr getDevelopMenu() const { return mDevelopMenu; }

private:
    MenuPtr initializeFileMenu();
    std::shared_ptr<zopUI::cEditMenu> initializeEditMenu();
    MenuPtr initializeViewMenu();
    MenuPtr initializeHelpMenu();
    MenuPtr initializeDevelopMenu();
    MenuPtr initializeClassroomsMenu(std::shared_ptr<cClassroomManager> const& classrooms);
    // Registers the item under the identifier and appends it to the menu.
    ItemPtr addItem(zopUI::cMenu& menu, char const* identifier, ItemPtr item);
    void registerItem(char const* identifier, ItemPtr const& item);
    // Disables a plain item at validation while no handler listens to it.
    void requireHandler(ItemPtr const& item);

    std::map<std::string, ItemPtr> mItems;
    std::shared_ptr<zopUI::cMenuBar> mMenuBar;
    MenuPtr mFileMenu;
    ItemPtr mOpenLesson;
    ItemPtr mSaveDissectionImage;
    MenuPtr mImageExportMenu;
    ItemPtr mSaveAxialImage;
    ItemPtr mSaveCoronalImage;
    ItemPtr mSaveSagittalImage;
    ItemPtr mSetDefaultApp;
    std::shared_ptr<zopUI::cEditMenu> mEditMenu;
    MenuPtr mViewMenu;
    std::shared_ptr<cFontMenu> mFontMenu;
    std::shared_ptr<zopUI::cTextToggleMenuItem> mShowLabels;
    std::shared_ptr<zopUI::cTextToggleMenuItem> mShowCrossSectionNumbers;
    std::shared_ptr<cColorMenu> mColorMenu;
    ItemPtr mRestoreFactoryState;
    MenuPtr mHelpMenu;
    MenuPtr mDevelopMenu;
    // Last, so that the listeners go before what they use: those on the items
    // and the classroom manager's server states.
    std::vector<zopCore::cScopedConnection> mItemConnections;
    zopCore::cScopedConnection mClassroomsConnection;
};

} // namespace Quoravex
