/*
 * Draws a separator as a GTK separator widget whose thickness is held at 1 while its length
 * follows the component's bounds. Changes of orientation, inset or bounds all run through
 * updateSizes, which sets the size limits, turns the widget and has the view's frame worked out
 * again; getViewFrame is where the inset is taken off. A colour change only swaps the style class
 * on the line. The separator is looked up from the component at each use, so every method copes
 * with finding none.
 */
#include "ui/native/cNativeSeparator.h"

#include "platform/toolkit/View.h"
#include "ui/cSlider.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace zopUI
{

namespace
{
char const* const kColourPrefix = "qrx-line-";

// The separator's colour, or the desktop's while it is transparent. A coloured
// line is exactly as thick as its frame: the theme's margins around a
// separator would draw it wider than its place, over its neighbours.
void showLineColour(GtkWidget* line, zopMath::Color4<float> const& colour)
{
    setPrefixedStyleClass(line, kColourPrefix,
                          colour.alpha > 0
                              ? colourStyleClass(kColourPrefix, "separator.%s",
                                                 "background-color: %c; margin: 0; min-width: 1px; "
                                                 "min-height: 1px;",
                                                 colour)
                              : std::string());
}
} // namespace

cNativeSeparator::cNativeSeparator(cComponent& component) : cNativeComponent(component)
{
    if (auto const separator = getSeparator())
    {
        // The lambdas hold a bare pointer to this peer, so the destructor has to disconnect all
        // three signals.
        separator->colorChanged.connect(this,
                                        [this](zopMath::Color4<float> const& colour) { applyColor(colour); });
        separator->orientationChanged.connect(this, [this](int) { updateSizes(); });
        separator->insetChanged.connect(this, [this](int) { updateSizes(); });
    }
}

cNativeSeparator::~cNativeSeparator()
{
    if (auto const separator = getSeparator())
    {
        separator->colorChanged.disconnect(this);
        separator->orientationChanged.disconnect(this);
        separator->insetChanged.disconnect(this);
    }
}

std::shared_ptr<cSeparator> cNativeSeparator::getSeparator() const
{
    return std::dynamic_pointer_cast<cSeparator>(getComponent());
}

bool cNativeSeparator::isHorizontal() const
{
    auto const separator = getSeparator();
    // Any orientation other than 0 is horizontal, and so is a peer without a separator.
    return !separator || separator->getOrientation() != 0;
}

// The line leaves the inset free at both of its ends; a length below 0 is 0.
Bounds cNativeSeparator::getViewFrame() const
{
    Bounds frame = cNativeComponent::getViewFrame();
    auto const separator = getSeparator();
    int const inset = separator ? separator->getInset() : 0;
    if (isHorizontal())
    {
        frame.x += inset;
        // A width of 100 with an inset of 8 starts 8 further right and is 84 wide. With an inset
        // of 60 the result would be -20, so it is held at 0.
        frame.width = std::max(0, frame.width - 2 * inset);
    }
    else
    {
        frame.y += inset;
        frame.height = std::max(0, frame.height - 2 * inset);
    }
    return frame;
}

std::unique_ptr<cNativeView> cNativeSeparator::createView()
{
    auto view = std::make_unique<platform::toolkit::View>(
        gtk_separator_new(isHorizontal() ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL));
    // The widget pointer is taken before the view is moved into its wrapper, because the unique
    // pointer is null after the move.
    GtkWidget* const line = view->widget();
    auto made = std::make_unique<cGtkView>(std::move(view));
    if (auto const separator = getSeparator())
        showLineColour(line, separator->getColor());
    updateSizes();
    return made;
}

void cNativeSeparator::applyColor(zopMath::Color4<float> const& colour)
{
    if (auto* const view = toolkitView<platform::toolkit::View>(*this))
        showLineColour(view->widget(), colour);
}

void cNativeSeparator::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    // The base class handles the new bounds first; the sizes and the frame below are then derived
    // from them.
    cNativeComponent::boundsChanged(bounds, old);
    updateSizes();
}

void cNativeSeparator::updateSizes()
{
    auto const separator = getSeparator();
    if (!separator)
        return;
    // The length is read back from the current bounds, so only the thickness is imposed. A
    // horizontal separator with bounds 200 by 10 prefers 200 by 1, may shrink to 0 by 1 and has no
    // limit on its width.
    Bounds const bounds = separator->getBounds();
    if (isHorizontal())
    {
        separator->setPreferredSize({bounds.width, 1});
        setNativeMinimumSize({0, 1});
        setNativeMaximumSize({kUnlimitedSize.width, 1});
    }
    else
    {
        separator->setPreferredSize({1, bounds.height});
        setNativeMinimumSize({1, 0});
        setNativeMaximumSize({1, kUnlimitedSize.height});
    }
    // An existing widget is turned in place when the orientation changes, rather than being made
    // again.
    if (auto* const view = toolkitView<platform::toolkit::View>(*this))
        gtk_orientable_set_orientation(GTK_ORIENTABLE(view->widget()), isHorizontal()
                                                                           ? GTK_ORIENTATION_HORIZONTAL
                                                                           : GTK_ORIENTATION_VERTICAL);
    // Comes last, since the frame depends on the orientation and inset and a change of inset alone
    // reaches the view only through this call.
    updateViewFrame();
}

} // namespace zopUI
