#include "core/ProcessServices.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Spawn.h"

#include <atomic>

namespace zopCore
{

namespace
{
std::atomic<bool> gRelaunchRequested{false};
} // namespace

void requestRelaunch()
{
    gRelaunchRequested = true;
}

bool isRelaunchRequested()
{
    return gRelaunchRequested;
}

bool relaunch()
{
    std::string const executable = platform::foundation::executablePath();
    return !executable.empty() && platform::foundation::spawner()->spawn({executable}, true);
}

bool openURL(cString const& address)
{
    return platform::foundation::spawner()->spawn({"xdg-open", address.toStdString()}, true);
}

} // namespace zopCore
