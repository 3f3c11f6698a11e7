/*
 * Checks the text of a log line, a log that puts a prefix before the lines it passes on, and the
 * log that writes to the system log. The output is caught in memory, by a collecting log or by a
 * replaced system log writer.
 */
#include "utilities/cLog.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cPrependLog.h"
#include "utilities/cSystemLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zopCore::cString;

namespace
{

// Keeps the lines it gets as UTF-8 text, in order, for comparison.
class cCollectingLog : public zopUtilities::cLog
{
public:
    void log(cString const& line) override { mLines.push_back(line.toStdString()); }
    std::vector<std::string> mLines;
};

TEST(cLog, LineFormatNamesTheLevelAndShowsPositiveCodes)
{
    // A code appears only when it is above zero, and level 7, past the highest named level 3,
    // still reads FatalError.
    struct
    {
        int mLevel;
        int mCode;
        char const* mLine;
    } const cases[] = {
        {0, -1, "Information - text"},    {1, 0, "Warning - text"},     {2, 5, "Error(5) - text"},
        {3, 12, "FatalError(12) - text"}, {7, -1, "FatalError - text"}, {0, 1, "Information(1) - text"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(zopUtilities::formatLogLine(c.mLevel, c.mCode, "text").toStdString(), c.mLine) << c.mLevel;
}

TEST(cPrependLog, PutsThePrefixInFrontOfEveryLine)
{
    // Both logs write to one target, whose list shows that neither prefix leaks into the other's
    // lines.
    auto target = std::make_shared<cCollectingLog>();
    zopUtilities::cPrependLog t0(target, "T0");
    zopUtilities::cPrependLog t3(target, "T3");
    t0.log("down");
    t3.log("key");
    EXPECT_EQ(target->mLines, (std::vector<std::string>{"T0down", "T3key"}));
}

TEST(cSystemLog, WritesEachLineToTheSystemLog)
{
    std::vector<std::string> captured;
    // The writer refers to a local vector, so the previous one must be put back before the test
    // ends.
    auto previous =
        platform::foundation::setSystemLogWriter([&](std::string const& line) { captured.push_back(line); });
    zopUtilities::cSystemLog log;
    log.log("first line");
    // The percent signs must arrive unchanged, which shows that the line is not used as a format.
    log.log(cString(u"caf\u00e9 %s %n"));
    platform::foundation::setSystemLogWriter(previous);
    EXPECT_EQ(captured, (std::vector<std::string>{"first line", "caf\xc3\xa9 %s %n"}));
}

} // namespace
