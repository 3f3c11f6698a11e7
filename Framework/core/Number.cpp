#include "core/Number.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace zopCore
{

cString toDownloadFormattedString(double bytes, int decimals, bool adaptive)
{
    static char const* const kUnits[] = {" bytes", " KB", " MB", " GB", " TB"};
    static int const kExtraDecimals[] = {0, 0, 1, 2, 3};
    int steps = 0;
    while (bytes > 1024 && steps < 4)
    {
        bytes /= 1024;
        ++steps;
    }
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals + (adaptive ? kExtraDecimals[steps] : 0)) << bytes
         << kUnits[steps];
    return cString(text.str());
}

} // namespace zopCore
