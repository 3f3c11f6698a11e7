// Mesa keeps some allocations of its shader compiler and rasteriser until the
// process ends; they are not leaks of the code under test.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\nleak:swrast_dri\n";
}
