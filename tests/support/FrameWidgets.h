#pragma once

// What window tests of the application need from a frame on GTK, and the plain
// panes they lay out.

#include "ui/cButton.h"
#include "ui/cWindow.h"
#include "ui/native/cNativeFrame.h"

#include <gtk/gtk.h>

#include <memory>

namespace ui_test
{

// A named button standing in for a pane of the window.
inline std::shared_ptr<zopUI::cComponent> paneButton(char const* name)
{
    auto button = std::make_shared<zopUI::cButton>(name);
    button->initialize();
    return button;
}

// The frame's GTK window.
inline GtkWidget* frameWindow(zopUI::cFrame const& frame)
{
    auto const peer = std::dynamic_pointer_cast<zopUI::cNativeFrame>(frame.getNativeComponent());
    return GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
}

// The widget of the frame's content.
inline GtkWidget* frameContent(zopUI::cFrame const& frame)
{
    return static_cast<GtkWidget*>(frame.getNativeHandle());
}

} // namespace ui_test
