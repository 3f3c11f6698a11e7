#pragma once

namespace zopUI
{

class cSplitPane;

// How the desktop's split view asks a split pane where its divider may go and
// tells it where the user put it. Coordinates and sizes are along the pane's
// axis (x and widths side by side, y and heights stacked), in the pane's own
// top-left coordinates.
struct sSplitSides
{
    int firstOrigin = 0;
    // A hidden side counts as empty.
    int firstSize = 0;
    int secondSize = 0;
};

// The sides as the pane's components are placed now.
sSplitSides currentSplitSides(cSplitPane const& pane);
// Whether a side (0 first, 1 second) may collapse: while the other side's
// minimum is smaller than the pane.
bool canCollapseSplitSide(cSplitPane const& pane, int side);
// The divider may not move before the first side's minimum ...
int splitMinimumCoordinate(cSplitPane const& pane, sSplitSides const& sides);
// ... nor past the point that leaves the second side its minimum.
int splitMaximumCoordinate(cSplitPane const& pane, sSplitSides const& sides);
// What the pane takes from the sides the desktop resized: a collapsed first
// side puts the divider at 0, a collapsed second at 1, else the divider goes
// to the first side's size.
void splitSidesResized(cSplitPane& pane, bool firstCollapsed, bool secondCollapsed, int firstSize);
// The user dragged the divider to the coordinate: within the limits it goes
// there; past a limit it stops at it, unless it went more than half way beyond
// towards the edge of a side that may collapse, which then collapses.
void dragSplitDivider(cSplitPane& pane, int coordinate);

} // namespace zopUI
