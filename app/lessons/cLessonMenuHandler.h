#pragma once

#include "core/cScopedConnection.h"

#include <memory>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

class cLessonView;
class cMenuItemDirectory;

// Connects the "Open Lesson" menu item of the application's menus to the
// lesson view. Holds the view weakly.
class cLessonMenuHandler
{
public:
    static constexpr char const* kOpenLessonItem = "Open Lesson";

    explicit cLessonMenuHandler(std::shared_ptr<cLessonView> const& view);
    virtual ~cLessonMenuHandler();
    cLessonMenuHandler(cLessonMenuHandler const&) = delete;
    cLessonMenuHandler& operator=(cLessonMenuHandler const&) = delete;

private:
    void connectMenuItem(std::shared_ptr<cMenuItemDirectory> const& menus);

    std::weak_ptr<cLessonView> mView;
    zopCore::cScopedConnection mItemConnection; // on the item's selected
};

} // namespace Quoravex
