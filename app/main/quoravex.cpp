#include "core/ApplicationRunner.h"
#include "core/cApplication.h"
#include "platform/foundation/MainLoop.h"

#include <memory>

namespace
{
// Until the desktop application exists, the program starts, ends its run loop at
// the first turn and exits with success.
class cStartupApplication : public zopCore::cApplication
{
public:
    cStartupApplication() { setApplicationName(zopCore::cString("Quoravex")); }

    zopCore::ExitStatus run() override
    {
        platform::foundation::MainLoop::main().post([] { platform::foundation::MainLoop::main().stop(); });
        return zopCore::kExitStatusOK;
    }
};
} // namespace

int main(int argc, char** argv)
{
    zopCore::cApplication::setFactory([] { return std::make_shared<cStartupApplication>(); });
    return zopCore::runApplication(argc, argv);
}
