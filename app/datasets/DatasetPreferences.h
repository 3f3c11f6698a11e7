#pragma once

#include "core/cString.h"
#include "json11.hpp"
#include "utilities/cPreferences.h"

#include <memory>

namespace Quoravex
{

// The user's preference store; null (with a line in the system log) when the
// process has none, so that loading datasets goes on without it.
std::shared_ptr<zopUtilities::cPreferences> datasetUserPreferences();
// A JSON value of the application's configuration store: the read-only store of
// the installed resources. Null when the store or the key is missing.
json11::Json configurationValue(zopCore::cString const& key);
// The boolean "datasetsLoaded" of the user's store (true when absent), and setting it.
bool readDatasetsLoaded();
void writeDatasetsLoaded(bool loaded);

} // namespace Quoravex
