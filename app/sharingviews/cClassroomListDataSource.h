#pragma once

#include "app/sharing/cClassroomServer.h"
#include "core/EventBase.h"
#include "ui/cTableDataSource.h"

#include <memory>

namespace Quoravex
{

// The list of classroom servers of the classroom manager (from the services
// record), asked afresh at every question: column 0 the name,
// column 1 a button that disconnects the current server or asks to connect
// another one (mServerChosen).
class cClassroomListDataSource : public zopUI::cTableListDataSource
{
public:
    static constexpr size_t kNameColumn = 0;
    static constexpr size_t kButtonColumn = 1;

    zopCore::cString getText(zopUI::IndexPath const& row, size_t column) override;
    bool isCellEnabled(zopUI::IndexPath const& row, size_t column) override;
    // The button of column 1; answers 0.
    int buttonClicked(zopUI::IndexPath const& row, size_t column, int modifiers) override;
    size_t getNumberOfRows() override;

    void hideServers();
    void showServers();
    void setButtonsEnabled(bool enabled);

    zopCore::EventBase<std::shared_ptr<cClassroomServer>> mServerChosen;

private:
    bool mServersShown = true;
    bool mButtonsEnabled = true;
};

} // namespace Quoravex
