#pragma once

namespace Quoravex
{

// Notes in the system log that a part of the application (a manager, a window)
// is not in this build, so the start-up goes on without it.
void logAbsent(char const* part);

} // namespace Quoravex
