#include "core/localizationNeeded.h"

#include "platform/foundation/SystemLog.h"

#include <string>

namespace zopCore
{

cString localizationNeeded(char const* utf8)
{
    std::string text = utf8 ? utf8 : "";
    platform::foundation::writeSystemLog("Localization needed for \"" + text + "\"");
    return cString(text);
}

} // namespace zopCore
