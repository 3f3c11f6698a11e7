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
        // Width matters once width-insensitivity is switched off, with or
        // without case-insensitivity ("\uFF21" is a full-width A).
        {"\uFF21", "A", cString::kCompareForcedOrdering, 0},
        {"\uFF21", "a", cString::kCompareForcedOrdering, 0},
        {"\uFF21", "A", cString::kCompareForcedOrdering | cString::kCompareWidthInsensitive, 2},
        {"\uFF21", "a", cString::kCompareForcedOrdering | cString::kCompareWidthInsensitive, 2},
        {"\uFF21", "\uFF41", cString::kCompareForcedOrdering | cString::kCompareWidthInsensitive, 0},
        {"A", "a", cString::kCompareForcedOrdering | cString::kCompareWidthInsensitive, 0},
    };
    for (auto const& row : rows)
        EXPECT_EQ(cString(row.a).compareNatural(row.b, row.options), row.expected)
            << row.a << " vs " << row.b << " options " << row.options;
}
