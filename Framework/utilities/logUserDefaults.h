#pragma once

#include "core/cString.h"

namespace zopUtilities
{

class cPreferencesJSON;

// Marks a key path ("classrooms/accessKey") as secret: logUserDefaults writes
// "<hidden>" instead of its value. "classrooms/accessKey" is secret from the
// start.
void markSecretPreference(zopCore::cString const& keyPath);

// Writes every key and value of the preferences to the system log, one line per
// key indented by one tab per nesting level: "key: value" for texts, numbers and
// booleans; "key:" for objects and arrays, whose members follow one level deeper
// (array members keyed by their index).
void logUserDefaults(cPreferencesJSON const& preferences);
// The same for the user's preferences.
void logUserDefaults();

} // namespace zopUtilities
