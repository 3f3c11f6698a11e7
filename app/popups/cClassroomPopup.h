#pragma once

#include "core/cScopedConnection.h"
#include "ui/cPopupWindow.h"

#include <memory>

namespace zopUI
{
class cTableListPane;
}

namespace Quoravex
{

class cClassroomListDataSource;

// The list of classroom servers under the toolbar's classroom button: a row per
// server with a button that connects to it, or disconnects from the current one.
class cClassroomPopup : public zopUI::cPopupWindow
{
public:
    cClassroomPopup();
    ~cClassroomPopup() override;

    void initialize() override;

    std::shared_ptr<cClassroomListDataSource> const& getDataSource() const { return mDataSource; }
    std::shared_ptr<zopUI::cTableListPane> const& getTablePane() const { return mTablePane; }

private:
    std::shared_ptr<cClassroomListDataSource> mDataSource;
    std::shared_ptr<zopUI::cTableListPane> mTablePane;
    zopCore::cScopedConnection mServerConnection; // on the data source's choice; last: it goes first
};

} // namespace Quoravex
