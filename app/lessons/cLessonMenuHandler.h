#pragma once

#include "app/base/QRXProperty.h"

#include "boost/any.hpp"

#include <memory>

namespace zopUI
{
class cMenuItem;
}

namespace Quoravex
{

class cLessonView;

// Connects the "Open Lesson" menu item to the lesson view once the menu
// manager (property 31) is published. Holds the view weakly.
class cLessonMenuHandler
{
public:
    static constexpr char const* kOpenLessonItem = "Open Lesson";

    explicit cLessonMenuHandler(std::shared_ptr<cLessonView> const& view);
    virtual ~cLessonMenuHandler();
    cLessonMenuHandler(cLessonMenuHandler const&) = delete;
    cLessonMenuHandler& operator=(cLessonMenuHandler const&) = delete;

private:
    void onMenuManager(boost::any const& value);

    std::weak_ptr<cLessonView> mView;
    std::weak_ptr<zopUI::cMenuItem> mItem;
};

} // namespace Quoravex
