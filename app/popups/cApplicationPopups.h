#pragma once

#include "app/tools/cToolbarPopups.h"

namespace Quoravex
{

// The toolbar's popups that this folder builds: the highlight colour, pin
// options, classroom and develop popups, each made and initialised on request.
// The other kinds get no popup here.
class cApplicationPopups : public cToolbarPopups
{
public:
    std::shared_ptr<zopUI::cPopupWindow> makePopup(Kind kind) override;
    // Whether the application's classroom manager lists any server.
    bool hasClassroomServers() const override;
};

} // namespace Quoravex
