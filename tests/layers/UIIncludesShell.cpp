// Compiled against the UI layer alone: the shell's headers are not on its include path.
#include "app/shell/cInitializer.h"
