// OpenGL debug messages fail the tests of this program.
#include "GpuDebugFailures.h"
