#include "ui/native/cGtkComponentFactory.h"

#include "ui/cHTMLPane.h"
#include "ui/native/cNativeHTMLPane.h"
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

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createHTMLPane(cHTMLPane& pane)
{
    return std::make_shared<cNativeHTMLPane>(pane);
}

} // namespace zopUI
