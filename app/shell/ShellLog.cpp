/*
 * Puts the given part name into a sentence and writes it to the system log.
 */
#include "app/shell/ShellLog.h"

#include "platform/foundation/SystemLog.h"

#include <string>

namespace Quoravex
{

void logAbsent(char const* part)
{
    platform::foundation::writeSystemLog(std::string("The ") + part + " is not part of this build.");
}

} // namespace Quoravex
