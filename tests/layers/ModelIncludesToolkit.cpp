// Compiled against the model layer alone: the toolkit's desktop peers are not on its include path.
#include "platform/toolkit/Window.h"
