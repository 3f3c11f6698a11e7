#include "core/cThreadBoundary.h"

#include "core/cApplication.h"
#include "core/cSystem.h"
#include "platform/foundation/MainLoop.h"

#include <cstdio>

namespace zopCore
{

namespace
{
bool canPost()
{
    if (cApplication::existingApplication())
        return true;
    std::fprintf(stderr, "cThreadBoundary: no application, the function does not run\n");
    return false;
}
} // namespace

void cThreadBoundary::call(std::function<void()> function)
{
    if (cSystem::isMainThread())
        function();
    else if (canPost())
        platform::foundation::MainLoop::main().post(std::move(function));
}

void cThreadBoundary::callAndWait(std::function<void()> function)
{
    if (cSystem::isMainThread())
        function();
    else if (canPost())
        platform::foundation::MainLoop::main().postAndWait(std::move(function));
}

} // namespace zopCore
