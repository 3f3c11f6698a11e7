// Fontconfig and pango keep their font caches until the process ends; they are
// not leaks of the code under test.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\n";
}
