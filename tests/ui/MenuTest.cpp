/*
 * Builds small menu trees and checks their order, parents, checked flags, validation and native
 * peers. The peers come from a recording factory, so no real menu is shown and changes of
 * displayability land in gLog instead. The fixture installs that factory and empties the log
 * before a test, then takes the factory out afterwards, since both are shared by the whole
 * process. A peer is made when its tree is initialised, or on joining a tree that already is, so
 * the factory has to be in place before that.
 */
#include "ExceptionMessage.h"
#include "ui/NativeMenuRules.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeMenuComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{
// Global because the factory creates the peers and hands them only their component, which leaves
// them no way to reach the running test.
std::vector<std::string> gLog;

// Logs each displayable change its component reports, by title.
class cRecordingMenuPeer : public cNativeMenuContainer
{
public:
    using cNativeMenuContainer::cNativeMenuContainer;
    void displayableChanged(bool displayable) override
    {
        gLog.push_back(macTitle().toStdString() + (displayable ? " shown" : " hidden"));
    }
};

// Menus and items get the same kind of peer, so a single log shows the order of changes across
// both.
class cRecordingFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeMenuComponent> createMenuItem(std::shared_ptr<cMenuItem> const& item) override
    {
        return std::make_shared<cRecordingMenuPeer>(item);
    }
    std::shared_ptr<cNativeMenuComponent> createMenu(std::shared_ptr<cMenu> const& menu) override
    {
        return std::make_shared<cRecordingMenuPeer>(menu);
    }
};

class MenuTest : public ::testing::Test
{
protected:
    MenuTest()
    {
        gLog.clear();
        cNativeComponentFactory::set(std::make_shared<cRecordingFactory>());
    }
    // Later tests in the same process must not go on receiving recording peers.
    ~MenuTest() override { cNativeComponentFactory::set(nullptr); }

    static std::shared_ptr<cMenuItem> item(char const* title, MenuItemType type = kMenuItemNormal)
    {
        return std::make_shared<cMenuItem>(title, type);
    }
};
} // namespace

TEST_F(MenuTest, AddingKeepsOrderReportsIndexAndRefusesDuplicates)
{
    auto menu = std::make_shared<cMenu>("File");
    auto first = item("First");
    auto last = item("Last");
    std::vector<uint64_t> added;
    // Collects the reported positions. First goes to 0 and Last to 1, then Middle takes 1 and
    // pushes Last to 2. The null component is ignored without a report, so the separator lands at
    // 3.
    menu->componentAdded.connect(this, [&](auto const&, uint64_t index) { added.push_back(index); });
    menu->addMenuComponent(first);
    menu->addMenuComponent(last);
    menu->addMenuComponent(item("Middle"), 1);
    menu->addMenuComponent(nullptr);
    menu->addSeparator();
    EXPECT_EQ(added, (std::vector<uint64_t>{0, 1, 1, 3}));

    // A reference to the menu's own list, not a copy: the later size and emptiness checks rely on
    // it following the changes.
    auto const& children = menu->menuComponents();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1]->menuText(), "Middle");
    auto separator = std::dynamic_pointer_cast<cMenuItem>(children[3]);
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_TRUE(separator->menuText().isEmpty());
    EXPECT_EQ(first->parentMenu(), menu);

    // The duplicate is refused by an exception, and the list must come out of the failed call
    // unchanged.
    EXPECT_EQ(messageOf([&] { menu->addMenuComponent(last); }), "MenuComponent added twice to container");
    EXPECT_EQ(children.size(), 4u);

    menu->removeMenuComponent(first);
    // Removing a component that isn't in the menu, or an index past the end, does nothing. Three
    // children remain, and a component not found is given the index 3, the size of the list,
    // rather than a negative number.
    menu->removeMenuComponent(item("Stranger"));
    menu->removeMenuComponent(99);
    EXPECT_EQ(menu->indexOfMenuComponent(first), 3u);
    EXPECT_FALSE(first->parentMenu());
    menu->clearMenuComponents();
    EXPECT_TRUE(children.empty());
}

TEST_F(MenuTest, PeersComeWithTheTreeAndTheContainerReactsBeforeItsChildren)
{
    auto menu = std::make_shared<cMenu>("View");
    auto early = item("Early");
    menu->addMenuComponent(early);
    EXPECT_FALSE(early->nativeMenuComponent()) << "no peer before the tree is initialised";

    menu->initialize();
    EXPECT_TRUE(early->nativeMenuComponent());
    menu->setDisplayable(true);
    auto late = item("Late");
    // The menu is already displayable here, so the new item takes over both its peer and its
    // displayable state on joining.
    menu->addMenuComponent(late);
    EXPECT_TRUE(late->nativeMenuComponent()) << "joining an initialised menu makes the peer at once";
    EXPECT_TRUE(late->displayable());

    menu->setDisplayable(false);
    // The container comes first when hiding as well as when showing, and the children follow in
    // the order they were added.
    EXPECT_EQ(gLog, (std::vector<std::string>{"View shown", "Early shown", "Late shown", "View hidden",
                                              "Early hidden", "Late hidden"}));
}

TEST_F(MenuTest, ChoosingFollowsTheItemKind)
{
    struct sRow
    {
        MenuItemType type;
        bool checkedBefore;
        bool checkedAfter;
    };
    // Check and text-toggle items flip, a radio item ends up checked even if it already was, and a
    // normal item keeps its flag.
    for (sRow const row : {sRow{kMenuItemNormal, false, false}, sRow{kMenuItemCheck, false, true},
                           sRow{kMenuItemCheck, true, false}, sRow{kMenuItemRadio, false, true},
                           sRow{kMenuItemRadio, true, true}, sRow{kMenuItemTextToggle, true, false}})
    {
        auto chosen = item("Item", row.type);
        chosen->setToggled(row.checkedBefore);
        int selections = 0;
        // Comparing addresses counts a selection only if the listener is given the chosen item
        // itself. It must arrive once even where the flag doesn't change, as for the normal item.
        chosen->selected.connect(this, [&](cMenuItem const& it) { selections += &it == chosen.get(); });
        chooseMenuItem(*chosen);
        EXPECT_EQ(chosen->toggled(), row.checkedAfter) << row.type << " " << row.checkedBefore;
        EXPECT_EQ(selections, 1) << row.type;
    }
}

TEST_F(MenuTest, RadioGroupKeepsAtMostOneChecked)
{
    auto group = std::make_shared<cMenuItemGroup>();
    std::vector<std::shared_ptr<cMenuItem>> radios{item("A", kMenuItemRadio), item("B", kMenuItemRadio),
                                                   item("C", kMenuItemRadio)};
    for (auto const& radio : radios)
        radio->setGroup(group);
    radios[0]->setToggled(true);
    chooseMenuItem(*radios[1]);
    EXPECT_FALSE(radios[0]->toggled());
    EXPECT_TRUE(radios[1]->toggled());
    // Setting the flag directly clears the others just as choosing does. Clearing the checked one
    // afterwards picks no replacement, so a group may have none checked.
    radios[2]->setToggled(true);
    EXPECT_FALSE(radios[1]->toggled());
    radios[2]->setToggled(false);
    for (auto const& radio : radios)
        EXPECT_FALSE(radio->toggled());

    // Once out of the group, A is neither cleared by B nor clears it, and both stay checked.
    radios[0]->setGroup(nullptr);
    radios[0]->setToggled(true);
    radios[1]->setToggled(true);
    EXPECT_TRUE(radios[0]->toggled()) << "an item that left the group is on its own";
}

TEST_F(MenuTest, TextToggleTitleFollowsTheCheckedFlag)
{
    auto toggle = std::make_shared<cTextToggleMenuItem>("Show Labels");
    toggle->setToggledText("Hide Labels");
    EXPECT_EQ(toggle->type(), kMenuItemTextToggle);
    chooseMenuItem(*toggle);
    EXPECT_EQ(toggle->menuText(), "Hide Labels");
    // The item is toggled now, so the new untoggled title is kept but not shown until the next
    // choice flips the flag.
    toggle->setUntoggledText("Labels");
    EXPECT_EQ(toggle->menuText(), "Hide Labels");
    chooseMenuItem(*toggle);
    EXPECT_EQ(toggle->menuText(), "Labels");
}

TEST_F(MenuTest, VetoedChangesStoreNothing)
{
    auto vetoed = item("Item", kMenuItemCheck);
    // The listener vetoes by overwriting the proposed true with false. That equals the stored
    // flag, so nothing changes and checkedChanged stays silent.
    vetoed->checkedChanging.connect(this, [](bool& value) { value = false; });
    int changes = 0;
    vetoed->checkedChanged.connect(this, [&](bool) { ++changes; });
    chooseMenuItem(*vetoed);
    EXPECT_FALSE(vetoed->toggled());
    EXPECT_EQ(changes, 0);
}

TEST_F(MenuTest, ValidationStopsAtTheFirstListenerThatDisables)
{
    auto validated = item("Open");
    std::vector<std::string> calls;
    validated->update.addListener(
        [&](bool& enabled, zopCore::cString& title)
        {
            calls.push_back("first " + title.toStdString());
            enabled = false;
        });
    validated->update.addListener([&](bool&, zopCore::cString&) { calls.push_back("second"); });
    zopCore::cString title;
    EXPECT_FALSE(validated->validateEnabled(title));
    // The first listener already sees the item's title. Once it disables the item, the second
    // isn't called.
    EXPECT_EQ(calls, std::vector<std::string>{"first Open"});
    // Validation only returns its answer; the item's own enabled flag stays as it was.
    EXPECT_TRUE(validated->enabled());
}

TEST_F(MenuTest, MenuBarIsFoundThroughSubmenus)
{
    auto bar = std::make_shared<cMenuBar>();
    auto file = std::make_shared<cMenu>("File");
    auto recent = std::make_shared<cMenu>("Recent");
    auto leaf = item("Skull.qrx");
    bar->addMenuComponent(file);
    file->addMenuComponent(recent);
    recent->addMenuComponent(leaf);
    EXPECT_EQ(leaf->menuBar(), bar);
    // The search goes down through both submenus, just as menuBar() climbs up through them.
    // Without a match it returns null.
    EXPECT_EQ(bar->searchForMenuComponent([](auto const& c) { return c->menuText() == "Skull.qrx"; }), leaf);
    EXPECT_FALSE(bar->searchForMenuComponent([](auto const&) { return false; }));

    // This tree has a plain menu at its top, so the climb ends without finding a bar.
    auto context = std::make_shared<cMenu>();
    auto contextItem = item("Hide");
    context->addMenuComponent(contextItem);
    EXPECT_FALSE(contextItem->menuBar());
}
