#pragma once

#include "core/cString.h"
#include "utilities/cLog.h"

namespace zopUtilities
{

// The log whose lines go to the system log.
class cSystemLog : public cLog
{
public:
    void log(zopCore::cString const& line) override;
};

} // namespace zopUtilities
