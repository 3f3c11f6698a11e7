// A program whose application ends with the status named by "-status", or
// fails in the way named by "-throw", to check the program entry's exit codes.
#include "core/ApplicationRunner.h"
#include "core/StringToInt.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cUtilityApplication.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace
{
class cDemoApplication : public zopUtilities::cUtilityApplication
{
public:
    zopCore::ExitStatus run() override
    {
        parseCommandLine(getArguments(), 1, true);
        zopCore::cString const failure = getOption(zopCore::cString("throw"));
        if (failure == "framework")
            throw zopCore::cExceptionBase(zopCore::cString("framework failure"));
        if (failure == "standard")
            throw std::runtime_error("standard failure");
        if (failure == "string")
            throw std::string("string failure");
        if (hasOption(zopCore::cString("throw")))
            throw 1;
        auto const status = static_cast<zopCore::ExitStatus>(
            zopCore::stringToInt(getOption(zopCore::cString("status")), false));
        if (status != zopCore::kExitStatusOK)
            return status;
        // Success continues into the run loop; the status comes from the end of the run.
        platform::foundation::MainLoop::main().post(
            [this]
            {
                setExitStatus(zopCore::kExitStatusOK);
                platform::foundation::MainLoop::main().stop();
            });
        return status;
    }
};
} // namespace

int main(int argc, char** argv)
{
    zopCore::cApplication::setFactory([] { return std::make_shared<cDemoApplication>(); });
    return zopCore::runApplication(argc, argv);
}
