/*
 * Turns the two colours of a background panel model into style classes on its GTK widget. A new
 * view is styled as soon as it is made, and later a change of either colour runs the same styling
 * again on the existing view. The colours are read from the model each time, and the value a
 * signal carries is ignored, so there is no copy here that could go stale.
 */
#include "ui/native/cNativeBackgroundPanel.h"

#include "platform/toolkit/View.h"
#include "ui/cBackgroundPanel.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

namespace
{
// Separate prefixes let the fill and the border be set on the same widget independently of each
// other.
char const* const kFillPrefix = "qrx-fill-";
char const* const kBorderPrefix = "qrx-border-";

// The style class of a colour that is not clear; none for the clear colour.
std::string classFor(char const* prefix, char const* declarations, cComponent::Color const& colour)
{
    if (colour == cComponent::Color::kClear)
        return {};
    return colourStyleClass(prefix, ".%s", declarations, zopMath::Color4<float>(colour));
}
} // namespace

cNativeBackgroundPanel::cNativeBackgroundPanel(cComponent& component) : cNativePanel(component)
{
    component.backgroundColorChanged.connect(this, [this](cComponent::Color const&) { coloursChanged(); });
    if (auto const panel = getBackgroundPanel())
        panel->borderColorChanged.connect(this, [this](cComponent::Color const&) { coloursChanged(); });
}

cNativeBackgroundPanel::~cNativeBackgroundPanel()
{
    if (auto const panel = getBackgroundPanel())
    {
        panel->backgroundColorChanged.disconnect(this);
        panel->borderColorChanged.disconnect(this);
    }
}

std::shared_ptr<cBackgroundPanel> cNativeBackgroundPanel::getBackgroundPanel() const
{
    return std::dynamic_pointer_cast<cBackgroundPanel>(getComponent());
}

std::unique_ptr<cNativeView> cNativeBackgroundPanel::createView()
{
    auto view = cNativePanel::createView();
    // The new view has not been handed over yet, so its widget is taken from it directly and not
    // through getView() as in coloursChanged().
    if (auto const* const made = dynamic_cast<cGtkView const*>(view.get()))
        showColours(made->view().widget());
    return view;
}

void cNativeBackgroundPanel::showColours(GtkWidget* widget) const
{
    auto const panel = getBackgroundPanel();
    if (!panel)
        return;
    setPrefixedStyleClass(widget, kFillPrefix,
                          classFor(kFillPrefix, "background-color: %c;", panel->getBackgroundColor()));
    setPrefixedStyleClass(widget, kBorderPrefix,
                          classFor(kBorderPrefix, "border: 1px solid %c;", panel->getBorderColor()));
}

void cNativeBackgroundPanel::coloursChanged()
{
    // Without a view the cast gives null and the change is dropped here. Nothing is lost, since
    // createView() reads the colours the model has by then.
    if (auto const* const view = dynamic_cast<cGtkView const*>(getView()))
        showColours(view->view().widget());
}

} // namespace zopUI
