#pragma once

#include "platform/toolkit/Menus.h"
#include "platform/toolkit/ObjectRef.h"

#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace zopUI
{

// Shows a platform menu as the menu bar of a window, at the start of the
// window's title bar: in the header bar that another part of the application
// put there (the toolbar), or in a header bar of its own while the window has
// no title bar; a title bar of another kind shows no menus. It follows the
// title bar as it is replaced, and takes the menu bar (and its own header bar)
// out of the window when it goes.
class cGtkMenuBarHost
{
public:
    cGtkMenuBarHost(GtkWindow* window, std::shared_ptr<platform::toolkit::Menu> const& menu);
    ~cGtkMenuBarHost();
    cGtkMenuBarHost(cGtkMenuBarHost const&) = delete;
    cGtkMenuBarHost& operator=(cGtkMenuBarHost const&) = delete;

    GtkWidget* menuBarWidget() const { return mView.widget(); }

private:
    void place();
    void takeOut();

    platform::toolkit::ObjectRef<GtkWindow> mWindow;
    platform::toolkit::MenuBarView mView;
    platform::toolkit::ObjectRef<GtkWidget> mOwnHeaderBar;
    bool mPlacing = false;
};

} // namespace zopUI
