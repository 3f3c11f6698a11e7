// Compiled against the model layer alone: a view's header is not on its include path.
#include "app/views/cDissectionArea.h"
