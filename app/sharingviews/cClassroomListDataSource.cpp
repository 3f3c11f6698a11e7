/*
 * Answers a table's questions about classroom servers without keeping a list of its own: rows are
 * looked up in the manager's server list at the moment of asking, so a row number means the server
 * standing there now. A click on the current server's button goes straight to the manager, while
 * another server is handed to the listeners of mServerChosen, which have the connecting to do. Two
 * flags lie over the list, and setting either fires an event for the table.
 */
#include "app/sharingviews/cClassroomListDataSource.h"

#include "app/sharing/cClassroomManager.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"

namespace Quoravex
{

namespace
{

std::shared_ptr<cClassroomManager> manager()
{
    return cStateServices::get().mClassroomManager.lock();
}

// The row's server and whether it is the current one; null past the list.
std::pair<std::shared_ptr<cClassroomServer>, bool> serverAt(zopUI::IndexPath const& row)
{
    auto const classrooms = manager();
    if (!classrooms)
        return {};
    auto const servers = classrooms->getServers();
    size_t const index = row.getIndex(0);
    // A row can outlive a shrinking list: with three servers, index 3 gives the empty pair.
    if (index >= servers.size())
        return {};
    return {servers[index], servers[index] == classrooms->getCurrentServer()};
}

} // namespace

zopCore::cString cClassroomListDataSource::getText(zopUI::IndexPath const& row, size_t column)
{
    auto const [server, current] = serverAt(row);
    if (!server)
        return {};
    if (column == kNameColumn)
        return server->getName();
    if (column == kButtonColumn)
        return zopCore::cNativeLocalization::getString(current ? 604 : 811);
    return {};
}

bool cClassroomListDataSource::isCellEnabled(zopUI::IndexPath const&, size_t column)
{
    return column != kButtonColumn || mButtonsEnabled;
}

int cClassroomListDataSource::buttonClicked(zopUI::IndexPath const& row, size_t column, int)
{
    if (column != kButtonColumn)
        return 0;
    auto const [server, current] = serverAt(row);
    if (!server)
        return 0;
    if (current)
        manager()->disconnectFromServer();
    else
        mServerChosen.fire(server);
    return 0;
}

size_t cClassroomListDataSource::getNumberOfRows()
{
    auto const classrooms = manager();
    // Hidden servers and an absent manager both count as zero rows.
    return mServersShown && classrooms ? classrooms->getServers().size() : 0;
}

void cClassroomListDataSource::hideServers()
{
    mServersShown = false;
    dataChanged.fire();
}

void cClassroomListDataSource::showServers()
{
    mServersShown = true;
    dataChanged.fire();
}

void cClassroomListDataSource::setButtonsEnabled(bool enabled)
{
    mButtonsEnabled = enabled;
    // The number of rows stays the same here, so displayChanged is enough; hiding or showing
    // servers alters it and fires dataChanged.
    displayChanged.fire();
}

} // namespace Quoravex
