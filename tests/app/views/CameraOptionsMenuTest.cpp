/*
 * Tests the camera options menu by firing its items directly and by counting and inspecting its
 * components. The fixture connects one listener before each test and stores every event as a pair
 * of option and prosection flag, so the tests compare the full sequence, order included. Items are
 * found by position: without a prosection the commands are at 0 to 6, the separator at 7 and the
 * modes from 8.
 */
#include "app/datasets/cDatasetManager.h"
#include "app/views/cCameraOptionsMenu.h"
#include "io/cUNCPath.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "volumeapp/cProsection.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace Quoravex;
using Fired = std::vector<std::pair<CameraOption, bool>>;

namespace
{
class CameraOptionsMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mMenu.mCameraOptionEvent.connect(this, [this](CameraOption option, bool forProsection)
                                         { mFired.emplace_back(option, forProsection); });
    }

    // The cast gives null when the component at that position is not a menu item.
    std::shared_ptr<zopUI::cMenuItem> item(std::shared_ptr<zopUI::cMenuContainer> const& menu,
                                           size_t index) const
    {
        return std::dynamic_pointer_cast<zopUI::cMenuItem>(menu->menuComponents().at(index));
    }
    size_t components() const { return mMenu.getMenu()->menuComponents().size(); }

    cCameraOptionsMenu mMenu;
    Fired mFired;
};
} // namespace

TEST_F(CameraOptionsMenuTest, CommandsReportTheirOptionForTheirView)
{
    ASSERT_EQ(components(), 11u); // seven commands, a separator, three modes
    item(mMenu.getMenu(), 1)->selected.fire(*item(mMenu.getMenu(), 1));
    item(mMenu.getMenu(), 6)->selected.fire(*item(mMenu.getMenu(), 6));
    mMenu.setProsectionMenuVisible(true);
    auto const submenu = std::dynamic_pointer_cast<zopUI::cMenu>(mMenu.getMenu()->menuComponents().at(8));
    ASSERT_NE(submenu, nullptr);
    // The same position as in the main menu gives the same option, now with the prosection flag
    // true.
    item(submenu, 1)->selected.fire(*item(submenu, 1));
    EXPECT_EQ(
        mFired,
        (Fired{{kCameraStandardView3, false}, {kCameraTurnAround, false}, {kCameraStandardView3, true}}));
    EXPECT_TRUE(item(mMenu.getMenu(), 6)->menuText().endsWith(" 180°"));
}

TEST_F(CameraOptionsMenuTest, ModesFireForBothViewsOnlyWhenChecked)
{
    EXPECT_TRUE(item(mMenu.getMenu(), 8)->toggled());
    // One toggle yields exactly two events, main view first; unchecking the item at 8 must add
    // none.
    item(mMenu.getMenu(), 9)->setToggled(true);
    EXPECT_FALSE(item(mMenu.getMenu(), 8)->toggled());
    EXPECT_EQ(mFired, (Fired{{kCameraManipulationMode1, false}, {kCameraManipulationMode1, true}}));
}

TEST_F(CameraOptionsMenuTest, TheSubmenuFollowsTheActiveProsection)
{
    auto const datasets = std::make_shared<cDatasetManager>();
    mMenu.setDatasetManager(datasets);
    EXPECT_EQ(components(), 11u);
    auto const prosection = std::make_shared<zopVolumeApp::cProsection>(
        json11::Json::object{{"models", json11::Json::array{}}}, zopIO::cUNCPath("/nonexistent/p/"));
    datasets->mProsectionChangedEvent.fire(prosection);
    // Repeated on purpose: a second prosection must not add the submenu again, so the count is 11
    // + 2 = 13, not 15.
    datasets->mProsectionChangedEvent.fire(prosection);
    EXPECT_EQ(components(), 13u);
    EXPECT_TRUE(item(mMenu.getMenu(), 7)->isSeparator());
    datasets->mProsectionChangedEvent.fire(nullptr);
    EXPECT_EQ(components(), 11u);
    EXPECT_TRUE(item(mMenu.getMenu(), 7)->isSeparator());
    // The first mode is back at 8 and still checked after the submenu has come and gone.
    EXPECT_TRUE(item(mMenu.getMenu(), 8)->toggled());
}
