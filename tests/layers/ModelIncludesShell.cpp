// Compiled against the model layer alone: the shell's headers are not on its include path.
#include "app/shell/cQuoravex.h"
