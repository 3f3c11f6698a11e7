/*
 * Joins the prefix and the line with no separator and passes the result to the wrapped log.
 */
#include "utilities/cPrependLog.h"

namespace zopUtilities
{

cPrependLog::cPrependLog(std::shared_ptr<cLog> log, zopCore::cString prefix)
    : mLog(std::move(log)), mPrefix(std::move(prefix))
{
}

void cPrependLog::log(zopCore::cString const& line)
{
    mLog->log(mPrefix + line);
}

} // namespace zopUtilities
