/*
 * Checks the pure layout arithmetic of the touch panes: a panel rectangle, a gap, a word of flags
 * and the expanded area go in, and a rectangle for each shown pane comes out. The tests work
 * without windows or components. A table of cases pairs inputs with the exact rectangles, and a
 * helper turns each result into a map so that the order of placements does not matter. In the
 * flags 1 stands for the auxiliary sections, 2 for the lesson, 4 for 3D and 8 for the main
 * sections.
 */
#include "app/uimanager/TouchArrangement.h"
#include "app/state/cViewState.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Quoravex;
using zopUI::Bounds;

namespace
{

using Placements = std::map<TouchPane, Bounds>;

constexpr TouchPane kAx = TouchPane::kAxial;
constexpr TouchPane kSag = TouchPane::kSagittal;
constexpr TouchPane kCor = TouchPane::kCoronal;
constexpr TouchPane k3D = TouchPane::kDissection;
constexpr TouchPane kLes = TouchPane::kLesson;
constexpr TouchPane kPro = TouchPane::kProsection;
constexpr TouchPane kAuxAx = TouchPane::kAuxAxial;
constexpr TouchPane kAuxSag = TouchPane::kAuxSagittal;
constexpr TouchPane kAuxCor = TouchPane::kAuxCoronal;

// The panel: 1000 wide at x 10, 606 high at y 20 (thirds of 198, halves of 300).
constexpr Bounds kPanel{10, 20, 1000, 606};

// The expanded value is 0 for none, 2 for axial, 3 for coronal and 4 for sagittal. The two
// booleans say whether auxiliary sections may be shown and whether there is a prosection; they can
// overrule the flags.
struct sCase
{
    char const* mName;
    uint32_t mFlags;
    bool mAux;
    bool mProsection;
    int mExpanded;
    Placements mExpected;
};

// Gives the placements as a map from pane to bounds and, on the way, checks that the list of shown
// panes names the same panes.
Placements arranged(sTouchLayoutInput const& input)
{
    sTouchArrangement const result = arrangeTouchPanes(input);
    Placements placements;
    for (sPanePlacement const& p : result.mPlacements)
        placements[p.mPane] = p.mBounds;
    std::vector<TouchPane> shown = result.mShown;
    // The map walks its panes in ascending order, so the shown list must be sorted before the two
    // can be compared. A pane listed twice as shown would still fail.
    std::sort(shown.begin(), shown.end());
    std::vector<TouchPane> placed;
    for (auto const& [pane, bounds] : placements)
        placed.push_back(pane);
    EXPECT_EQ(shown, placed) << "every placed pane shows, and only those";
    return placements;
}

// A cross-section set stacked in a column: axial, sagittal, coronal.
void stacked(Placements& p, TouchPane top, TouchPane middle, TouchPane bottom, int x, int width)
{
    // Three heights of 198 with two gaps of 6 fill the 606: the rows start at 20, 224 and 428 and
    // the last ends at 626.
    p[top] = {x, 20, width, 198};
    p[middle] = {x, 224, width, 198};
    p[bottom] = {x, 428, width, 198};
}

// Takes the map by value and returns it, so a case can add stacked panes inside an initializer.
// The plain function pointer accepts only lambdas without captures.
Placements with(Placements p, void (*add)(Placements&))
{
    add(p);
    return p;
}

} // namespace

TEST(TouchArrangementTest, SplitGivesEqualPartsAndTheRemainderToTheLast)
{
    // The gaps go off first: 1000 - 2 * 6 = 988, and 988 / 3 = 329 leaves 1 for the last part.
    EXPECT_EQ(splitLength(1000, 3, 6), (std::vector<int>{329, 329, 330}));
    EXPECT_EQ(splitLength(1001, 2, 6), (std::vector<int>{497, 498}));
    EXPECT_EQ(splitLength(1000, 4, 6), (std::vector<int>{245, 245, 245, 247}));
    // A length smaller than its gaps is not clamped: 4 - 12 = -8 is divided with truncation toward
    // zero into -2 and -2, and the last part takes the remaining -4.
    EXPECT_EQ(splitLength(4, 3, 6), (std::vector<int>{-2, -2, -4}));
}

TEST(TouchArrangementTest, EachCombinationOfFlagsHasItsArrangement)
{
    Placements const full{{k3D, kPanel}};
    // An expanded axial section lies across two columns, 329 + 6 + 329 = 664 wide, while coronal
    // and sagittal take one column each. A prosection takes the place of the main sections unless
    // the auxiliary set is shown with them; then both sets appear and the prosection does not.
    sCase const cases[] = {
        {"all", 14, false, false, 0,
         with({{k3D, {345, 20, 329, 606}}, {kLes, {680, 20, 330, 606}}},
              [](Placements& p) { stacked(p, kAx, kSag, kCor, 10, 329); })},
        {"sections in a row",
         8,
         false,
         false,
         0,
         {{kAx, {10, 20, 329, 606}}, {kSag, {345, 20, 329, 606}}, {kCor, {680, 20, 330, 606}}}},
        {"3D alone", 4, false, false, 0, full},
        {"lesson alone", 2, false, false, 0, {{kLes, kPanel}}},
        {"3D and lesson", 6, false, false, 0, {{k3D, {10, 20, 497, 606}}, {kLes, {513, 20, 497, 606}}}},
        {"sections and lesson", 10, false, false, 0,
         with({{kLes, {345, 20, 665, 606}}}, [](Placements& p) { stacked(p, kAx, kSag, kCor, 10, 329); })},
        {"axial expanded beside 3D",
         12,
         false,
         false,
         2,
         {{kAx, {10, 20, 664, 606}}, {k3D, {680, 20, 330, 606}}}},
        {"coronal expanded beside 3D",
         12,
         false,
         false,
         3,
         {{kCor, {10, 20, 497, 606}}, {k3D, {513, 20, 497, 606}}}},
        {"sagittal expanded alone", 8, false, false, 4, {{kSag, kPanel}}},
        {"sections give way to the prosection", 8, false, true, 0, {{kPro, kPanel}}},
        {"auxiliary sections alone give way to the prosection", 1, true, true, 0, {{kPro, kPanel}}},
        {"prosection beside 3D and lesson",
         14,
         false,
         true,
         0,
         {{kPro, {10, 20, 329, 606}}, {k3D, {345, 20, 329, 606}}, {kLes, {680, 20, 330, 606}}}},
        {"prosection beside 3D with coronal expanded",
         12,
         false,
         true,
         3,
         {{kPro, {10, 20, 497, 606}}, {k3D, {513, 20, 497, 606}}}},
        {"auxiliary set and 3D", 5, true, true, 0, {{kPro, {10, 20, 497, 606}}, {k3D, {513, 20, 497, 606}}}},
        {"both sets, 3D and lesson", 15, true, true, 0,
         with({{k3D, {512, 20, 245, 606}}, {kLes, {763, 20, 247, 606}}},
              [](Placements& p)
              {
                  // Four columns share 1000 - 3 * 6 = 982, so three are 245 wide and the last 247,
                  // starting at 10, 261, 512 and 763. With axial expanded the first two merge to
                  // 496 and are split into upper and lower halves of 300.
                  stacked(p, kAuxAx, kAuxSag, kAuxCor, 10, 245);
                  stacked(p, kAx, kSag, kCor, 261, 245);
              })},
        {"both sets, 3D and lesson, axial expanded",
         15,
         true,
         true,
         2,
         {{kAuxAx, {10, 20, 496, 300}},
          {kAx, {10, 326, 496, 300}},
          {k3D, {512, 20, 245, 606}},
          {kLes, {763, 20, 247, 606}}}},
        {"both sets, 3D and lesson, sagittal expanded",
         15,
         true,
         true,
         4,
         {{kAuxSag, {10, 20, 245, 606}},
          {kSag, {261, 20, 245, 606}},
          {k3D, {512, 20, 245, 606}},
          {kLes, {763, 20, 247, 606}}}},
        {"both sets and lesson", 11, true, true, 0,
         with({{kLes, {680, 20, 330, 606}}},
              [](Placements& p)
              {
                  // With one pane besides the two sets there are three columns, starting at 10,
                  // 345 and 680.
                  stacked(p, kAuxAx, kAuxSag, kAuxCor, 10, 329);
                  stacked(p, kAx, kSag, kCor, 345, 329);
              })},
        {"both sets and 3D, axial expanded",
         13,
         true,
         true,
         2,
         {{kAuxAx, {10, 20, 497, 300}}, {kAx, {10, 326, 497, 300}}, {k3D, {513, 20, 497, 606}}}},
        {"both sets and 3D, coronal expanded",
         13,
         true,
         true,
         3,
         {{kAuxCor, {10, 20, 329, 606}}, {kCor, {345, 20, 329, 606}}, {k3D, {680, 20, 330, 606}}}},
        {"both sets", 9, true, true, 0,
         with({},
              [](Placements& p)
              {
                  // With the two sets alone the panel is halved into columns of 497, the second
                  // starting at 10 + 497 + 6 = 513.
                  stacked(p, kAuxAx, kAuxSag, kAuxCor, 10, 497);
                  stacked(p, kAx, kSag, kCor, 513, 497);
              })},
        {"both sets, axial expanded",
         9,
         true,
         true,
         2,
         {{kAuxAx, {10, 20, 1000, 300}}, {kAx, {10, 326, 1000, 300}}}},
        {"both sets, coronal expanded",
         9,
         true,
         true,
         3,
         {{kAuxCor, {10, 20, 497, 606}}, {kCor, {513, 20, 497, 606}}}},
        {"auxiliary bit without a prosection shows the main set",
         9,
         true,
         false,
         0,
         {{kAx, {10, 20, 329, 606}}, {kSag, {345, 20, 329, 606}}, {kCor, {680, 20, 330, 606}}}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(arranged({kPanel, 6, c.mFlags, c.mAux, c.mProsection, c.mExpanded}), c.mExpected);
    }
}

TEST(TouchArrangementTest, AWordThatShowsNoPaneIsRefused)
{
    // Four ways to end up with nothing: no bit at all, the auxiliary bit without a prosection, the
    // same bit while auxiliary sections are not allowed, and a bit that stands for no pane.
    for (auto const& [flags, aux, prosection] : {std::tuple{0u, true, true}, std::tuple{1u, true, false},
                                                 std::tuple{1u, false, true}, std::tuple{16u, true, true}})
    {
        SCOPED_TRACE(flags);
        EXPECT_EQ(messageOf(
                      [&] {
                          arrangeTouchPanes({kPanel, 6, flags, aux, prosection, 0});
                      }),
                  "Invalid state: All views hidden");
    }
}
