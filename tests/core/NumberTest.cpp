/*
 * Covers an observable number and the helper that recognises a list change meaning "everything
 * removed". A new value passes first through the will-change event, whose listeners may alter it
 * by reference, and the change event fires only if the result differs from the stored value. The
 * formatting cases turn byte counts into text with units.
 */
#include "core/Number.h"
#include "core/ListChangeType.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using zopCore::Number;

namespace
{

TEST(Number, StartsAtZeroAndIgnoresUnchangedValues)
{
    // Starts at 0, so setting 0 again must reach neither event.
    Number<int> number;
    int events = 0;
    number.getWillChangeEvent().addListener([&](int&) { ++events; });
    number.getChangeEvent().addListener([&](int, int) { ++events; });
    EXPECT_EQ(number.getValue(), 0);
    number.setValue(0);
    EXPECT_EQ(events, 0);
}

TEST(Number, WillChangeMayAlterTheValueAndChangeCarriesNewThenOld)
{
    Number<int> number(5);
    std::vector<std::pair<int, int>> changes;
    number.getChangeEvent().addListener(
        [&](int newValue, int oldValue) {
            changes.push_back({newValue, oldValue});
        });
    // Odd values are rounded up to the next even one.
    number.getWillChangeEvent().addListener([](int& proposed) { proposed += proposed % 2; });

    // 7 is odd and becomes 8, giving the pair {8, 5}; 6 stays as it is, giving {6, 8}; 3 becomes
    // 4, giving {4, 6}.
    number.setValue(7);
    EXPECT_EQ(number.getValue(), 8);
    number.setValue(6);
    number.setValue(3);
    EXPECT_EQ(number.getValue(), 4);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{8, 5}, {6, 8}, {4, 6}}));

    // A listener that proposes the stored value again stops the change.
    number.getWillChangeEvent().clear();
    // The comparison with the stored value comes after this event, so a proposal of 100 turned
    // back into 4 records no fourth change.
    number.getWillChangeEvent().addListener([&](int& proposed) { proposed = number.getValue(); });
    number.setValue(100);
    EXPECT_EQ(number.getValue(), 4);
    EXPECT_EQ(changes.size(), 3u);
}

struct sSizeCase
{
    double mBytes;
    int mDecimals;
    bool mAdaptive;
    char const* mText;
};

void PrintTo(sSizeCase const& c, std::ostream* os)
{
    *os << c.mText << (c.mAdaptive ? " adaptive" : "");
}

class DownloadFormat : public testing::TestWithParam<sSizeCase>
{
};

TEST_P(DownloadFormat, UsesTheLargestUnitUpToTB)
{
    Number<double> number(GetParam().mBytes);
    EXPECT_EQ(number.toDownloadFormattedString(GetParam().mDecimals, GetParam().mAdaptive).toStdString(),
              GetParam().mText);
}

// A unit is used only above its size: 1024 stays in bytes and 1025 becomes KB. TB is the last
// unit, so larger amounts show as 1024.0 TB. Adaptive mode adds decimals to the requested number:
// none for bytes and KB, one for MB, two for GB and three for TB, so 0 requested decimals give
// "1.500 TB".
INSTANTIATE_TEST_SUITE_P(
    Number, DownloadFormat,
    testing::Values(sSizeCase{1023, 0, false, "1023 bytes"}, sSizeCase{1023, 1, true, "1023.0 bytes"},
                    sSizeCase{1024, 0, true, "1024 bytes"}, sSizeCase{1025, 2, false, "1.00 KB"},
                    sSizeCase{1025, 2, true, "1.00 KB"}, sSizeCase{1.5 * 1048576, 1, false, "1.5 MB"},
                    sSizeCase{1.5 * 1048576, 1, true, "1.50 MB"},
                    sSizeCase{3.25 * 1073741824.0, 0, true, "3.25 GB"},
                    sSizeCase{1099511627776.0 * 1.5, 0, true, "1.500 TB"},
                    sSizeCase{1125899906842624.0, 1, false, "1024.0 TB"},
                    sSizeCase{1125899906842624.0, 1, true, "1024.0000 TB"}));

// Either the dedicated change type or a plain removal with the largest 64-bit index means that all
// went. The index alone is not enough: with kListChangeChanged it does not count.
TEST(ListChangeType, BothEncodingsOfAllRemovedAreRecognised)
{
    uint64_t const largest = std::numeric_limits<uint64_t>::max();
    EXPECT_TRUE(zopCore::isAllRemoved(zopCore::kListChangeAllRemoved, 0));
    EXPECT_TRUE(zopCore::isAllRemoved(zopCore::kListChangeRemoved, largest));
    EXPECT_FALSE(zopCore::isAllRemoved(zopCore::kListChangeRemoved, 3));
    EXPECT_FALSE(zopCore::isAllRemoved(zopCore::kListChangeChanged, largest));
    EXPECT_EQ(static_cast<int>(zopCore::kListChangeAllRemoved), 3);
}

} // namespace
