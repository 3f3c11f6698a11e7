/*
 * Shows the classroom servers in a two-column table, text and button, and passes the server chosen
 * there to the classroom manager. The popup owns the data source and the table; the source's
 * choice event is connected before the table receives the source, so no choice made in the table
 * goes unheard.
 */
#include "app/popups/cClassroomPopup.h"

#include "app/popups/PopupSupport.h"
#include "app/sharing/cClassroomManager.h"
#include "app/sharingviews/cClassroomListDataSource.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "ui/cTableColumn.h"
#include "ui/cTablePane.h"

namespace Quoravex
{

namespace
{
constexpr int kServerColumnTitle = 797;
constexpr float kButtonColumnWidth = 100;
} // namespace

cClassroomPopup::cClassroomPopup() : cPopupWindow(nullptr, true, false, true) {}

cClassroomPopup::~cClassroomPopup()
{
    // The connection goes first, while the source whose event it listens to still exists; the
    // table then goes before the source it shows.
    mServerConnection.reset();
    mTablePane.reset();
    mDataSource.reset();
}

void cClassroomPopup::initialize()
{
    // The base class is initialised on each call; only the building below is skipped once the
    // table exists.
    cPopupWindow::initialize();
    // Taking a parent initialises a component again: the list is built once.
    if (mTablePane)
        return;
    setInsets(popupInsets());

    mDataSource = std::make_shared<cClassroomListDataSource>();
    mServerConnection = zopCore::cScopedConnection(mDataSource, mDataSource->mServerChosen,
                                                   [](std::shared_ptr<cClassroomServer> server)
                                                   {
                                                       // The manager is looked up at the moment of the
                                                       // choice. If it is gone by then, the choice does
                                                       // nothing.
                                                       if (auto const manager =
                                                               cStateServices::get().mClassroomManager.lock())
                                                           manager->connectToServer(server);
                                                   });

    mTablePane = std::make_shared<zopUI::cTableListPane>();
    mTablePane->setShowItemSeparators(true);
    mTablePane->setShowColumnHeaders(false);
    mTablePane->addColumn(std::make_shared<zopUI::cTableColumn>(
        zopUI::TableColumnType::Text, zopCore::cNativeLocalization::getString(kServerColumnTitle), -1.0f));
    mTablePane->addColumn(std::make_shared<zopUI::cTableColumn>(zopUI::TableColumnType::Button,
                                                                zopCore::cString(), kButtonColumnWidth));
    mTablePane->setListDataSource(mDataSource);
    addComponent(mTablePane);
    makeFixedSize(*this, {580, 540});
}

} // namespace Quoravex
