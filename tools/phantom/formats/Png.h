#pragma once

#include <string>
#include <vector>

#include "tools/phantom/core/Vec3.h"

namespace phantom
{

// An 8-bit RGB PNG of the given pixels (rows top to bottom), compressed with zlib.
std::string pngFile(int width, int height, std::vector<sRGB> const& pixels);

} // namespace phantom
