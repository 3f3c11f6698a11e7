/*
 * Swaps the log writer twice and puts each one back, checking which writer receives each line.
 */
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SystemLog, WritersCanBeReplacedAndRestored)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    auto original =
        platform::foundation::setSystemLogWriter([&](std::string const& l) { first.push_back(l); });
    platform::foundation::writeSystemLog("a");
    auto replaced =
        platform::foundation::setSystemLogWriter([&](std::string const& l) { second.push_back(l); });
    platform::foundation::writeSystemLog("b");
    platform::foundation::setSystemLogWriter(replaced);
    platform::foundation::writeSystemLog("c");
    // The writers capture the local vectors by reference, so the original must be back before
    // those go out of scope.
    platform::foundation::setSystemLogWriter(original);
    EXPECT_EQ(first, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(second, (std::vector<std::string>{"b"}));
}
