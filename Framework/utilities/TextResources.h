#pragma once

#include "core/cString.h"

namespace zopUtilities
{

// The decoded text of the application resource "resource:///<group>/<name>"
// (without a group: "resource:///<name>"); with the fall-back flag, a name that
// is no resource is read as a file path. The encoding found is stored when asked
// for. A resource that cannot be read, or is empty, gives the empty text; nothing
// is thrown.
zopCore::cString loadTextResource(zopCore::cString const& name, zopCore::cString const& group = {},
                                  bool fallBackToFile = false, zopCore::cString* encoding = nullptr);
// The text of a resource without a group.
zopCore::cString readResourceText(zopCore::cString const& name);

} // namespace zopUtilities
