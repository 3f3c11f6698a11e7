/*
 * Reads one boolean preference, with false as the fallback, so without that setting the answer is
 * the empty name.
 */
#include "app/base/SliceShader.h"

#include "utilities/cPreferences.h"

namespace Quoravex
{

zopCore::cString chooseSliceShader(zopUtilities::cPreferences const& preferences)
{
    return preferences.getBool(kSecondaryShaderKey, false) ? zopCore::cString(kSecondaryShaderFile)
                                                           : zopCore::cString();
}

} // namespace Quoravex
