/*
 * Checks fixed platform values, the time of day, the replaceable sound player and the form of new
 * UUID strings.
 */
#include "core/cSystem.h"
#include "core/newUUIDString.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

using zopCore::cSystem;

TEST(cSystemTest, PlatformConstants)
{
    EXPECT_EQ(cSystem::getLineSeparator(), "\n");
    EXPECT_EQ(cSystem::getNewLine(), "\n");
    EXPECT_EQ(cSystem::getOperatingSystemVersion(), 22);
    EXPECT_EQ(cSystem::osVersion(), 22);
    EXPECT_FALSE(cSystem::isDebuggerAttached());
}

TEST(cSystemTest, TimeOfDayMovesInWholeSeconds)
{
    int64_t const ms = cSystem::getTimeOfDayMilliseconds();
    EXPECT_EQ(ms % 1000, 0);
    EXPECT_GE(ms, 0);
    // The upper bound is exclusive: a day has 86,400,000 milliseconds.
    EXPECT_LT(ms, 24LL * 3600 * 1000);
}

TEST(cSystemTest, PlaySoundHandsKnownKindsToThePlayer)
{
    std::vector<int> played;
    cSystem::setSoundPlayer([&](int kind) { played.push_back(kind); });
    // The outer values, -2 and 2, must not reach the player.
    for (int kind : {-2, -1, 0, 1, 2})
        cSystem::playSound(kind);
    // The player refers to the local vector, so it is removed before that vector goes out of
    // scope.
    cSystem::setSoundPlayer(nullptr);
    EXPECT_EQ(played, (std::vector<int>{-1, 0, 1}));
}

TEST(newUUIDStringTest, RandomUpperCaseVersion4)
{
    std::string const a = zopCore::newUUIDString().toStdString();
    // The third group starts with the version digit 4, and the fourth with 8, 9, A or B, the
    // variant marker.
    std::regex const pattern("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(a, pattern)) << a;
    EXPECT_NE(zopCore::newUUIDString().toStdString(), a);
}
