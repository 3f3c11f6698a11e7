/*
 * Forwards each line, converted to a std::string, to the platform's system log.
 */
#include "utilities/cSystemLog.h"

#include "platform/foundation/SystemLog.h"

namespace zopUtilities
{

void cSystemLog::log(zopCore::cString const& line)
{
    platform::foundation::writeSystemLog(line.toStdString());
}

} // namespace zopUtilities
