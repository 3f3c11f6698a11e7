#include "app/shell/CommandLineOptions.h"
#include "app/shell/cQuoravexDesktop.h"
#include "core/ApplicationRunner.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeUIApplication.h"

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
} // namespace

int main(int argc, char** argv)
{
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
