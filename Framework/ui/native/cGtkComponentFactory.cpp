#include "ui/native/cGtkComponentFactory.h"

#include "ui/native/cNativeFrame.h"
#include "ui/native/cNativeGraphicsView3D.h"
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

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createFrame(cComponent& frame)
{
    return std::make_shared<cNativeFrame>(frame);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGraphicsView3D(cComponent& view)
{
    return std::make_shared<cNativeGraphicsView3D>(view);
}

} // namespace zopUI
