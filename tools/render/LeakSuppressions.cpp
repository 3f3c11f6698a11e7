// The pin labels are drawn with pango and the pictures through Mesa; these
// libraries keep caches and compiler state until the process ends. Under the
// address sanitizer of the developer build they are not reported as leaks of
// the program, so that it ends with success.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\nleak:swrast_dri\n"
           "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\n";
}
