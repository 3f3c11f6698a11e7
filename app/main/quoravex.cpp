#include "app/shell/CommandLineOptions.h"
#include "app/shell/cQuoravexDesktop.h"
#include "core/ApplicationRunner.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeUIApplication.h"

#include <malloc.h>

#include <iostream>
#include <memory>

namespace
{
zopCore::cArray<zopCore::cString> argumentsOf(int argc, char** argv)
{
    zopCore::cArray<zopCore::cString> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(zopCore::cString(argv[i]));
    return arguments;
}

std::string applicationVersion()
{
    std::string const version =
        zopCore::cApplication::getApplication()->applicationVersion().toString().toStdString();
    zopCore::cApplication::destroyApplication();
    return version;
}

// The allocator hands large freed blocks back to the system: by default glibc
// raises its mapping threshold to the largest block freed (up to 32 MiB), so the
// loading's and the ray index build's temporaries would stay resident in its
// heap after they are freed, and every worker thread would hold an arena of its
// own. A fixed threshold keeps blocks of 1 MiB and more in their own mappings,
// the heap's top is returned above 1 MiB, and the workers share a few arenas.
void returnFreedMemory()
{
    constexpr int kLargeBlock = 1 << 20;
    constexpr int kArenas = 2;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    mallopt(M_ARENA_MAX, kArenas);
}
} // namespace

int main(int argc, char** argv)
{
    returnFreedMemory();
    zopCore::cApplication::setFactory(&Quoravex::cQuoravexDesktop::createApplication);
    // "--help" and "--version" are answered on the terminal, before any window.
    if (auto const code =
            Quoravex::answerCommandLine(argumentsOf(argc, argv), &applicationVersion, std::cout, std::cerr))
        return *code;
    zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
    zopCore::cNativeApplicationBase::setFactory([]
                                                { return std::make_shared<zopUI::cNativeUIApplication>(); });
    return zopCore::runApplication(argc, argv);
}
