/*
 * Turns command-line arguments into a map of option names and values that the lookups read. The
 * arguments "-a -b x" give "a" an empty text and "b" the value "x".
 */
#include "utilities/cUtilityApplication.h"

namespace zopUtilities
{

namespace
{
bool isOptionName(zopCore::cString const& argument)
{
    return argument.startsWith(zopCore::cString("-"));
}
} // namespace

void cUtilityApplication::parseCommandLine(zopCore::cArray<zopCore::cString> const& arguments, int firstIndex,
                                           bool replace)
{
    if (arguments.isEmpty())
        return;
    std::map<zopCore::cString, zopCore::cString> found;
    uint64_t const count = arguments.count();
    // A negative first index starts at the first argument; one past the end finds no options.
    for (uint64_t i = firstIndex < 0 ? 0 : static_cast<uint64_t>(firstIndex); i < count; ++i)
    {
        if (!isOptionName(arguments[i]))
            continue;
        zopCore::cString value;
        // A value that itself begins with "-", such as "-5", is taken as the next option instead.
        // The index is not advanced past a value, because the next round skips it as a non-option.
        if (i + 1 < count && !isOptionName(arguments[i + 1]))
            value = arguments[i + 1];
        // emplace leaves an existing entry alone, so the first of repeated options wins.
        found.emplace(arguments[i].substring(1), value);
    }
    if (replace)
        mOptions = std::move(found);
    else
        mOptions.merge(found);
}

bool cUtilityApplication::hasOption(zopCore::cString const& name) const
{
    return mOptions.count(name) > 0;
}

zopCore::cString cUtilityApplication::getOption(zopCore::cString const& name) const
{
    auto it = mOptions.find(name);
    return it == mOptions.end() ? zopCore::cString() : it->second;
}

} // namespace zopUtilities
