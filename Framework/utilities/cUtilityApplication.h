#pragma once

#include "core/cApplication.h"
#include "core/cArray.h"
#include "core/cString.h"

#include <map>

namespace zopUtilities
{

// An application with command-line options (cApplication is a virtual base, so a
// class may also be a UI application). From the first index, an argument
// beginning with "-" names an option (the argument without its first
// character); its value is the next argument, or the empty text when there is
// none or it also begins with "-". A name seen before keeps its first value.
class cUtilityApplication : public virtual zopCore::cApplication
{
public:
    // With replace the options found replace the option map, else they are merged
    // into it (names already present keep their values). An empty argument list
    // leaves the map unchanged.
    void parseCommandLine(zopCore::cArray<zopCore::cString> const& arguments, int firstIndex, bool replace);

    // Exact name lookups.
    bool hasOption(zopCore::cString const& name) const;
    // The option's value, or the empty text when the option is absent.
    zopCore::cString getOption(zopCore::cString const& name) const;

private:
    std::map<zopCore::cString, zopCore::cString> mOptions;
};

} // namespace zopUtilities
