#pragma once

#include "core/cString.h"

namespace zopCore
{

// A new random (version 4) UUID as 36 characters of upper-case hexadecimal in
// groups 8-4-4-4-12; the empty text when the system provides no random bytes.
cString newUUIDString();

} // namespace zopCore
