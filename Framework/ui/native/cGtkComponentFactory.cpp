#include "ui/native/cGtkComponentFactory.h"

#include "ui/cHTMLPane.h"
#include "ui/native/cNativeButton.h"
#include "ui/native/cNativeFrame.h"
#include "ui/native/cNativeGraphicsView3D.h"
#include "ui/native/cNativeHTMLPane.h"
#include "ui/native/cNativeLabel.h"
#include "ui/native/cNativeMenu.h"
#include "ui/native/cNativeMenuItem.h"
#include "ui/native/cNativePanel.h"
#include "ui/native/cNativeProgressBar.h"
#include "ui/native/cNativeSlider.h"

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

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createFrame(cComponent& frame)
{
    return std::make_shared<cNativeFrame>(frame);
}

std::shared_ptr<cNativeMenuComponent>
cGtkComponentFactory::createMenuItem(std::shared_ptr<cMenuItem> const& item)
{
    return std::make_shared<cNativeMenuItem>(item);
}

std::shared_ptr<cNativeMenuComponent> cGtkComponentFactory::createMenu(std::shared_ptr<cMenu> const& menu)
{
    return std::make_shared<cNativeMenu>(menu);
}

std::shared_ptr<cNativeMenuComponent>
cGtkComponentFactory::createMenuBar(std::shared_ptr<cMenuBar> const& bar)
{
    return std::make_shared<cNativeMenuBar>(bar);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGraphicsView3D(cComponent& view)
{
    return std::make_shared<cNativeGraphicsView3D>(view);
}

// Controls. A plain toggle button shows as a push button whose clicks fire
// the action event without changing the selection.
std::shared_ptr<cNativeComponent> cGtkComponentFactory::createButton(cComponent& button)
{
    return std::make_shared<cNativeButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createImageToggleButton(cComponent& button)
{
    return std::make_shared<cNativeToggleButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createCheckBox(cComponent& checkBox)
{
    return std::make_shared<cNativeToggleButton>(checkBox);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createRadioButton(cComponent& radioButton)
{
    return std::make_shared<cNativeToggleButton>(radioButton);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createCircularColorButton(cComponent& button)
{
    return std::make_shared<cNativeToggleButton>(button);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createLabel(cComponent& label)
{
    return std::make_shared<cNativeLabel>(label);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createSlider(cComponent& slider)
{
    return std::make_shared<cNativeSlider>(slider);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createProgressBar(cComponent& progressBar)
{
    return std::make_shared<cNativeProgressBar>(progressBar);
}

} // namespace zopUI
