// Linked into every benchmark: run from the build tree, a benchmark finds the
// application's resources (shaders, fonts, term files) in the source tree unless
// QRX_RESOURCES_DIR names another folder.

#include <cstdlib>

namespace
{

struct sSourceResources
{
    sSourceResources() { setenv("QRX_RESOURCES_DIR", QRX_SOURCE_RESOURCES_DIR, 0); }
};

sSourceResources const kSourceResources;

} // namespace
