#pragma once

#include "core/cString.h"

namespace zopUtilities
{
class cPreferences;
}

namespace Quoravex
{

// The user preference that switches the cross-sections to the secondary slice
// shader (set once the default shader has failed), and that shader's file.
inline constexpr char const* kSecondaryShaderKey = "useSecondaryShader";
inline constexpr char const* kSecondaryShaderFile = "SliceVisualizationSample_VS_PS.metal";

// The slice shader the preferences choose: the secondary one, or the default
// one (an empty name).
zopCore::cString chooseSliceShader(zopUtilities::cPreferences const& preferences);

} // namespace Quoravex
