#include "ui/native/cNativeStopButton.h"

#include "platform/toolkit/Controls.h"
#include "ui/cButton.h"

#include <gtk/gtk.h>

namespace zopUI
{

std::unique_ptr<platform::toolkit::Button> cNativeStopButton::makeButton() const
{
    auto button = cNativeButton::makeButton();
    GtkWidget* const widget = button->widget();
    gtk_button_set_icon_name(GTK_BUTTON(widget), "process-stop-symbolic");
    gtk_widget_add_css_class(widget, "flat");
    if (auto const stop = std::dynamic_pointer_cast<cStopProgressButton>(model()); stop && stop->isInverted())
        gtk_widget_add_css_class(widget, "osd");
    return button;
}

} // namespace zopUI
