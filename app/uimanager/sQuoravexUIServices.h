#pragma once

#include <memory>

namespace zopUI
{
class cHTMLPane;
}

namespace Quoravex
{

class cApplicationStateCoordinator;
class cToolManager;
class cUIManager;

// The shared objects of the user interface that views, panels and popups work
// with, handed to them instead of being looked up in the property store. The
// application object owns the record and fills it as start-up makes the tool
// manager and the UI manager; the lesson view adds its page pane while it
// shows. An object not yet made, or already gone, is empty. The record holds
// nothing alive.
struct sQuoravexUIServices
{
    std::weak_ptr<cToolManager> mToolManager;
    std::weak_ptr<cUIManager> mUIManager;
    std::weak_ptr<cApplicationStateCoordinator> mStateCoordinator;
    std::weak_ptr<zopUI::cHTMLPane> mLessonPane;
};

} // namespace Quoravex
