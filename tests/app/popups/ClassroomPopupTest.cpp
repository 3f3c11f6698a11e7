/*
 * Checks the classroom popup's fixed layout, and the path from a click on a row's button to a
 * connection attempt. A manager subclass gets its servers from a JSON reply and is put into both
 * the property store and the services before the popup is built, so that the popup's data source
 * has rows to show. The attempt itself runs on the main loop, which the second test turns until
 * the work has ended.
 */
#include "PopupProperties.h"
#include "app/popups/cClassroomPopup.h"
#include "app/sharing/cClassroomManager.h"
#include "app/sharingviews/cClassroomListDataSource.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quoravex::cClassroomManager;
using Quoravex::QRXProperty;
using Quoravex::QRXPropertyStore;

// A classroom manager whose servers are given by the test.
class cListedClassroomManager : public cClassroomManager
{
public:
    // The reply goes through the base class's own handling, so the server objects are made there
    // and not by the test.
    void list(std::string const& reply) { setServersFromReply(reply, nullptr); }

protected:
    // These overrides cut off the registry: the request does nothing and the address and
    // identifier are empty, so the servers given to list() stay the ones shown.
    void requestClassroomRegistry(zopIO::cURI const&, zopCore::cString const&) override {}
    zopIO::cURI registryBaseAddress() const override { return {}; }
    zopCore::cString registryIdentifier() const override { return {}; }
};

class ClassroomPopupTest : public PopupPropertiesTest
{
};

} // namespace

TEST_F(ClassroomPopupTest, AFixedSizeListOfServersAndButtons)
{
    auto popup = std::make_shared<Quoravex::cClassroomPopup>();
    popup->initialize();
    EXPECT_EQ(popup->getMinimumSize(), (zopUI::Size{580, 540}));
    EXPECT_EQ(popup->getMaximumSize(), (zopUI::Size{580, 540}));
    auto const pane = popup->getTablePane();
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->showColumnHeaders());
    EXPECT_TRUE(pane->showItemSeparators());
    EXPECT_EQ(pane->listDataSource(), popup->getDataSource());
    ASSERT_EQ(pane->columns().size(), 2u);
    EXPECT_EQ(pane->column(0)->type(), zopUI::TableColumnType::Text);
    EXPECT_TRUE(pane->column(0)->isFillColumn());
    EXPECT_EQ(pane->column(1)->type(), zopUI::TableColumnType::Button);
    EXPECT_EQ(pane->column(1)->width(), 100);
    EXPECT_EQ(popup->getDataSource()->getNumberOfRows(), 0u) << "no classroom manager: an empty list";
}

TEST_F(ClassroomPopupTest, ChoosingAServerConnectsToIt)
{
    auto manager = std::make_shared<cListedClassroomManager>();
    manager->list(R"({"servers": [{"name": "Anatomy 1", "hostname": "class1.invalid", "port": 7000},
                                  {"name": "Anatomy 2", "hostname": "class2.invalid", "port": 7001}]})");
    // Property values travel as boost::any, which gives a value back only under its exact type,
    // hence the conversion to a pointer to the base class.
    QRXPropertyStore::setProperty(QRXProperty::kClassroomManager,
                                  std::shared_ptr<cClassroomManager>(manager));
    mServices->mClassroomManager = manager;
    std::vector<std::string> connecting;
    manager->mServerStateChanged.connect(this,
                                         [&](cClassroomManager::ServerPtr server,
                                             cClassroomManager::ServerState state, zopCore::cString const&)
                                         {
                                             if (state == cClassroomManager::kConnecting)
                                                 connecting.push_back(server->getName().toStdString());
                                         });

    auto popup = std::make_shared<Quoravex::cClassroomPopup>();
    popup->initialize();
    auto const source = popup->getDataSource();
    ASSERT_EQ(source->getNumberOfRows(), 2u);
    // Rows count from zero, so row 1 is "Anatomy 2". The check follows without a turn of the main
    // loop, so kConnecting has to be reported during the click itself.
    source->buttonClicked(zopUI::IndexPath(1), Quoravex::cClassroomListDataSource::kButtonColumn, 0);
    EXPECT_EQ(connecting, (std::vector<std::string>{"Anatomy 2"}));

    // Waits for the attempt to end, whatever its outcome, so that no running operation outlasts
    // the test.
    while (manager->isOperationRunning())
        platform::foundation::MainLoop::main().runUntilIdle();
    platform::foundation::MainLoop::main().runUntilIdle();
    // The slot holds the local vector by reference and must be gone before the vector is.
    manager->mServerStateChanged.disconnect(this);
}
