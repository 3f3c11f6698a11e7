/*
 * Checks, from a table of cases, how a progress bar's orientation decides its preferred size and
 * its peer's size limits. Each case creates a bar, shows it so that it has a peer, turns it if the
 * case says so, and then compares the three sizes.
 */
#include "ui/cNativeComponent.h"
#include "ui/cProgressBar.h"
#include "ui/native/cGtkComponentFactory.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace zopUI;

namespace
{

// The sizes a progress bar lays out with: the component's preferred size and
// its peer's size limits.
struct sBarSizes
{
    Size preferred;
    Size nativeMinimum;
    Size nativeMaximum;
};

struct sSizeCase
{
    char const* name;
    int createdAs;
    // Empty: the orientation is left as created.
    std::optional<int> changedTo;
    sBarSizes expected;
};

class NativeProgressBarSizes : public ::testing::TestWithParam<sSizeCase>
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }
};

// Set before the bar is initialized, to show who keeps the width: a new horizontal bar ends at 200
// x 12, a vertical or changed one loses the 200.
constexpr Size kCreatedWide{200, 0};

// Only the bar left horizontal has its height pinned, with 12 as both limits. After a change the
// limits are open, even when 7 is set on a bar that was already horizontal.
sSizeCase const kSizeCases[] = {
    {"NewHorizontalBarIsOneBarHigh", kHorizontal, std::nullopt, {{200, 12}, {0, 12}, {kNoLimit, 12}}},
    {"NewVerticalBarStretchesDown", kVertical, std::nullopt, {{24, kNoLimit}, {0, 0}, kUnlimitedSize}},
    {"TurnedVerticalStretchesDown", kHorizontal, kVertical, {{24, kNoLimit}, {0, 0}, kUnlimitedSize}},
    {"TurnedHorizontalStretchesAcross", kVertical, kHorizontal, {{kNoLimit, 12}, {0, 0}, kUnlimitedSize}},
    {"AnyOtherStyleIsHorizontal", kHorizontal, 7, {{kNoLimit, 12}, {0, 0}, kUnlimitedSize}},
};

} // namespace

TEST_P(NativeProgressBarSizes, FollowTheOrientation)
{
    sSizeCase const& sizeCase = GetParam();
    auto bar = std::make_shared<cProgressBar>();
    bar->setOrientation(sizeCase.createdAs);
    bar->setPreferredSize(kCreatedWide);
    bar->initialize();
    bar->setDisplayable(true);
    ASSERT_NE(bar->getNativeHandle(), nullptr);
    // Changed only once the peer exists, so the sizes must follow a live bar too.
    if (sizeCase.changedTo)
        bar->setOrientation(*sizeCase.changedTo);

    auto const peer = bar->getNativeComponent();
    EXPECT_EQ(bar->getPreferredSize(), sizeCase.expected.preferred);
    EXPECT_EQ(peer->getNativeMinimumSize(), sizeCase.expected.nativeMinimum);
    EXPECT_EQ(peer->getNativeMaximumSize(), sizeCase.expected.nativeMaximum);
    bar->setDisplayable(false);
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Orientations, NativeProgressBarSizes, ::testing::ValuesIn(kSizeCases),
                         [](::testing::TestParamInfo<sSizeCase> const& param)
                         { return std::string(param.param.name); });
