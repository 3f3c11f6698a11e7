#pragma once

#include "platform/toolkit/Menus.h"
#include "platform/toolkit/ObjectRef.h"

#include <memory>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace zopUI
{

// Shows a platform menu as the menu bar of a window, at the start of the
// window's header bar, which it shares with the toolbar (the window gets one
// when it has no title bar yet); a title bar of another kind shows no menus.
// It follows the title bar as it is replaced, and takes the menu bar out of
// the window when it goes; the header bar stays with the window.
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
    bool mPlacing = false;
};

} // namespace zopUI
