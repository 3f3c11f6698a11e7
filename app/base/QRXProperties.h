#pragma once

#include "app/base/QRXProperty.h"
#include "core/cString.h"

#include <cstdint>

namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

// The address of the product's home page: the default lesson index page.
inline constexpr char kHomePageAddress[] = "https://www.quoravex.org/";

// The groups of preference overrides, one per preferences store the start-up reads.
enum PreferenceFlagGroup : int
{
    kDeploymentFlags = 0, // the installation's configuration store
    kUserFlags = 4,       // the user's preferences file
    kResourceFlags = 6,   // the preferences file in the resource (or fallback) folder
};

// The preference key that overrides a flag property; empty for ids without one.
zopCore::cString getPreferenceFlagKey(QRXProperty id);

// Whether a machine of that much physical memory unloads the datasets it switches
// away from (under 12,000,000,000 bytes).
bool unloadsDatasetOnSwitch(uint64_t physicalMemoryBytes);

// Stores the application's default values (flags, colours, palettes, addresses),
// each through the property store so that its change event fires. The first form
// reads the machine's physical memory.
void storeDefaults();
void storeDefaults(uint64_t physicalMemoryBytes);

// Applies one group of flag overrides: each flag of the group whose key the store
// holds takes the store's boolean (negated for "DisableHideCheck"); flags whose key
// is absent keep their value. Groups other than 0, 4 and 6 change nothing.
void applyPreferenceFlags(zopUtilities::cPreferences const& store, int group);

} // namespace Quoravex
