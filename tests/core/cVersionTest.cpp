/*
 * Checks how cVersion parses, compares, prints and slices dotted version numbers.
 */
#include "core/cVersion.h"

#include <gtest/gtest.h>

using zopCore::cString;
using zopCore::cVersion;

TEST(cVersionTest, ComparisonTreatsMissingComponentsAsZero)
{
    EXPECT_TRUE(cVersion("3.6.1") >= cVersion("3.6"));
    EXPECT_FALSE(cVersion("3.6.1") <= cVersion("3.6"));
    EXPECT_TRUE(cVersion("3.6") == cVersion("3.6.0"));
    // Components compare as numbers; as text, 3.10 would come before 3.9.
    EXPECT_TRUE(cVersion("3.10") > cVersion("3.9"));
    EXPECT_TRUE(cVersion("3.2") <= cVersion("3.2"));
    EXPECT_TRUE(cVersion() == cVersion("0.0"));
    EXPECT_TRUE(cVersion("2") < cVersion("2.0.1"));
}

TEST(cVersionTest, ParsingAndText)
{
    EXPECT_TRUE(cVersion().isEmpty());
    EXPECT_TRUE(cVersion("").isEmpty());
    EXPECT_EQ(cVersion().getMajor(), 0u);
    EXPECT_EQ(cVersion("7.1").getMajor(), 7u);
    // The argument is a minimum: "2" is padded to three components, while "1.2.3" is not cut to
    // two.
    EXPECT_EQ(cVersion("2").toString(3), "2.0.0");
    EXPECT_EQ(cVersion("1.2.3").toString(2), "1.2.3");
    EXPECT_EQ(cVersion().toString(1), "0");
    // A component without leading digits counts as 0, and "2b" keeps its 2.
    EXPECT_EQ(cVersion("4.x.2b").toString(), "4.0.2");
    EXPECT_EQ(cVersion("1_5", cString("_")).toString(3), "1_5_0");
}

TEST(cVersionTest, RangesAndTrailingZeros)
{
    cVersion const v("5.4.0.0");
    // Starts at index 1 and pads with zeros to four components.
    EXPECT_EQ(v.getRange(1, 4).toString(), "4.0.0.0");
    EXPECT_EQ(v.withoutTrailingZeros(1).toString(), "5.4");
    EXPECT_EQ(cVersion("5.0.0").withoutTrailingZeros(2).toString(), "5.0");
    cVersion copy = v;
    EXPECT_EQ(copy, v);
}
