/*
 * Draws the divider line of a split pane and turns pointer drags into divider moves. The pane
 * holds the position: a drag hands the wanted place to dragSplitDivider, and the pane's change
 * signals bring placeDivider back to move the line. The same method runs when the orientation or
 * the bounds change. Places are counted from the pane's left or top edge, while the toolkit's
 * frames count from the bottom.
 */
#include "ui/native/cGtkSplitPane.h"

#include "platform/toolkit/FrameContainer.h"
#include "ui/SplitPaneRules.h"
#include "ui/cSplitPane.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <cmath>

namespace zopUI
{
namespace
{
// The divider takes presses this far beside its line as well.
constexpr int kGrabSlop = 2;
} // namespace

cGtkSplitPane::cGtkSplitPane(cSplitPane& pane) : cNativeSplitPane(pane, kDividerThickness)
{
    pane.dividerLocationChanged.connect(this, [this](float) { placeDivider(); });
    pane.orientationChanged.connect(this, [this](int) { placeDivider(); });
}

cGtkSplitPane::~cGtkSplitPane()
{
    // The component can be gone before its peer; then there is nothing left to disconnect.
    if (auto const split = pane())
    {
        split->dividerLocationChanged.disconnect(this);
        split->orientationChanged.disconnect(this);
    }
}

std::shared_ptr<cSplitPane> cGtkSplitPane::pane() const
{
    return std::dynamic_pointer_cast<cSplitPane>(getComponent());
}

std::unique_ptr<cNativeView> cGtkSplitPane::createView()
{
    auto container = std::make_unique<platform::toolkit::FrameContainer>();
    mDivider = std::make_unique<platform::toolkit::View>(gtk_separator_new(GTK_ORIENTATION_VERTICAL));
    container->addSubview(*mDivider);
    // The container takes the pointer, not the line, so coordinates are the pane's own and presses
    // just beside the line arrive too.
    container->setPointerHandler([this](platform::toolkit::sPointerEvent const& event) { pointer(event); });
    return std::make_unique<cGtkView>(std::move(container));
}

void cGtkSplitPane::destroyView()
{
    mGrab.reset();
    // The line leaves the container before the base class destroys the view that holds it.
    if (mDivider)
        mDivider->removeFromSuperview();
    mDivider.reset();
    cNativeSplitPane::destroyView();
}

void cGtkSplitPane::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeSplitPane::boundsChanged(bounds, old);
    placeDivider();
}

// The line fills the gap the layout leaves after the first side.
void cGtkSplitPane::placeDivider()
{
    auto const split = pane();
    if (!mDivider || !split)
        return;
    bool const sideBySide = split->getOrientation() == kVertical;
    gtk_orientable_set_orientation(GTK_ORIENTABLE(mDivider->widget()),
                                   sideBySide ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
    mDivider->setCursorName(sideBySide ? "col-resize" : "row-resize");
    Bounds const bounds = split->getBounds();
    // With the sides stacked in a pane 300 high and the divider at 100, the line's frame starts at
    // 300 - 100 - 6 = 194.
    int const at = split->getDividerPosition();
    // Toolkit frames count y from the bottom.
    if (sideBySide)
        mDivider->setFrame({double(at), 0, double(kDividerThickness), double(bounds.height)});
    else
        mDivider->setFrame({0, double(bounds.height - at - kDividerThickness), double(bounds.width),
                            double(kDividerThickness)});
}

void cGtkSplitPane::pointer(platform::toolkit::sPointerEvent const& event)
{
    using Kind = platform::toolkit::sPointerEvent::Kind;
    auto const split = pane();
    if (!split)
        return;
    bool const sideBySide = split->getOrientation() == kVertical;
    int const coordinate = int(std::lround(sideBySide ? event.mX : split->getBounds().height - event.mY));
    int const divider = split->getDividerPosition();
    switch (event.mKind)
    {
    case Kind::kDown:
        mGrab.reset();
        // With the divider at 100, presses from 98 to 107 take hold; any other press leaves mGrab
        // empty, so its drags do nothing.
        if (coordinate >= divider - kGrabSlop && coordinate < divider + kDividerThickness + kGrabSlop)
            mGrab = coordinate - divider;
        break;
    case Kind::kDrag:
        // The grab offset keeps the line from jumping to the pointer: pressed at 103 with the
        // divider at 100, a drag to 150 asks for 147.
        if (mGrab)
            dragSplitDivider(*split, coordinate - *mGrab);
        break;
    case Kind::kUp:
        mGrab.reset();
        break;
    default:
        break;
    }
}

} // namespace zopUI
