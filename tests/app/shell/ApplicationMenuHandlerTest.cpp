/*
 * Exercises the application menu handler against a fake menu directory, with the browser and the
 * message box replaced by callbacks that record into the fixture. State travels through the
 * process-wide property store: a test publishes a flag or a manager there, fires or toggles a menu
 * item, and checks the other side. Some tests publish before building the handler and some after,
 * because it has to pick up both what is already there and what arrives later. Teardown ends the
 * handler before its properties are removed.
 */
#include "../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/base/cProductIdentity.h"
#include "app/shell/cApplicationMenuHandler.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIManager.h"
#include "ui/cMenuItem.h"
#include "ui/cWindow.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Quoravex;
using zopUI::cMenuItem;

namespace
{

// The menus of the test: one item per identifier.
class cFakeMenus : public cMenuItemDirectory
{
public:
    std::shared_ptr<cMenuItem> findMenuItem(zopCore::cString const& identifier) const override
    {
        auto const found = mItems.find(identifier.toStdString());
        // An unknown identifier gives null instead of creating an item, which is how a test can
        // present a menu with gaps.
        return found == mItems.end() ? nullptr : found->second;
    }
    std::shared_ptr<cMenuItem> add(std::string const& identifier, zopUI::MenuItemType type)
    {
        // Adding an identifier again replaces the stored item; a handler already wired to the
        // earlier one would not see the new one.
        return mItems[identifier] = std::make_shared<cMenuItem>(zopCore::cString(identifier), type);
    }

    std::map<std::string, std::shared_ptr<cMenuItem>> mItems;
};

class ApplicationMenuHandlerTest : public ::testing::Test
{
protected:
    ApplicationMenuHandlerTest()
    {
        mMenus = std::make_shared<cFakeMenus>();
        for (char const* id : {"Help", "Nolvane Website", "Clear Pins", "Rotate 180"})
            mMenus->add(id, zopUI::kMenuItemNormal);
        // Check items carry a toggled state that the tests read and set; the normal items above
        // are just fired through their selected event.
        for (char const* id : {"Move", "Rotate", "Dissect", "Highlight", "Pins", "Enable Stereo"})
            mMenus->add(id, zopUI::kMenuItemCheck);
        mMenus->add("Show Labels", zopUI::kMenuItemCheck);
        mMenus->add("Fullscreen", zopUI::kMenuItemCheck);
    }
    ~ApplicationMenuHandlerTest() override
    {
        // The handler goes first so that removing the properties cannot reach it. Its callbacks
        // also write to mOpened and mTold, which are declared after mHandler and so destroyed
        // before it; leaving this to member destruction would let the handler outlive them.
        // Resetting is harmless where a test has already done it.
        mHandler.reset();
        // The store is static and outlives the fixture, so a property left in it would be seen by
        // the next test.
        for (QRXProperty id : {QRXProperty::kShowLabels, QRXProperty::kUIManager, QRXProperty::kPinManager,
                               QRXProperty::kToolManager})
            QRXPropertyStore::removeProperty(id);
    }
    // Called by the test and not by the constructor, so that a test can choose what is published
    // before the handler exists.
    void makeHandler()
    {
        mHandler = std::make_unique<cApplicationMenuHandler>(
            mMenus,
            [this](zopCore::cString const& address)
            {
                // The address is recorded before the answer is given, so a refused opening shows
                // up in mOpened as well.
                mOpened.push_back(address.toStdString());
                return mOpens;
            },
            [this](zopCore::cString const& title, zopCore::cString const&)
            { mTold.push_back(title.toStdString()); });
    }
    // at() throws for an identifier the fixture did not add, so a misspelt name fails the test
    // instead of yielding a null item.
    std::shared_ptr<cMenuItem> item(std::string const& id) const { return mMenus->mItems.at(id); }
    // Fires the item's event directly, with no menu shown and no check whether the item is
    // enabled.
    void select(std::string const& id) const { item(id)->selected.fire(*item(id)); }

    cUIServicesScope mUIServices;
    std::shared_ptr<cFakeMenus> mMenus;
    std::unique_ptr<cApplicationMenuHandler> mHandler;
    std::vector<std::string> mOpened;
    // Read through the captured fixture at each call, so a test can turn it to false after the
    // handler is built and make the next opening fail.
    bool mOpens = true;
    std::vector<std::string> mTold;
};

std::shared_ptr<zopVolumeApp::cPinSet> pinSetOf(zopVolumeApp::PinSetType type)
{
    auto set = std::make_shared<zopVolumeApp::cPinSet>(
        "Pins", type, std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
    // One pin per set lets a test tell a cleared set, size 0, from an untouched one, size 1.
    set->addPin(std::make_shared<zopVolumeApp::cPin>(type, 0, nullptr));
    return set;
}

} // namespace

TEST_F(ApplicationMenuHandlerTest, ShowLabelsMirrorsTheLabelFlagBothWays)
{
    // Set before the handler exists, so the first check covers the value read at construction; the
    // later changes cover the two live directions.
    QRXPropertyStore::setProperty(QRXProperty::kShowLabels, true);
    makeHandler();
    EXPECT_TRUE(item("Show Labels")->toggled());

    QRXPropertyStore::setProperty(QRXProperty::kShowLabels, false);
    EXPECT_FALSE(item("Show Labels")->toggled());
    item("Show Labels")->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels));

    // With the handler gone, the item switches off but the flag stays true, which shows that its
    // connection to the item ended with it.
    mHandler.reset();
    item("Show Labels")->setToggled(false);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels)) << "the handler is gone";
}

// The web site goes to the desktop's browser; the help page is shown in the
// lesson pane, and without one the user is told so, as when the browser cannot
// be started.
TEST_F(ApplicationMenuHandlerTest, TheWebsiteOpensInTheBrowserAndFailuresAreTold)
{
    makeHandler();
    select("Nolvane Website");
    // Checked before the second selection, because a refused opening would add another address to
    // the list.
    EXPECT_EQ(mOpened,
              (std::vector<std::string>{getProductIdentity().mMakerWebsite.toString().toStdString()}));
    EXPECT_TRUE(mTold.empty());
    mOpens = false;
    select("Nolvane Website");
    select("Help");
    EXPECT_EQ(mTold, (std::vector<std::string>{"The web site cannot be opened", "The help cannot be shown"}));
}

// Every item the handler wires starts enabled; items the menus lack are skipped.
TEST_F(ApplicationMenuHandlerTest, ItemsStartEnabledAndMissingItemsAreSkipped)
{
    makeHandler();
    for (char const* id : {"Rotate 180", "Pins", "Help", "Enable Stereo"})
    {
        zopCore::cString title;
        EXPECT_TRUE(item(id)->validateEnabled(title)) << id;
    }
    // The fixture never adds "Exit", so this lookup gives null; construction above completed with
    // that gap in the menus.
    EXPECT_EQ(mMenus->findMenuItem("Exit"), nullptr);
}

// Checking a tool item selects its tool, unchecking it changes nothing; a tool
// chosen elsewhere checks its item alone. The items follow the tool manager
// published after the handler.
TEST_F(ApplicationMenuHandlerTest, ToolItemsSelectTheirToolAndFollowIt)
{
    makeHandler();
    auto const tools = std::make_shared<cToolManager>();
    QRXPropertyStore::setProperty(QRXProperty::kToolManager, tools);
    ASSERT_EQ(tools->getTool(), kToolDissect);
    EXPECT_TRUE(item("Dissect")->toggled()) << "the current tool's item";
    item("Pins")->setToggled(true);
    EXPECT_EQ(tools->getTool(), kToolPins);
    EXPECT_FALSE(item("Dissect")->toggled());
    // Pins stays the current tool although its item is now unchecked, so item and tool disagree
    // until the next tool change.
    item("Pins")->setToggled(false);
    EXPECT_EQ(tools->getTool(), kToolPins) << "unchecking selects nothing";
    tools->setTool(kToolDissect);
    EXPECT_TRUE(item("Dissect")->toggled());
    EXPECT_FALSE(item("Pins")->toggled());
    // Publishing the same manager a second time must neither drop the connection nor upset it; the
    // Move item still has to reach the tool.
    QRXPropertyStore::setProperty(QRXProperty::kToolManager, tools);
    item("Move")->setToggled(true);
    EXPECT_EQ(tools->getTool(), kToolMove) << "published again: still one connection that works";
}

TEST_F(ApplicationMenuHandlerTest, ClearPinsEmptiesOnlyTheUsersSets)
{
    auto const pins = std::make_shared<zopVolumeApp::cPinManager>();
    for (auto type : {zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeProsection,
                      zopVolumeApp::kPinSetTypeUser3D, zopVolumeApp::kPinSetTypeUserProsection})
        pins->addPinSet(pinSetOf(type), type);
    // Published before makeHandler, unlike the tool manager above, so the handler meets a pin
    // manager that is already in place.
    QRXPropertyStore::setProperty(QRXProperty::kPinManager, pins);
    makeHandler();
    select("Clear Pins");
    EXPECT_EQ(pins->getPinSet(zopVolumeApp::kPinSetTypeDataset)->getPins().size(), 1u);
    EXPECT_EQ(pins->getPinSet(zopVolumeApp::kPinSetTypeProsection)->getPins().size(), 1u);
    EXPECT_TRUE(pins->getPinSet(zopVolumeApp::kPinSetTypeUser3D)->getPins().empty());
    EXPECT_TRUE(pins->getPinSet(zopVolumeApp::kPinSetTypeUserProsection)->getPins().empty());
}

TEST_F(ApplicationMenuHandlerTest, FullscreenFollowsTheMainWindowOnceTheUIManagerIsPublished)
{
    // No window is known to the handler yet; it can reach one just through the manager published
    // below. The item then drives the window, and a change made on the window itself comes back to
    // the item.
    makeHandler();
    auto const window = zopUI::cFrame::create("Main");
    auto const manager = std::make_shared<cUIManager>(window, nullptr, sUIManagerPanes{});
    mUIServices->mUIManager = manager;
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, std::shared_ptr<cUIManager>(manager));

    item("Fullscreen")->setToggled(true);
    EXPECT_TRUE(window->isFullScreen());
    window->setFullScreen(false);
    EXPECT_FALSE(item("Fullscreen")->toggled());
}
