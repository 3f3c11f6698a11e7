// Reaches a view's header by a relative path, around the model layer's include roots:
// the build refuses it before compiling.
#include "../../../app/views/cDissectionArea.h"
