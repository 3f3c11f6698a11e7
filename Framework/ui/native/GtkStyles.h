#pragma once

#include "math/Color4.h"

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace zopUI
{

// "rgba(r, g, b, a)": the components in 0..255, the alpha in 0..1, written
// without the locale.
std::string cssColor(zopMath::Color4<float> const& colour);

// The style class that gives a colour to the declarations of a rule: the
// prefix and the colour's bytes in hex ("qrx-tint-ff0000ff"). The rule's
// selector names the class with "%s" ("progressbar.%s > trough > progress"),
// so it also reaches parts of a widget that are widgets of their own, which a
// style on the widget alone would not; "%c" in the declarations stands for
// the colour ("border: 1px solid %c;"). Each class's style goes to the
// display once.
std::string colourStyleClass(std::string const& prefix, std::string const& selector,
                             std::string const& declarations, zopMath::Color4<float> const& colour);

// Gives the widget the class, in place of any other class with the prefix;
// an empty class only takes the old one away.
void setPrefixedStyleClass(GtkWidget* widget, std::string const& prefix, std::string const& styleClass);

// Lets a radio button, drop-down or entry be as low as its text: the theme's
// least height and vertical padding are taken away, so that the control can be
// drawn at the fixed heights of the toolkit's controls.
void allowCompactHeight(GtkWidget* widget);

// The least height GTK can draw the widget at.
int minimumHeight(GtkWidget* widget);

} // namespace zopUI
