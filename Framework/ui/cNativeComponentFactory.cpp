#include "ui/cNativeComponentFactory.h"

#include "ui/cNativeComponent.h"
#include "ui/cNativeTablePane.h"
#include "ui/cWindow.h"

namespace zopUI
{
namespace
{
std::shared_ptr<cNativeComponentFactory>& installed()
{
    static std::shared_ptr<cNativeComponentFactory> factory = std::make_shared<cNativeComponentFactory>();
    return factory;
}
} // namespace

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createPanel(cComponent& panel)
{
    return std::make_shared<cNativeContainer>(panel);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSplitPane(cComponent& splitPane)
{
    return std::make_shared<cNativeSplitPane>(splitPane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createFrame(cComponent& frame)
{
    return std::make_shared<cNativeWindow>(frame);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createGraphicsView3D(cComponent& view)
{
    return std::make_shared<cNativeComponent>(view);
}

// Tables.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTableListPane(cComponent& pane)
{
    return std::make_shared<cNativeTablePane>(pane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTableTreePane(cComponent& pane)
{
    return std::make_shared<cNativeTablePane>(pane);
}

cNativeComponentFactory& cNativeComponentFactory::get()
{
    return *installed();
}

void cNativeComponentFactory::set(std::shared_ptr<cNativeComponentFactory> factory)
{
    installed() = factory ? std::move(factory) : std::make_shared<cNativeComponentFactory>();
}

} // namespace zopUI
