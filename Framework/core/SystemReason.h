#pragma once

#include "core/cString.h"

namespace zopCore
{

// The system's words for an error number, as the user reads them in a
// message: "Permission denied", "No space left on device", "No such file or
// directory". Always English, whatever the process's locale; "Unknown error"
// and the number for a number the system does not know.
cString systemReason(int errorNumber);

} // namespace zopCore
