// Compiled against the base layer alone: the model's headers are not on its include path.
#include "app/state/cState.h"
