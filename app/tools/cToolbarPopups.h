#pragma once

#include <memory>

namespace zopUI
{
class cPopupWindow;
}

namespace Quoravex
{

// The popup windows that the toolbar's buttons open, and the classroom
// servers the classroom button depends on. The toolbar manager
// asks for each once and keeps it; an empty answer leaves the button without
// a popup.
class cToolbarPopups
{
public:
    enum class Kind
    {
        kAnatomy,
        kPlanes,
        kBookmarks,
        kClassroom,
        kDevelop,
        kHighlightColor,
        kPinOptions
    };

    virtual ~cToolbarPopups() = default;
    virtual std::shared_ptr<zopUI::cPopupWindow> makePopup(Kind kind) = 0;
    // Whether classroom servers are known (the classroom button is offered
    // then); the toolbar manager asks again on updateClassroomButton.
    virtual bool hasClassroomServers() const { return false; }
};

} // namespace Quoravex
