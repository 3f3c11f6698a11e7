#pragma once

#include "core/cString.h"

#include <optional>
#include <vector>

namespace zopIO
{

// Runs a program with arguments, waits for it and returns what it wrote to its
// standard output; none when it cannot be started or does not end with status
// 0. The arguments reach the program exactly as given: no shell is involved.
std::optional<zopCore::cString> launchTool(zopCore::cString const& path,
                                           std::vector<zopCore::cString> const& arguments);

} // namespace zopIO
