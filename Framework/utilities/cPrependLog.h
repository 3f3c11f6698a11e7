#pragma once

#include "core/cString.h"
#include "utilities/cLog.h"

#include <memory>

namespace zopUtilities
{

// Writes each line to another log with a prefix in front.
class cPrependLog : public cLog
{
public:
    cPrependLog(std::shared_ptr<cLog> log, zopCore::cString prefix);

    void log(zopCore::cString const& line) override;

private:
    std::shared_ptr<cLog> mLog;
    zopCore::cString mPrefix;
};

} // namespace zopUtilities
