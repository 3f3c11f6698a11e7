#pragma once

#include "core/cString.h"

#include "json11.hpp"

namespace zopVolumeApp
{

class cMorphidexPinSet;

// Checks the "version" of a dataset pins document (a document without a version
// string counts as 0.1; only 1.0 is read) and adds its "pins" to the set. Any
// other version throws zopCore::cExceptionBase naming the document, before a
// single pin is added.
void readDatasetPinsDocument(cMorphidexPinSet& pinSet, json11::Json const& document,
                             zopCore::cString const& name);

} // namespace zopVolumeApp
