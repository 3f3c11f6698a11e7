#pragma once

#include "io/cFile.h"

#include <memory>

namespace zopIO
{
class XMLElement;
}

namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

// The file name of the previous major version's preferences.
inline constexpr char kVersion5PreferencesFile[] = "PreferencesV5.xml";

// Carries the agreement hash, the What's New hash and the shared-state links of a
// version-5 preferences file into the store. Nothing happens without a file or a
// store; a file that is not XML throws; the file itself is left as it is.
void migrateVersion5Preferences(zopIO::cFile const& file,
                                std::shared_ptr<zopUtilities::cPreferences> const& store);
// The "URI" links of one "shared states" element, as a JSON array under
// "sharedStates" of a JSON store; nothing is written without a link.
void migrateVersion5SharedStates(zopIO::XMLElement const& element,
                                 std::shared_ptr<zopUtilities::cPreferences> const& store);

} // namespace Quoravex
