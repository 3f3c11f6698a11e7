#include "app/base/QRXProperty.h"
#include "app/base/cMenuItemDirectory.h"
#include "app/base/cProductIdentity.h"
#include "app/shell/cApplicationMenuHandler.h"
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
        return found == mItems.end() ? nullptr : found->second;
    }
    std::shared_ptr<cMenuItem> add(std::string const& identifier, zopUI::MenuItemType type)
    {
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
        for (char const* id : {"Help", "Nolvane Website", "Clear Pins", "Rotate 180", "Pins"})
            mMenus->add(id, zopUI::kMenuItemNormal);
        mMenus->add("Show Labels", zopUI::kMenuItemCheck);
        mMenus->add("Fullscreen", zopUI::kMenuItemCheck);
    }
    ~ApplicationMenuHandlerTest() override
    {
        mHandler.reset();
        for (QRXProperty id : {QRXProperty::kShowLabels, QRXProperty::kUIManager, QRXProperty::kPinManager})
            QRXPropertyStore::removeProperty(id);
    }
    void makeHandler()
    {
        mHandler = std::make_unique<cApplicationMenuHandler>(
            mMenus,
            [this](zopCore::cString const& address)
            {
                mOpened.push_back(address.toStdString());
                return mOpens;
            },
            [this](zopCore::cString const& title, zopCore::cString const&)
            { mTold.push_back(title.toStdString()); });
    }
    std::shared_ptr<cMenuItem> item(std::string const& id) const { return mMenus->mItems.at(id); }
    void select(std::string const& id) const { item(id)->selected.fire(*item(id)); }

    std::shared_ptr<cFakeMenus> mMenus;
    std::unique_ptr<cApplicationMenuHandler> mHandler;
    std::vector<std::string> mOpened;
    bool mOpens = true;
    std::vector<std::string> mTold;
};

std::shared_ptr<zopVolumeApp::cPinSet> pinSetOf(zopVolumeApp::PinSetType type)
{
    auto set = std::make_shared<zopVolumeApp::cPinSet>(
        "Pins", type, std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
    set->addPin(std::make_shared<zopVolumeApp::cPin>(type, 0, nullptr));
    return set;
}

} // namespace

TEST_F(ApplicationMenuHandlerTest, ShowLabelsMirrorsTheLabelFlagBothWays)
{
    QRXPropertyStore::setProperty(QRXProperty::kShowLabels, true);
    makeHandler();
    EXPECT_TRUE(item("Show Labels")->toggled());

    QRXPropertyStore::setProperty(QRXProperty::kShowLabels, false);
    EXPECT_FALSE(item("Show Labels")->toggled());
    item("Show Labels")->setToggled(true);
    EXPECT_TRUE(QRXPropertyStore::getBoolProperty(QRXProperty::kShowLabels));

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
    EXPECT_EQ(mOpened,
              (std::vector<std::string>{getProductIdentity().mMakerWebsite.toString().toStdString()}));
    EXPECT_TRUE(mTold.empty());
    mOpens = false;
    select("Nolvane Website");
    select("Help");
    EXPECT_EQ(mTold, (std::vector<std::string>{"The web site cannot be opened",
                                               "The page \u201Chelp/index.html\u201D cannot be shown"}));
}

TEST_F(ApplicationMenuHandlerTest, ItemsWithoutTheirTargetAreDisabledAndMissingItemsSkipped)
{
    makeHandler();
    EXPECT_FALSE(item("Rotate 180")->enabled());
    EXPECT_FALSE(item("Pins")->enabled());
    EXPECT_TRUE(item("Help")->enabled());
    EXPECT_EQ(mMenus->findMenuItem("Exit"), nullptr);
}

TEST_F(ApplicationMenuHandlerTest, ClearPinsEmptiesOnlyTheUsersSets)
{
    auto const pins = std::make_shared<zopVolumeApp::cPinManager>();
    for (auto type : {zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeProsection,
                      zopVolumeApp::kPinSetTypeUser3D, zopVolumeApp::kPinSetTypeUserProsection})
        pins->addPinSet(pinSetOf(type), type);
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
    makeHandler();
    auto const window = zopUI::cFrame::create("Main");
    auto const manager = std::make_shared<cUIManager>(window, nullptr, sUIManagerPanes{});
    QRXPropertyStore::setProperty(QRXProperty::kUIManager, std::shared_ptr<cUIManager>(manager));

    item("Fullscreen")->setToggled(true);
    EXPECT_TRUE(window->isFullScreen());
    window->setFullScreen(false);
    EXPECT_FALSE(item("Fullscreen")->toggled());
}
