#include "ExceptionMessage.h"
#include "OverlayTestSupport.h"

#include "ui/overlay/cOverlayControlMenu.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;

namespace
{

// A menu with the rows "Open", a separator and "Close", laid out over the
// recording surface (8 units per character, 16 per line).
struct MenuFixture : ::testing::Test
{
    std::shared_ptr<cOverlayControlMenu> menu = std::make_shared<cOverlayControlMenu>();
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer{surface};
    std::vector<std::string> events;

    MenuFixture()
    {
        cOverlayControlMacTheme::useDefaultTheme();
        menu->addMenuItem(zopCore::cString("Open"));
        menu->addSeparator();
        menu->addMenuItem(zopCore::cString("Close"));
        menu->mCloseRequested.connect(this, [this] { events.push_back("close"); });
        menu->mItemSelected.connect(this, [this](cOverlayControlMenu::ItemPtr item)
                                    { events.push_back("selected " + item->getText().toStdString()); });
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> found;
        for (auto const& item : menu->getMenuItems())
            found.push_back(item->isSeparator() ? "-" : item->getText().toStdString());
        return found;
    }
    static TouchEventArg touch(int action, int32_t button = kButtonLeft)
    {
        TouchEventArg arg;
        arg.action = action;
        arg.mouseButtonType = button;
        arg.fingerCount = 1;
        return arg;
    }
};

} // namespace

TEST_F(MenuFixture, RowsGoInAtTheirIndexAndARowIsHeldOnce)
{
    auto first = std::make_shared<cOverlayControlMenuItem>(zopCore::cString("First"));
    menu->addMenuItem(first, 0);
    auto last = menu->addMenuItem(zopCore::cString("Last"), 7);
    EXPECT_EQ(titles(), (std::vector<std::string>{"First", "Open", "-", "Close", "Last"}));
    EXPECT_EQ(menu->indexOfMenuItem(last), 4u);

    EXPECT_EQ(messageOf([&] { menu->addMenuItem(first, 2); }), "Duplicate identifier not allowed");
    EXPECT_EQ(titles().size(), 5u);
    EXPECT_EQ(menu->getOverlayControls().size(), 5u);

    menu->removeMenuItem(first);
    menu->removeMenuItemAt(3);
    menu->removeMenuItem(first);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Open", "-", "Close"}));
    EXPECT_EQ(menu->indexOfMenuItem(first), 3u);
    // A removed row no longer reaches the menu.
    first->touch(touch(kTouchTapped));
    EXPECT_TRUE(events.empty());
}

TEST_F(MenuFixture, LayoutStacksRowsAsWideAsTheWidest)
{
    menu->performLayout(renderer);
    // "Close": 5 x 8 + 16 wide, 16 + 16 high; the separator 4 high.
    auto const& items = menu->getMenuItems();
    EXPECT_EQ(items[0]->getBounds(), (zopMath::Rectangle<int>{0, 0, 56, 32}));
    EXPECT_EQ(items[1]->getBounds(), (zopMath::Rectangle<int>{0, 32, 56, 4}));
    EXPECT_EQ(items[2]->getBounds(), (zopMath::Rectangle<int>{0, 36, 56, 32}));
    EXPECT_EQ(menu->getBounds().width, 56);
    EXPECT_EQ(menu->getBounds().height, 2 * 32 + 4);
}

TEST_F(MenuFixture, ATapClosesFirstThenReportsTheRow)
{
    auto close = menu->getMenuItems()[2];
    close->touch(touch(kTouchContact));
    EXPECT_EQ(close->getRowState(), cOverlayControlMenuItem::kRowPressed);
    close->touch(touch(kTouchTapped));
    EXPECT_EQ(events, (std::vector<std::string>{"close", "selected Close"}));
    EXPECT_EQ(close->getRowState(), cOverlayControlMenuItem::kRowMouseOver);
    close->touch(touch(kTouchTapped, kButtonNone));
    EXPECT_EQ(close->getRowState(), cOverlayControlMenuItem::kRowNormal);

    // Two fingers and a disabled row are ignored.
    events.clear();
    TouchEventArg two = touch(kTouchTapped);
    two.fingerCount = 2;
    close->touch(two);
    close->setEnabled(false);
    close->touch(touch(kTouchTapped));
    EXPECT_TRUE(events.empty());
}

TEST_F(MenuFixture, HoverFollowsTheMouseAndManipulationEndResets)
{
    auto open = menu->getMenuItems()[0];
    menu->performLayout(renderer);
    open->touch(touch(kTouchContact));
    open->hitTest({{10, 10}, 0, kSourceMouse, true});
    EXPECT_EQ(open->getRowState(), cOverlayControlMenuItem::kRowMouseOver);
    open->hitTest({{10, 10}, 0, kSourceGesture, true});
    EXPECT_EQ(open->getRowState(), cOverlayControlMenuItem::kRowMouseOver);
    open->hitTest({{56, 10}, 0, kSourceMouse, true});
    EXPECT_EQ(open->getRowState(), cOverlayControlMenuItem::kRowNormal);
    open->touch(touch(kTouchContact));
    open->manipulationEnded();
    EXPECT_EQ(open->getRowState(), cOverlayControlMenuItem::kRowNormal);
}

// Shown as a popup, the rows refresh their state and titles first.
TEST_F(MenuFixture, DisplayingTheMenuUpdatesItsRows)
{
    auto open = menu->getMenuItems()[0];
    auto close = menu->getMenuItems()[2];
    open->mUpdate.connect(this,
                          [](bool& enabled, zopCore::cString& text)
                          {
                              enabled = false;
                              text = zopCore::cString("Open…");
                          });
    int separatorUpdates = 0;
    menu->getMenuItems()[1]->mUpdate.connect(this, [&](bool&, zopCore::cString&) { ++separatorUpdates; });

    auto root = std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 400, 300});
    root->displayOverlayPopup(menu, {10, 10});
    EXPECT_FALSE(open->isEnabled());
    EXPECT_EQ(open->getText(), zopCore::cString("Open…"));
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(separatorUpdates, 0);

    // Disabled rows draw in the disabled colour; the separator is a one-unit rule.
    menu->performLayout(renderer);
    surface->calls.clear();
    menu->getMenuItems()[1]->draw(renderer);
    EXPECT_EQ(surface->named("fillRect"), (std::vector<std::string>{"fillRect 10 2 36 1 1"}));
    menu->mCloseRequested.fire();
}
