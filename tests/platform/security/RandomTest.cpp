/*
 * Checks that randomBytes returns the length asked for, zero included, and that two draws differ.
 */
#include "platform/security/Random.h"

#include <gtest/gtest.h>

using namespace platform::security;

TEST(Random, GivesTheCountAskedAndDiffersBetweenCalls)
{
    EXPECT_TRUE(randomBytes(0).empty());
    Bytes a = randomBytes(32), b = randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}
