#pragma once

#include "ui/UITypes.h"

#include <cstdint>
#include <vector>

namespace Quoravex
{

// The nine panes of the touch template, in the order they are added to the panel.
enum class TouchPane : int
{
    kAxial,
    kSagittal,
    kCoronal,
    kDissection,
    kLesson,
    kProsection,
    kAuxAxial,
    kAuxSagittal,
    kAuxCoronal,
};
inline constexpr int kTouchPaneCount = 9;

// What the touch layout is computed from.
struct sTouchLayoutInput
{
    zopUI::Bounds mArea;        // the panel's layout rectangle
    int mGap = 0;               // pixels between neighbouring panes
    uint32_t mViewFlags = 0;    // the template's view flag word
    bool mAuxAvailable = false; // the dataset, if any, has a second colour volume
    bool mProsection = false;   // a prosection series is active
    int mExpandedArea = 0;      // the expanded main cross-section area id (2, 3 or 4), 0 for none
};

struct sPanePlacement
{
    TouchPane mPane;
    zopUI::Bounds mBounds;
};

// The panes placed, in placing order, and the panes shown; every other pane is hidden.
struct sTouchArrangement
{
    std::vector<sPanePlacement> mPlacements;
    std::vector<TouchPane> mShown;
};

// n lengths over a length less the gaps between them; the last one takes the remainder.
std::vector<int> splitLength(int length, int count, int gap);

// Chooses the arrangement of the panes for the view flags, the expanded area and the
// prosection state. Throws zopCore::cExceptionBase "Invalid state: All views hidden"
// when no pane would show.
sTouchArrangement arrangeTouchPanes(sTouchLayoutInput const& input);

} // namespace Quoravex
