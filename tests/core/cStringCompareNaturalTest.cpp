#include "core/cString.h"

#include <gtest/gtest.h>

using zopCore::cString;

TEST(cStringCompareNatural, DefaultOptionsAndTheirExclusiveOr)
{
    struct
    {
        char const* a;
        char const* b;
        unsigned options;
        int expected;
    } const rows[] = {
        {"file2", "file10", 0, 1},
        {"file10", "file2", 0, 2},
        {"file2", "file2", 0, 0},
        // Passing the numeric option switches numeric ordering off.
        {"file2", "file10", cString::kCompareNumeric, 2},
        // Case-insensitive by default, yet forced ordering breaks the tie by
        // code units.
        {"apple", "Banana", 0, 1},
        {"Apple", "apple", 0, 1},
        {"Apple", "apple", cString::kCompareForcedOrdering, 0},
        // Passing the case option makes the comparison case-sensitive (the
        // collation puts lower case first).
        {"Apple", "apple", cString::kCompareForcedOrdering | cString::kCompareCaseInsensitive, 2},
        {"", "a", 0, 1},
    };
    for (auto const& row : rows)
        EXPECT_EQ(cString(row.a).compareNatural(row.b, row.options), row.expected)
            << row.a << " vs " << row.b << " options " << row.options;
}
