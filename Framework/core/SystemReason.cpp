#include "core/SystemReason.h"

#include <cstring>
#include <string>

namespace zopCore
{

cString systemReason(int errorNumber)
{
    // strerrordesc_np gives the untranslated description, so the message is
    // in the program's language, not in the one the C library happens to use.
    if (char const* const words = ::strerrordesc_np(errorNumber))
        return cString(words);
    return cString("Unknown error " + std::to_string(errorNumber));
}

} // namespace zopCore
