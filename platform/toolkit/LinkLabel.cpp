/*
 * Wraps a GtkLabel that shows its text either plain or as a single link, and sends clicks on that
 * link to a handler. Colour is applied through a CSS provider of the label's own, held in mStyle
 * and replaced on each change.
 */
#include "platform/toolkit/LinkLabel.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

namespace platform::toolkit
{

LinkLabel::LinkLabel() : View(gtk_label_new(""))
{
    g_signal_connect(widget(), "activate-link",
                     G_CALLBACK(+[](GtkLabel*, char const*, LinkLabel* self) -> gboolean
                                {
                                    // Without a handler a click does nothing. Answering TRUE ends
                                    // the signal, so GTK does not try to open the address "link",
                                    // which is only a placeholder.
                                    if (self->mOnLink)
                                        self->mOnLink();
                                    return TRUE;
                                }),
                     this);
}

LinkLabel::~LinkLabel()
{
    if (mStyle)
        g_object_unref(mStyle);
}

void LinkLabel::setText(std::string const& text, bool link)
{
    GtkLabel* label = GTK_LABEL(widget());
    if (!link)
    {
        gtk_label_set_text(label, text.c_str());
        return;
    }
    // Unescaped, a text such as "R&D" would be invalid markup; it becomes "R&amp;D" here and is
    // displayed as typed.
    std::unique_ptr<char, decltype(&g_free)> escaped(g_markup_escape_text(text.c_str(), -1), g_free);
    std::string const markup = std::string("<a href=\"link\">") + escaped.get() + "</a>";
    gtk_label_set_markup(label, markup.c_str());
}

std::string LinkLabel::text() const
{
    // GTK gives the displayed text without the markup, so a link reads back as plain text.
    return gtk_label_get_text(GTK_LABEL(widget()));
}

void LinkLabel::setAlignment(float x, float y)
{
    gtk_label_set_xalign(GTK_LABEL(widget()), x);
    gtk_label_set_yalign(GTK_LABEL(widget()), y);
}

void LinkLabel::setLineBreaking(bool wrap, bool wrapAtCharacters, int ellipsize)
{
    GtkLabel* label = GTK_LABEL(widget());
    gtk_label_set_wrap(label, wrap);
    gtk_label_set_wrap_mode(label, wrapAtCharacters ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
    gtk_label_set_ellipsize(label, PangoEllipsizeMode(ellipsize));
}

void LinkLabel::setTextColor(bool useDefault, float red, float green, float blue)
{
    GtkStyleContext* context = gtk_widget_get_style_context(widget());
    // The previous provider goes first, or one would pile up with each colour change.
    if (mStyle)
    {
        gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(mStyle));
        g_object_unref(mStyle);
        mStyle = nullptr;
    }
    if (useDefault)
        return;
    char css[96];
    // Components run from 0 to 1 and are truncated: 0.5 gives 127.
    std::snprintf(css, sizeof css, "label { color: rgb(%d, %d, %d); }", int(red * 255), int(green * 255),
                  int(blue * 255));
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1);
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Keeps the reference from gtk_css_provider_new, which the next change or the destructor
    // releases.
    mStyle = provider;
}

} // namespace platform::toolkit
