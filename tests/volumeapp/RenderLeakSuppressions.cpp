// The pin labels are drawn with pango and the pin picture through Mesa; these
// libraries keep caches and compiler state until the process ends, which are
// not leaks of the code under test.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\nleak:swrast_dri\n"
           "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\n";
}
