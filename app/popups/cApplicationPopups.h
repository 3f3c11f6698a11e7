#pragma once

#include "app/tools/cToolbarPopups.h"

namespace Quoravex
{

// The toolbar's popups, each made and initialised on request: the anatomy
// popup around the UI manager's anatomy view (none before the UI manager is
// published), the planes, bookmarks, highlight colour, pin options, classroom
// and develop popups.
class cApplicationPopups : public cToolbarPopups
{
public:
    std::shared_ptr<zopUI::cPopupWindow> makePopup(Kind kind) override;
    // Whether the application's classroom manager lists any server.
    bool hasClassroomServers() const override;
};

} // namespace Quoravex
