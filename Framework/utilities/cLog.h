#pragma once

#include "core/cString.h"

namespace zopUtilities
{

// A destination for text lines.
class cLog
{
public:
    virtual ~cLog() = default;

    virtual void log(zopCore::cString const& line) = 0;
};

// The line of a message: the level name ("Information", "Warning", "Error",
// "FatalError" above 2), "(code)" when the code is above 0, " - " and the message.
zopCore::cString formatLogLine(int level, int code, zopCore::cString const& message);

} // namespace zopUtilities
