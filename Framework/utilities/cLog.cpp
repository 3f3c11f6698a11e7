/*
 * Builds one log line as text, without writing it anywhere.
 */
#include "utilities/cLog.h"

#include <string>

namespace zopUtilities
{

zopCore::cString formatLogLine(int level, int code, zopCore::cString const& message)
{
    static char const* const kLevelNames[] = {"Information", "Warning", "Error"};
    // Only 0 to 2 index the names: level 1 with code 42 gives "Warning(42) - ", and level -3
    // counts as 0.
    std::string line = level > 2 ? "FatalError" : kLevelNames[level < 0 ? 0 : level];
    if (code > 0)
    {
        line += '(';
        line += std::to_string(code);
        line += ')';
    }
    line += " - ";
    return zopCore::cString(line) + message;
}

} // namespace zopUtilities
