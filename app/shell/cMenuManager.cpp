/*
 * Builds the menu tree in the constructor and files items under identifiers in mItems, where other
 * code finds them to attach handlers. addItem() is the usual route: it registers an item, has a
 * plain one disabled while nothing listens to its selected event, and appends it to its menu.
 * Optional entries depend on properties read during construction, so a later change of those
 * properties adds or removes nothing. The Classrooms items stay out of mItems and are wired
 * straight to the classroom manager, whose state events move their check marks. The listeners made
 * here sit in scoped connections that end with the manager.
 */
#include "app/shell/cMenuManager.h"

#include "app/base/QRXProperty.h"
#include "app/sharing/cClassroomManager.h"
#include "app/shell/cColorMenu.h"
#include "app/shell/cFontMenu.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "ui/cEditMenu.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <utility>
#include <vector>

namespace Quoravex
{

namespace
{
using zopUI::cMenuItem;
using zopUI::cTextToggleMenuItem;
using Store = QRXPropertyStore;

zopCore::cString localized(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

std::shared_ptr<zopUI::cMenu> makeMenu(int title)
{
    return std::make_shared<zopUI::cMenu>(localized(title));
}

std::shared_ptr<cMenuItem> plainItem(zopCore::cString const& title, zopUI::KeyType key = zopUI::kKeyNone,
                                     bool shift = false)
{
    return std::make_shared<cMenuItem>(title, key, shift, zopUI::kMenuItemNormal);
}

// Both texts are looked up when the item is made; the second one is the text for the toggled
// state.
std::shared_ptr<cTextToggleMenuItem> textToggle(int title, int checkedTitle, zopUI::KeyType key)
{
    auto item = std::make_shared<cTextToggleMenuItem>(localized(title), key);
    item->setToggledText(localized(checkedTitle));
    return item;
}

// The Develop menu's items, each titled with its identifier.
constexpr char const* kDebugItems[] = {"Output Current Alpha State", "Output Morphidex Translations"};
constexpr char kDisplayIDs[] = "Display IDs";
constexpr char const* kPinsItems[] = {"Open Pins",
                                      "Save Pins",
                                      "Convert GLTF to Pins",
                                      "Convert GLTF to Pins (Multiple)",
                                      "Add Identifier to Pins",
                                      "Display Pins"};
constexpr char kDisplaySceneGraph[] = "Display Scene Graph";

// With neither flag set this would give "&Debug", but the constructor builds the menu only when at
// least one of them is on.
zopCore::cString developTitle(bool development, bool debug)
{
    if (development && debug)
        return "&Debug/Develop";
    return development ? "&Develop" : "&Debug";
}
} // namespace

cMenuManager::cMenuManager() : mMenuBar(std::make_shared<zopUI::cMenuBar>())
{
    mMenuBar->addMenuComponent(initializeFileMenu());
    mMenuBar->addMenuComponent(initializeEditMenu());
    mMenuBar->addMenuComponent(initializeViewMenu());
    mMenuBar->addMenuComponent(initializeHelpMenu());
    if (Store::getBoolProperty(QRXProperty::kDevelopmentFeatures) ||
        Store::getBoolProperty(QRXProperty::kDebugOptions))
    {
        mDevelopMenu = initializeDevelopMenu();
        mMenuBar->addMenuComponent(mDevelopMenu);
        // The desktop's Window menu goes before Help and Develop.
        mMenuBar->setWindowMenuLocation(2);
    }
}

cMenuManager::~cMenuManager() = default;

cMenuManager::ItemPtr cMenuManager::getMenuItem(zopCore::cString const& identifier) const
{
    auto const found = mItems.find(identifier.toStdString());
    return found == mItems.end() ? nullptr : found->second;
}

void cMenuManager::registerItem(char const* identifier, ItemPtr const& item)
{
    // Assignment replaces an earlier entry: if two items share an identifier, both stay in their
    // menus but only the later one can be looked up, so identifiers must be unique across all
    // menus.
    mItems[identifier] = item;
}

// The menu and mItems share the item. It is returned so that callers can keep it in a member as
// well.
cMenuManager::ItemPtr cMenuManager::addItem(zopUI::cMenu& menu, char const* identifier, ItemPtr item)
{
    registerItem(identifier, item);
    requireHandler(item);
    menu.addMenuComponent(item);
    return item;
}

// The test runs at each update of the item, so a handler attached long after construction enables
// it without a further call here. The listener only ever clears the flag and never sets it, so it
// does not enable an item that something else has disabled.
void cMenuManager::requireHandler(ItemPtr const& item)
{
    // Check and toggle items keep their own state even without a handler.
    if (item->type() != zopUI::kMenuItemNormal)
        return;
    // The lambda is stored in the item's own event; a shared pointer in it would make the item
    // keep itself alive.
    std::weak_ptr<cMenuItem> const weak = item;
    mItemConnections.emplace_back(item, item->update,
                                  [weak](bool& enabled, zopCore::cString&)
                                  {
                                      auto const handled = weak.lock();
                                      if (handled && handled->selected.isEmpty())
                                          enabled = false;
                                  });
}

// The numbers given to makeMenu() and localized() are ids of localized strings, while the
// identifiers stay fixed. With kExportImages off, the image members stay empty and their
// identifiers find nothing, so users of those items must expect null.
cMenuManager::MenuPtr cMenuManager::initializeFileMenu()
{
    mFileMenu = makeMenu(101);
    mOpenLesson = addItem(*mFileMenu, "Open Lesson", plainItem(localized(102), zopUI::kKeyLetterO));
    if (Store::getBoolProperty(QRXProperty::kExportImages))
    {
        mFileMenu->addSeparator();
        mSaveDissectionImage =
            addItem(*mFileMenu, "Save Dissection Image As", plainItem(localized(108), zopUI::kKeyLetterI));
        mImageExportMenu = makeMenu(109);
        mSaveAxialImage =
            addItem(*mImageExportMenu, "Save Cross Section Image As Axial", plainItem(localized(455)));
        mSaveCoronalImage =
            addItem(*mImageExportMenu, "Save Cross Section Image As Coronal", plainItem(localized(456)));
        mSaveSagittalImage =
            addItem(*mImageExportMenu, "Save Cross Section Image As Sagittal", plainItem(localized(457)));
        mFileMenu->addMenuComponent(mImageExportMenu);
    }
    mFileMenu->addSeparator();
    mSetDefaultApp = addItem(*mFileMenu, "Set Default App", plainItem(localized(983)));
    return mFileMenu;
}

// The items come with the menu that createEditMenu() returns, so they are registered directly;
// addItem() would append them to a menu again.
std::shared_ptr<zopUI::cEditMenu> cMenuManager::initializeEditMenu()
{
    mEditMenu = zopUI::cEditMenu::createEditMenu(true);
    registerItem("Cut", mEditMenu->cutMenuItem());
    registerItem("Copy", mEditMenu->copyMenuItem());
    registerItem("Paste", mEditMenu->pasteMenuItem());
    registerItem("Select All", mEditMenu->selectAllMenuItem());
    registerItem("Delete", mEditMenu->deleteMenuItem());
    registerItem("Undo", mEditMenu->undoMenuItem());
    registerItem("Redo", mEditMenu->redoMenuItem());
    // The clipboard items act on the focused view; Undo and Redo need the undo manager.
    requireHandler(mEditMenu->undoMenuItem());
    requireHandler(mEditMenu->redoMenuItem());
    return mEditMenu;
}

// The font size and background submenus are each handed to a helper object kept in a member. Their
// entries are not registered here, so getMenuItem() does not find them.
cMenuManager::MenuPtr cMenuManager::initializeViewMenu()
{
    mViewMenu = makeMenu(247);
    auto const fontSizes = makeMenu(767);
    mFontMenu = std::make_shared<cFontMenu>(fontSizes);
    mFontMenu->setFont(Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont));
    mViewMenu->addMenuComponent(fontSizes);
    if (Store::getBoolProperty(QRXProperty::kShowHideCheck))
    {
        // Stored in the member first, because addItem() returns the base item type and the toggle
        // type would be lost. With kShowHideCheck off the member stays empty.
        mShowLabels = textToggle(780, 779, zopUI::kKeyLetterN);
        addItem(*mViewMenu, "Show Labels", mShowLabels);
    }
    mShowCrossSectionNumbers = textToggle(776, 777, zopUI::kKeyNone);
    addItem(*mViewMenu, "Show Cross Section Numbers", mShowCrossSectionNumbers);
    mViewMenu->addSeparator();
    auto const backgrounds = makeMenu(768);
    using Colors = std::vector<cColorMenu::Entry>;
    mColorMenu =
        std::make_shared<cColorMenu>(backgrounds, Store::getProperty<Colors>(QRXProperty::kBackgroundColors));
    mViewMenu->addMenuComponent(backgrounds);
    mViewMenu->addSeparator();
    mRestoreFactoryState = addItem(*mViewMenu, "Restore Factory State", plainItem(localized(267)));
    return mViewMenu;
}

// These items are kept in no member of their own; handlers reach them by identifier alone.
cMenuManager::MenuPtr cMenuManager::initializeHelpMenu()
{
    mHelpMenu = makeMenu(268);
    addItem(*mHelpMenu, "Help", plainItem(localized(419), zopUI::kKeyQuestion));
    mHelpMenu->addSeparator();
    addItem(*mHelpMenu, "Nolvane Website", plainItem(localized(270)));
    mHelpMenu->addSeparator();
    addItem(*mHelpMenu, "Acknowledgments", plainItem(localized(271)));
    return mHelpMenu;
}

// The debug group comes first, then the development group. With debug options alone the menu ends
// after "Display IDs", so the pins items, the scene graph item and Classrooms need development
// features. Titles here are the identifiers themselves and are not localized.
cMenuManager::MenuPtr cMenuManager::initializeDevelopMenu()
{
    bool const development = Store::getBoolProperty(QRXProperty::kDevelopmentFeatures);
    bool const debug = Store::getBoolProperty(QRXProperty::kDebugOptions);
    auto const menu = std::make_shared<zopUI::cMenu>(developTitle(development, debug));
    if (debug)
    {
        for (char const* identifier : kDebugItems)
            addItem(*menu, identifier, plainItem(identifier));
        // Being a check item, it is passed over by requireHandler() and stays enabled even if
        // nothing listens to it.
        addItem(*menu, kDisplayIDs, std::make_shared<cMenuItem>(kDisplayIDs, zopUI::kMenuItemCheck));
    }
    if (!development)
        return menu;
    // With development features alone the menu is still empty here, and a separator would become
    // its first entry.
    if (!menu->menuComponents().empty())
        menu->addSeparator();
    for (char const* identifier : kPinsItems)
        addItem(*menu, identifier, plainItem(identifier));
    menu->addSeparator();
    addItem(*menu, kDisplaySceneGraph, plainItem(kDisplaySceneGraph, zopUI::kKeyLetterG, true));
    // Without a classroom manager at this moment the submenu is left out, and it is not added
    // later.
    if (auto const classrooms =
            Store::getProperty<std::shared_ptr<cClassroomManager>>(QRXProperty::kClassroomManager))
    {
        menu->addSeparator();
        menu->addMenuComponent(initializeClassroomsMenu(classrooms));
    }
    return menu;
}

// The server list is read once, so the submenu shows the servers known at construction. A server
// that joins the list later has no item, and its state events are ignored below.
cMenuManager::MenuPtr
cMenuManager::initializeClassroomsMenu(std::shared_ptr<cClassroomManager> const& classrooms)
{
    using Server = cClassroomManager::ServerPtr;
    auto const menu = std::make_shared<zopUI::cMenu>("Classrooms");
    auto const current = classrooms->getCurrentServer();
    std::map<Server, ItemPtr> serverItems;
    for (Server const& server : classrooms->getServers())
    {
        auto const item = std::make_shared<cMenuItem>(server->getName(), zopUI::kMenuItemCheck);
        // Compares the server pointers and not the names, so two servers with the same name keep
        // separate check marks.
        item->setToggled(server == current);
        mItemConnections.emplace_back(item, item->selected,
                                      [server](cMenuItem const&)
                                      {
                                          // The manager is fetched when the item is selected, so
                                          // the handler does not keep it alive and does nothing
                                          // once the property is empty.
                                          if (auto const manager =
                                                  Store::getProperty<std::shared_ptr<cClassroomManager>>(
                                                      QRXProperty::kClassroomManager))
                                              manager->connectToServer(server);
                                      });
        serverItems[server] = item;
        menu->addMenuComponent(item);
    }
    menu->addSeparator();
    auto const disconnect = plainItem("Disconnect");
    disconnect->setEnabled(false);
    mItemConnections.emplace_back(
        disconnect, disconnect->selected,
        [](cMenuItem const&)
        {
            if (auto const manager =
                    Store::getProperty<std::shared_ptr<cClassroomManager>>(QRXProperty::kClassroomManager))
                manager->disconnectFromServer();
        });
    menu->addMenuComponent(disconnect);
    // The listener holds its own copies of the server map and the Disconnect pointer, as the local
    // variables end with this method.
    mClassroomsConnection = zopCore::cScopedConnection(
        classrooms, classrooms->mServerStateChanged,
        [serverItems, disconnect](Server const& server, cClassroomManager::ServerState state,
                                  zopCore::cString const&)
        {
            auto const found = serverItems.find(server);
            if (found == serverItems.end())
                return;
            // Only kConnected sets the mark; any other state clears it. When a server reports
            // kConnected, its item is checked and Disconnect enabled; when the same server then
            // reports another state, both go off again.
            found->second->setToggled(state == cClassroomManager::kConnected);
            disconnect->setEnabled(found->second->toggled());
        });
    return menu;
}

} // namespace Quoravex
