/*
 * Checks that localizationNeeded() returns its text unchanged and logs one line quoting it.
 */
#include "core/localizationNeeded.h"
#include "platform/foundation/SystemLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(localizationNeeded, LogsTheQuotedTextAndReturnsIt)
{
    std::vector<std::string> captured;
    auto previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { captured.push_back(line); });
    zopCore::cString text = zopCore::localizationNeeded("Foo");
    // Restored before the checks, because the installed writer refers to the local vector.
    platform::foundation::setSystemLogWriter(previous);
    EXPECT_EQ(text, "Foo");
    EXPECT_EQ(captured, (std::vector<std::string>{"Localization needed for \"Foo\""}));
}
