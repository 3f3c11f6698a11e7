/*
 * Computes which panes the touch layout shows and where each one goes. The view flags choose a
 * case in arrange, whose helpers split the area into columns or stacked rows and record each pane
 * through place. An expanded section or a prosection stands in for a whole set of three sections
 * in many of these cases. The widths and heights come from splitLength, so panes and gaps together
 * fill the area exactly.
 */
#include "app/uimanager/TouchArrangement.h"

#include "app/state/cViewState.h"
#include "core/cExceptionBase.h"

#include <array>

namespace Quoravex
{

namespace
{

using zopUI::Bounds;

// One cross-section set, in its stacking order: axial, sagittal, coronal.
using PaneSet = std::array<TouchPane, 3>;
constexpr PaneSet kMainSet = {TouchPane::kAxial, TouchPane::kSagittal, TouchPane::kCoronal};
constexpr PaneSet kAuxSet = {TouchPane::kAuxAxial, TouchPane::kAuxSagittal, TouchPane::kAuxCoronal};

// An area that is neither coronal nor sagittal, including 0 for none, gives axial, so the result
// counts only while mHasExp is true.
TouchPane expandedPane(int area)
{
    return area == kAreaCoronal    ? TouchPane::kCoronal
           : area == kAreaSagittal ? TouchPane::kSagittal
                                   : TouchPane::kAxial;
}

TouchPane partnerPane(TouchPane pane)
{
    return pane == TouchPane::kCoronal    ? TouchPane::kAuxCoronal
           : pane == TouchPane::kSagittal ? TouchPane::kAuxSagittal
                                          : TouchPane::kAuxAxial;
}

// Serves a single layout, because arrange moves the collected result out at its end.
class cArranger
{
public:
    explicit cArranger(sTouchLayoutInput const& input)
        : mArea(input.mArea), mGap(input.mGap), mProsection(input.mProsection),
          mHasExp(isMainArea(input.mExpandedArea)), mExp(expandedPane(input.mExpandedArea))
    {
    }

    sTouchArrangement arrange(uint32_t flags, bool auxAvailable);

private:
    // The range test relies on the ids of the three main areas being consecutive, from axial to
    // sagittal.
    static bool isMainArea(int area) { return area >= kAreaAxial && area <= kAreaSagittal; }

    // Both lists grow together, so the order of the place calls is also the order of the shown
    // panes.
    void place(TouchPane pane, Bounds const& bounds)
    {
        mResult.mPlacements.push_back({pane, bounds});
        mResult.mShown.push_back(pane);
    }
    // Column i of a width split, over the full height.
    Bounds column(std::vector<int> const& parts, size_t i) const
    {
        // For an area at x 0 with parts of 100, 100 and 100 and a gap of 10, column 2 starts at 2
        // * 10 + 200 = 220.
        int x = mArea.x + static_cast<int>(i) * mGap;
        for (size_t j = 0; j < i; ++j)
            x += parts[j];
        return {x, mArea.y, parts[i], mArea.height};
    }
    void stack(Bounds const& c, PaneSet const& set);
    void row(PaneSet const& set);
    bool expIsAxial() const { return mHasExp && mExp == TouchPane::kAxial; }
    // Both sets in the first two columns of the split; an expanded axial pair is
    // stacked over the given width instead.
    void bothSets(std::vector<int> const& parts, int axialWidth);
    void oneSetWithBoth(PaneSet const& set);
    void oneSetWithPane(PaneSet const& set, TouchPane pane);
    void oneSetAlone();
    void bothSetsWithPane(TouchPane pane);

    Bounds const mArea;
    int const mGap;
    bool const mProsection;
    bool const mHasExp;
    TouchPane const mExp;
    sTouchArrangement mResult;
};

void cArranger::stack(Bounds const& c, PaneSet const& set)
{
    std::vector<int> const h = splitLength(c.height, 3, mGap);
    place(set[0], {c.x, c.y, c.width, h[0]});
    place(set[1], {c.x, c.y + h[0] + mGap, c.width, h[1]});
    // Any remainder of the height is in the last part, so the third pane ends exactly at the
    // column's lower edge.
    place(set[2], {c.x, c.y + h[0] + h[1] + 2 * mGap, c.width, h[2]});
}

void cArranger::row(PaneSet const& set)
{
    std::vector<int> const w = splitLength(mArea.width, 3, mGap);
    for (size_t i = 0; i < set.size(); ++i)
        place(set[i], column(w, i));
}

// The auxiliary set comes first, on the left or on top, and its main counterpart follows. The
// column widths are used only when the panes stand side by side, and axialWidth only for the
// stacked axial pair.
void cArranger::bothSets(std::vector<int> const& w, int axialWidth)
{
    if (!mHasExp)
    {
        stack(column(w, 0), kAuxSet);
        stack(column(w, 1), kMainSet);
    }
    else if (expIsAxial())
    {
        std::vector<int> const h = splitLength(mArea.height, 2, mGap);
        place(TouchPane::kAuxAxial, {mArea.x, mArea.y, axialWidth, h[0]});
        place(TouchPane::kAxial, {mArea.x, mArea.y + h[0] + mGap, axialWidth, h[1]});
    }
    else
    {
        place(partnerPane(mExp), column(w, 0));
        place(mExp, column(w, 1));
    }
}

void cArranger::oneSetWithBoth(PaneSet const& set)
{
    std::vector<int> const w = splitLength(mArea.width, 3, mGap);
    // The prosection is tested first, so it takes the column even when a section is expanded.
    if (mProsection)
        place(TouchPane::kProsection, column(w, 0));
    else if (mHasExp)
        place(mExp, column(w, 0));
    else
        stack(column(w, 0), set);
    place(TouchPane::kDissection, column(w, 1));
    place(TouchPane::kLesson, column(w, 2));
}

void cArranger::oneSetWithPane(PaneSet const& set, TouchPane pane)
{
    if (!mHasExp && !mProsection)
    {
        std::vector<int> const w = splitLength(mArea.width, 3, mGap);
        stack(column(w, 0), set);
        // The pane covers the last two columns and the gap between them. A width of 320 with a gap
        // of 10 gives columns of 100, so the pane starts at 110 and is 210 wide.
        place(pane, {mArea.x + w[0] + mGap, mArea.y, w[1] + mGap + w[2], mArea.height});
    }
    else if (expIsAxial())
    {
        std::vector<int> const w = splitLength(mArea.width, 3, mGap);
        // Mirrors the case above: the axial section gets the two joined columns, 210 of 320, and
        // the other pane keeps the last 100.
        place(mExp, {mArea.x, mArea.y, w[0] + mGap + w[1], mArea.height});
        place(pane, column(w, 2));
    }
    else
    {
        std::vector<int> const w = splitLength(mArea.width, 2, mGap);
        // mExp is valid here, because without a prosection this branch is reached only with an
        // expanded section.
        place(mProsection ? TouchPane::kProsection : mExp, column(w, 0));
        place(pane, column(w, 1));
    }
}

void cArranger::oneSetAlone()
{
    if (!mHasExp && !mProsection)
        row(kMainSet);
    else if (!mProsection)
        place(mExp, mArea);
    else
        place(TouchPane::kProsection, mArea);
}

void cArranger::bothSetsWithPane(TouchPane pane)
{
    if (expIsAxial())
    {
        // The axial pair is stacked and needs one column, so half the width is left for the other
        // pane. Side by side, the two sets need two of three columns.
        std::vector<int> const w = splitLength(mArea.width, 2, mGap);
        bothSets(w, w[0]);
        place(pane, column(w, 1));
        return;
    }
    std::vector<int> const w = splitLength(mArea.width, 3, mGap);
    bothSets(w, w[0]);
    place(pane, column(w, 2));
}

sTouchArrangement cArranger::arrange(uint32_t flags, bool auxAvailable)
{
    // The auxiliary flag alone is not enough; without an available auxiliary series and a
    // prosection it is ignored. If no other view flag is set, the exception below follows.
    bool const auxSet = (flags & kViewFlagAuxMPR) != 0 && auxAvailable && mProsection;
    bool const mainSet = (flags & kViewFlagMPR) != 0;
    bool const threeD = (flags & kViewFlag3D) != 0;
    bool const lesson = (flags & kViewFlagLesson) != 0;
    // Used only where exactly one of the two panes is shown; with neither flag set its value is
    // not read.
    TouchPane const single = threeD ? TouchPane::kDissection : TouchPane::kLesson;
    if (mainSet && auxSet)
    {
        if (threeD && lesson)
        {
            std::vector<int> const w = splitLength(mArea.width, 4, mGap);
            // The stacked axial pair spans the first two columns. A width of 430 with a gap of 10
            // gives four columns of 100, so the pair is 210 wide and the dissection pane starts at
            // 220.
            bothSets(w, w[0] + mGap + w[1]);
            place(TouchPane::kDissection, column(w, 2));
            place(TouchPane::kLesson, column(w, 3));
        }
        else if (threeD || lesson)
            bothSetsWithPane(single);
        else
            bothSets(splitLength(mArea.width, 2, mGap), mArea.width);
    }
    else if (mainSet || auxSet)
    {
        // The main set wins when only one set is shown, since the case of both sets was handled
        // above.
        PaneSet const& set = mainSet ? kMainSet : kAuxSet;
        if (threeD && lesson)
            oneSetWithBoth(set);
        else if (threeD || lesson)
            oneSetWithPane(set, single);
        else
            oneSetAlone();
    }
    else if (threeD && lesson)
    {
        std::vector<int> const w = splitLength(mArea.width, 2, mGap);
        place(TouchPane::kDissection, column(w, 0));
        place(TouchPane::kLesson, column(w, 1));
    }
    else if (threeD || lesson)
        place(single, mArea);
    else
        throw zopCore::cExceptionBase("Invalid state: All views hidden");
    // A member is not moved out implicitly on return, so the explicit move saves copying both
    // lists.
    return std::move(mResult);
}

} // namespace

// Splits a length into equal parts with gaps between them; the last part takes the remainder. A
// length of 102 in 3 parts with a gap of 5 leaves 92, which gives 30, 30 and 32. The count must be
// at least 1, as it is the divisor, and a length shorter than its gaps can give negative parts.
std::vector<int> splitLength(int length, int count, int gap)
{
    int const net = length - (count - 1) * gap;
    std::vector<int> parts(static_cast<size_t>(count), net / count);
    parts.back() += net % count;
    return parts;
}

sTouchArrangement arrangeTouchPanes(sTouchLayoutInput const& input)
{
    return cArranger(input).arrange(input.mViewFlags, input.mAuxAvailable);
}

} // namespace Quoravex
