#pragma once

#include "morphidex/MorphidexTypes.h"
#include "volumeapp/PinTypes.h"

#include <cstdint>

namespace zopMorphidex
{
class cMorphidex;
class cMorphidexStateModel;
} // namespace zopMorphidex

namespace Quoravex
{

// The structures the pin editor offers for a pin on the structure (0: none) in
// a set of the type. A pin on a structure the dataset holds gets the
// structure's direct parts the dataset lacks; a pin on a missing part gets its
// nearest present whole and that whole's other missing parts. Otherwise (no
// structure, a user prosection pin, no present whole) every structure of the
// database, and allStructures is set so that typed text may narrow the list.
// The list is sorted by English name, with the pin's own structure in front.
// Without a state model nothing counts as present.
zopMorphidex::StructureList findRelatedStructures(zopMorphidex::cMorphidex const& database,
                                                  zopMorphidex::cMorphidexStateModel const* states,
                                                  uint16_t structureId, zopVolumeApp::PinSetType type,
                                                  bool& allStructures);

} // namespace Quoravex
