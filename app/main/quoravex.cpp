#include "app/shell/cQuoravexDesktop.h"
#include "core/ApplicationRunner.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeUIApplication.h"

#include <memory>

int main(int argc, char** argv)
{
    zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
    zopCore::cNativeApplicationBase::setFactory([]
                                                { return std::make_shared<zopUI::cNativeUIApplication>(); });
    zopCore::cApplication::setFactory(&Quoravex::cQuoravexDesktop::createApplication);
    return zopCore::runApplication(argc, argv);
}
