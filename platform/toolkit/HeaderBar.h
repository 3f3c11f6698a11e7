#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace platform::toolkit
{

// The window's title bar as a header bar, which the menu bar and the toolbar
// share: the header bar the window has, else a new one made its title bar;
// null when the window has a title bar of another kind. GTK re-realises a
// window whose title bar is replaced (and warns), so the bar stays once made:
// it is asked for before the window is first shown.
GtkWidget* windowHeaderBar(GtkWindow* window);
// Puts the widget into the header bar's row of menus and toolbar, the menu
// bar first, the toolbar after it, or takes it out again. The toolbar takes
// the width the menus leave; when the row is short of width, the menus are
// given only their narrowest (a menu bar folds into one button) before the
// toolbar is, so the window can be narrower than the row would like.
void addToHeaderBar(GtkWidget* header, GtkWidget* widget, bool menuBar);
void removeFromHeaderBar(GtkWidget* header, GtkWidget* widget);

} // namespace platform::toolkit
