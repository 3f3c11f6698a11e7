/*
 * Builds complete menu managers under different property settings and compares their menus,
 * flattened to strings, with the expected text. Settings travel through the global property store:
 * a test writes flags, font, colours or a classroom manager there and then constructs the manager,
 * so the writes have to come first. The fixture removes those properties afterwards, which keeps
 * one test from shaping the menus of the next. Some tests go on to change the font, the colour or
 * a server's state and look at the same menus again to see the marks follow.
 */
#include "app/base/QRXProperty.h"
#include "app/sharing/cClassroomManager.h"
#include "app/shell/cColorMenu.h"
#include "app/shell/cMenuManager.h"
#include "graphics/cFont.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Quoravex;

namespace
{

using Store = QRXPropertyStore;
using Colors = std::vector<cColorMenu::Entry>;

// A container as one line: "-" a separator, "*" before a checked item, a
// submenu as its title with its items in brackets.
std::string render(zopUI::cMenuContainer const& menu)
{
    // The text so far decides whether a bar is needed, so the first component gets none. An empty
    // container gives an empty string, which is why a submenu without items shows as "Background
    // Colour[]".
    std::string line;
    for (auto const& component : menu.menuComponents())
    {
        if (!line.empty())
            line += "|";
        // The cast gives null for a component that is no menu item. Such a component reaches the
        // last branch, where the static_cast to a container is unchecked, so every component here
        // has to be either an item or a container.
        auto const item = std::dynamic_pointer_cast<zopUI::cMenuItem>(component);
        if (item && item->isSeparator())
            line += "-";
        else if (item)
            line += (item->toggled() ? "*" : "") + item->menuText().toStdString();
        else
            line += component->menuText().toStdString() + "[" +
                    render(static_cast<zopUI::cMenuContainer const&>(*component)) + "]";
    }
    return line;
}

// Reads only the bar's own level, in bar order. Titles are taken as stored, so the ampersand in
// "&Debug" belongs to the expected text.
std::vector<std::string> menuTitles(zopUI::cMenuBar const& bar)
{
    std::vector<std::string> titles;
    for (auto const& menu : bar.menuComponents())
        titles.push_back(menu->menuText().toStdString());
    return titles;
}

// The index counts the bar's menus from zero, so 2 is View. A missing menu makes at() throw, which
// fails the test instead of reading past the end.
std::string renderMenu(cMenuManager const& manager, size_t index)
{
    return render(
        static_cast<zopUI::cMenuContainer const&>(*manager.getMenuBar()->menuComponents().at(index)));
}

// Asks for a fresh verdict, whereas enabled() reads the item's present state; the two can differ.
// The title is a scratch argument whose content is dropped.
bool validates(zopUI::cMenuItem const& item)
{
    zopCore::cString title;
    return item.validateEnabled(title);
}

// A classroom manager whose server list is given, and that connects nowhere.
class cFakeClassrooms : public cClassroomManager
{
public:
    // Hands the server over with an empty reply, so the list is filled without any request. A null
    // server leaves the list without entries, which the empty-list test relies on.
    explicit cFakeClassrooms(ServerPtr const& server) { setServersFromReply("{}", server); }

protected:
    void requestClassroomRegistry(zopIO::cURI const&, zopCore::cString const&) override {}
    zopIO::cURI registryBaseAddress() const override { return {}; }
    zopCore::cString registryIdentifier() const override { return {}; }
};

// Holds the property settings of one test. A font or classroom manager has to be stored before
// make() is called. The managers are locals of the test bodies, so they are destroyed before the
// destructor here removes the properties.
class MenuManagerTest : public ::testing::Test
{
protected:
    // The destructor clears exactly these, so a property that a test newly sets has to be added
    // here. A leftover kLabelFont, for example, would move the checked size in the next test that
    // expects 12.
    static constexpr QRXProperty kUsed[] = {QRXProperty::kExportImages,        QRXProperty::kShowHideCheck,
                                            QRXProperty::kDevelopmentFeatures, QRXProperty::kDebugOptions,
                                            QRXProperty::kLabelFont,           QRXProperty::kBackgroundColors,
                                            QRXProperty::kClassroomManager};

    // Gives the colour list a known, empty value, so a test that is not about colours sees no
    // entries in that submenu.
    MenuManagerTest() { Store::setProperty(QRXProperty::kBackgroundColors, Colors{}); }
    ~MenuManagerTest() override
    {
        for (QRXProperty id : kUsed)
            Store::removeProperty(id);
    }

    // Four bools in a row compile in any order, so mind the sequence, which is that of the first
    // four fields of sRow. For example, make(false, false, true, false) turns on the development
    // features alone.
    std::unique_ptr<cMenuManager> make(bool exportImages, bool showHideCheck, bool development, bool debug)
    {
        Store::setProperty(QRXProperty::kExportImages, exportImages);
        Store::setProperty(QRXProperty::kShowHideCheck, showHideCheck);
        Store::setProperty(QRXProperty::kDevelopmentFeatures, development);
        Store::setProperty(QRXProperty::kDebugOptions, debug);
        // Has to follow the four writes, because the manager takes the flags while it is being
        // constructed.
        return std::make_unique<cMenuManager>();
    }
};

// The star on 12 is the mark that appears when no label font is stored.
constexpr char kFontSizes[] = "Font Size[*12|14|16|18|20|22|24|26|28|36|48]";
constexpr char kEditMenu[] = "Undo|Redo|-|Cut|Copy|Paste|Delete|-|Select All";

} // namespace

// Whole menus are compared, not single items, so an entry that is added, dropped, renamed or moved
// shows up as a changed string.
TEST_F(MenuManagerTest, MenusFollowTheFlagsReadAtConstruction)
{
    struct sRow
    {
        bool mExport, mHideCheck, mDevelopment, mDebug;
        std::vector<std::string> mTitles;
        std::string mFile, mView, mDevelop;
        // The expected windowMenuLocation(): 1 for the bar of four menus, 2 as soon as a debug or
        // develop menu is added.
        int mAfterWindowMenu;
    };
    // The export entries bring one more separator with them, so leaving them out does not put two
    // separators side by side.
    std::string const shortFile = "Open Lesson…|-|Make Quoravex the Default App";
    std::string const fullFile = "Open Lesson…|-|Save Dissection Image As…|Save Cross Section Image "
                                 "As[Axial…|Coronal…|Sagittal…]|-|Make Quoravex the Default App";
    std::string const view = std::string(kFontSizes) + "|Show Cross Section Numbers|-|Background Colour[]|-|"
                                                       "Restore Factory State";
    std::string const viewWithLabels =
        std::string(kFontSizes) +
        "|Show Labels|Show Cross Section Numbers|-|Background Colour[]|-|Restore Factory State";
    // Kept apart from the develop items so that the last row can join both with "|-|": debug
    // entries first, and a separator only when both groups are there.
    std::string const debugItems = "Output Current Alpha State|Output Morphidex Translations|Display IDs";
    std::string const developItems = "Open Pins|Save Pins|Convert GLTF to Pins|Convert GLTF to Pins "
                                     "(Multiple)|Add Identifier to Pins|Display Pins|-|Display Scene Graph";
    std::vector<std::string> const four = {"File", "Edit", "View", "Help"};
    sRow const rows[] = {
        {false, false, false, false, four, shortFile, view, "", 1},
        {true, true, false, false, four, fullFile, viewWithLabels, "", 1},
        {false,
         false,
         false,
         true,
         {"File", "Edit", "View", "Help", "&Debug"},
         shortFile,
         view,
         debugItems,
         2},
        {false,
         false,
         true,
         false,
         {"File", "Edit", "View", "Help", "&Develop"},
         shortFile,
         view,
         developItems,
         2},
        {false,
         false,
         true,
         true,
         {"File", "Edit", "View", "Help", "&Debug/Develop"},
         shortFile,
         view,
         debugItems + "|-|" + developItems,
         2},
    };
    for (sRow const& row : rows)
    {
        auto const manager = make(row.mExport, row.mHideCheck, row.mDevelopment, row.mDebug);
        // No two rows share both texts, so the trace is enough to identify the row that failed.
        SCOPED_TRACE(row.mFile + " / " + row.mDevelop);
        EXPECT_EQ(menuTitles(*manager->getMenuBar()), row.mTitles);
        EXPECT_EQ(renderMenu(*manager, 0), row.mFile);
        EXPECT_EQ(renderMenu(*manager, 1), kEditMenu);
        EXPECT_EQ(renderMenu(*manager, 2), row.mView);
        EXPECT_EQ(renderMenu(*manager, 3), "Quoravex Help|-|Nolvane Website|-|Acknowledgments");
        // The menu pointer can be null when neither flag is set; that counts as an empty string,
        // to match mDevelop in the first two rows.
        EXPECT_EQ(manager->getDevelopMenu() ? render(*manager->getDevelopMenu()) : "", row.mDevelop);
        EXPECT_EQ(manager->getMenuBar()->windowMenuLocation(), row.mAfterWindowMenu);
        // The lookup has to agree with the rendered text: an entry left out by its flag is not
        // found at all, rather than found and disabled.
        EXPECT_EQ(manager->getMenuItem("Save Dissection Image As") != nullptr, row.mExport);
        EXPECT_EQ(manager->getMenuItem("Show Labels") != nullptr, row.mHideCheck);
        EXPECT_EQ(manager->getMenuItem("Display IDs") != nullptr, row.mDebug);
        EXPECT_EQ(manager->getMenuItem("Open Pins") != nullptr, row.mDevelopment);
    }
}

TEST_F(MenuManagerTest, ItemsAreFoundByTheirExactIdentifierWithTheirKeysAndKinds)
{
    auto const manager = make(true, true, true, true);
    auto const fileMenu = std::static_pointer_cast<zopUI::cMenu>(manager->getMenuBar()->menuComponents()[0]);
    // Compares pointers, so the lookup must return the very object in the menu. The identifier has
    // no ellipsis, although the displayed text is "Open Lesson…".
    EXPECT_EQ(manager->getMenuItem("Open Lesson"), fileMenu->menuComponents()[0]);
    // The first two differ from a real identifier only by case and by a trailing space, so the
    // lookup may neither fold case nor trim.
    for (char const* absent :
         {"open lesson", "Open Lesson ", "Classrooms", "Disconnect", "Exit", "Fullscreen"})
        EXPECT_EQ(manager->getMenuItem(absent), nullptr) << absent;

    // The shift flag is what separates Undo from Redo, which share the letter Z.
    struct sKey
    {
        char const* mIdentifier;
        zopUI::KeyType mKey;
        bool mShift;
        zopUI::MenuItemType mType;
    };
    for (sKey const& row :
         {sKey{"Open Lesson", zopUI::kKeyLetterO, false, zopUI::kMenuItemNormal},
          sKey{"Save Dissection Image As", zopUI::kKeyLetterI, false, zopUI::kMenuItemNormal},
          sKey{"Undo", zopUI::kKeyLetterZ, false, zopUI::kMenuItemNormal},
          sKey{"Redo", zopUI::kKeyLetterZ, true, zopUI::kMenuItemNormal},
          sKey{"Select All", zopUI::kKeyLetterA, false, zopUI::kMenuItemNormal},
          sKey{"Show Labels", zopUI::kKeyLetterN, false, zopUI::kMenuItemTextToggle},
          sKey{"Show Cross Section Numbers", zopUI::kKeyNone, false, zopUI::kMenuItemTextToggle},
          sKey{"Help", zopUI::kKeyQuestion, false, zopUI::kMenuItemNormal},
          sKey{"Display IDs", zopUI::kKeyNone, false, zopUI::kMenuItemCheck},
          sKey{"Display Scene Graph", zopUI::kKeyLetterG, true, zopUI::kMenuItemNormal}})
    {
        auto const item = manager->getMenuItem(row.mIdentifier);
        // Asserts rather than expects, because the following lines dereference the item.
        ASSERT_TRUE(item) << row.mIdentifier;
        EXPECT_EQ(item->shortcut(), row.mKey) << row.mIdentifier;
        EXPECT_EQ(item->shiftModifier(), row.mShift) << row.mIdentifier;
        EXPECT_EQ(item->type(), row.mType) << row.mIdentifier;
    }
    auto const labels =
        std::dynamic_pointer_cast<zopUI::cTextToggleMenuItem>(manager->getMenuItem("Show Labels"));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->toggledText(), "Hide Labels");
}

// A plain item whose handler is not there validates as disabled; the clipboard
// items go to the focused view and check items keep their own state, so they
// stay enabled.
TEST_F(MenuManagerTest, ItemsWithoutAHandlerValidateDisabled)
{
    auto const manager = make(true, true, true, false);
    auto const open = manager->getMenuItem("Open Lesson");
    for (char const* item : {"Open Lesson", "Undo", "Redo"})
        EXPECT_TRUE(manager->getMenuItem(item)->enabled()) << item << " starts enabled; validation decides";
    EXPECT_FALSE(validates(*open));
    EXPECT_FALSE(validates(*manager->getMenuItem("Undo")));
    EXPECT_FALSE(validates(*manager->getMenuItem("Display Pins")));
    for (char const* clipboard : {"Cut", "Copy", "Paste", "Delete", "Select All", "Show Labels"})
        EXPECT_TRUE(validates(*manager->getMenuItem(clipboard))) << clipboard;

    // The variable's address identifies the connection for connect and disconnect. Nothing fires
    // the event here: having a handler connected is enough to make the item validate as enabled.
    int handler = 0;
    open->selected.connect(&handler, [&](zopUI::cMenuItem const&) { ++handler; });
    EXPECT_TRUE(validates(*open));
    // A handler's own validation still decides after the manager's.
    open->update.connect(&handler, [](bool& enabled, zopCore::cString&) { enabled = false; });
    // The same item validated as enabled just before, so the change comes from the update handler
    // alone.
    EXPECT_FALSE(validates(*open));
    // The variable is destroyed before the item and the manager, which were declared earlier, so
    // both connections keyed by its address are removed first.
    open->selected.disconnect(&handler);
    open->update.disconnect(&handler);
}

TEST_F(MenuManagerTest, FontAndColourMenusFollowTheirProperties)
{
    auto const font = std::make_shared<zopGraphics::cFont>("", 14, false, false);
    Store::setProperty(QRXProperty::kLabelFont, font);
    zopMath::Color3<float> const white{1, 1, 1}, black{0, 0, 0};
    // "<Default>" at the front is dropped from the title and "<Separator>" becomes a line. The
    // separator is black too, so choosing black below also shows that it is passed over in favour
    // of the real entry.
    Store::setProperty(QRXProperty::kBackgroundColors,
                       Colors{{white, "<Default>White"}, {black, "<Separator>"}, {black, "Black"}});
    auto const manager = make(false, false, false, false);
    auto const view = renderMenu(*manager, 2);
    // The font submenu comes first in View, so the first closing bracket ends it.
    EXPECT_EQ(view.substr(0, view.find(']') + 1), "Font Size[12|*14|16|18|20|22|24|26|28|36|48]");
    EXPECT_NE(view.find("Background Colour[*White|-|Black]"), std::string::npos) << view;
    // Changes the shared font object itself, not the menu; the star has to move from 14 to 20 on
    // its own.
    font->setSize(20);
    manager->getColorMenu()->setColor(black);
    EXPECT_NE(renderMenu(*manager, 2).find("Font Size[12|14|16|18|*20|"), std::string::npos);
    EXPECT_NE(renderMenu(*manager, 2).find("Background Colour[White|-|*Black]"), std::string::npos);
}

TEST_F(MenuManagerTest, ClassroomItemsFollowTheServerState)
{
    auto const server = std::make_shared<cClassroomServer>("class.example", 4000, "", "");
    auto const classrooms = std::make_shared<cFakeClassrooms>(server);
    Store::setProperty(QRXProperty::kClassroomManager, std::shared_ptr<cClassroomManager>(classrooms));
    auto const manager = make(false, false, true, false);
    auto const develop = render(*manager->getDevelopMenu());
    EXPECT_NE(develop.find("Display Scene Graph|-|Classrooms[class.example|-|Disconnect]"), std::string::npos)
        << develop;
    // The positions follow from the text checked above: Classrooms is last in the menu, and with
    // one server its items are the server at 0, a separator at 1 and Disconnect at 2.
    auto const submenu =
        std::static_pointer_cast<zopUI::cMenu>(manager->getDevelopMenu()->menuComponents().back());
    auto const serverItem = std::static_pointer_cast<zopUI::cMenuItem>(submenu->menuComponents()[0]);
    auto const disconnect = std::static_pointer_cast<zopUI::cMenuItem>(submenu->menuComponents()[2]);
    EXPECT_FALSE(disconnect->enabled());

    // A connected server that is not in the list must not mark the listed one.
    auto const stranger = std::make_shared<cClassroomServer>("other.example", 4000, "", "");
    classrooms->mServerStateChanged.fire(stranger, cClassroomManager::kConnected, "");
    EXPECT_FALSE(serverItem->toggled());
    classrooms->mServerStateChanged.fire(server, cClassroomManager::kConnected, "");
    EXPECT_TRUE(serverItem->toggled());
    EXPECT_TRUE(disconnect->enabled());
    // Disconnecting takes back both effects, the mark and the enabled Disconnect, on the same item
    // objects fetched earlier.
    classrooms->mServerStateChanged.fire(server, cClassroomManager::kDisconnected, "");
    EXPECT_FALSE(serverItem->toggled());
    EXPECT_FALSE(disconnect->enabled());
}

TEST_F(MenuManagerTest, EmptyClassroomListGivesOnlyADisabledDisconnect)
{
    Store::setProperty(QRXProperty::kClassroomManager,
                       std::shared_ptr<cClassroomManager>(std::make_shared<cFakeClassrooms>(nullptr)));
    auto const manager = make(false, false, true, false);
    auto const develop = render(*manager->getDevelopMenu());
    // The cut runs from the last "Classrooms" to the end of the text, so the match also shows that
    // nothing follows the submenu. Without servers its separator comes first.
    EXPECT_EQ(develop.substr(develop.rfind("Classrooms")), "Classrooms[-|Disconnect]");
}
