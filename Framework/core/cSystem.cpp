#include "core/cSystem.h"

#include "platform/foundation/Thread.h"

namespace zopCore
{

bool cSystem::isMainThread()
{
    return platform::foundation::isMainThread();
}

} // namespace zopCore
