/*
 * Helpers for styling GTK widgets through CSS. Colours and compact heights become style classes
 * whose rules are added to the default display on first use, so later widgets only need the class
 * name. A colour's class comes from colourStyleClass and is put on a widget with
 * setPrefixedStyleClass, which makes it replace the previous colour. Adding rules needs a default
 * display.
 */
#include "ui/native/GtkStyles.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace zopUI
{

std::string cssColor(zopMath::Color4<float> const& colour)
{
    // Values outside 0 to 1 are clamped first. A component of 0.5 gives 127.5, which rounds to
    // 128.
    auto const byte = [](float value)
    { return std::to_string(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    char alpha[16] = {};
    // A locale with a decimal comma would break the CSS list, so 0.25 has to come out as "0.25"
    // everywhere.
    auto const end = std::to_chars(alpha, alpha + sizeof(alpha), std::clamp(colour.alpha, 0.0f, 1.0f)).ptr;
    return "rgba(" + byte(colour.red) + ", " + byte(colour.green) + ", " + byte(colour.blue) + ", " +
           std::string(alpha, end) + ")";
}

std::string colourStyleClass(std::string const& prefix, std::string const& selector,
                             std::string const& declarations, zopMath::Color4<float> const& colour)
{
    zopMath::Color4<unsigned char> const bytes(colour);
    char hex[16];
    std::snprintf(hex, sizeof(hex), "%02x%02x%02x%02x", bytes.red, bytes.green, bytes.blue, bytes.alpha);
    std::string const name = prefix + hex;
    // Keyed by the name alone: a prefix must always go with the same selector and declarations, or
    // a second rule for the same colour would not be installed. Colours with equal bytes share one
    // class.
    static std::set<std::string> installed;
    if (!installed.insert(name).second)
        return name;
    std::string rule = selector;
    if (auto const at = rule.find("%s"); at != std::string::npos)
        rule.replace(at, 2, name);
    std::string body = declarations;
    std::string const value = cssColor(colour);
    // The search goes on behind the inserted value. In the selector above, only the first
    // placeholder is replaced.
    for (size_t at = body.find("%c"); at != std::string::npos; at = body.find("%c", at + value.size()))
        body.replace(at, 2, value);
    std::string const sheet = rule + " { " + body + " }";
    GtkCssProvider* const provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, sheet.c_str(), gssize(sheet.size()));
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The display holds its own reference to the provider, so the rule outlives this call.
    g_object_unref(provider);
    return name;
}

void setPrefixedStyleClass(GtkWidget* widget, std::string const& prefix, std::string const& styleClass)
{
    // GTK returns a copy of the class list, so classes can be removed from the widget while it is
    // walked.
    char** const classes = gtk_widget_get_css_classes(widget);
    for (char** name = classes; *name; ++name)
        if (g_str_has_prefix(*name, prefix.c_str()))
            gtk_widget_remove_css_class(widget, *name);
    g_strfreev(classes);
    if (!styleClass.empty())
        gtk_widget_add_css_class(widget, styleClass.c_str());
}

void allowCompactHeight(GtkWidget* widget)
{
    // The initializer runs on the first call only, so the sheet is added once however many widgets
    // follow.
    static bool const installed = []
    {
        char const* const sheet =
            "checkbutton.qrx-compact { min-height: 0; padding-top: 0; padding-bottom: 0; }"
            "dropdown.qrx-compact > button { min-height: 0; padding-top: 0; padding-bottom: 0; }"
            "entry.qrx-compact { min-height: 0; }";
        GtkCssProvider* const provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, sheet, -1);
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    if (installed)
        gtk_widget_add_css_class(widget, "qrx-compact");
}

int minimumHeight(GtkWidget* widget)
{
    int minimum = 0;
    // The -1 asks for the height without assuming a width.
    gtk_widget_measure(widget, GTK_ORIENTATION_VERTICAL, -1, &minimum, nullptr, nullptr, nullptr);
    return minimum;
}

} // namespace zopUI
