#include "ui/native/cGtkComponentFactory.h"

#include "ui/native/cNativePanel.h"

namespace zopUI
{

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createPanel(cComponent& panel)
{
    return std::make_shared<cNativePanel>(panel);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createSplitPane(cComponent& splitPane)
{
    return std::make_shared<cNativePanelSplitPane>(splitPane);
}

} // namespace zopUI
