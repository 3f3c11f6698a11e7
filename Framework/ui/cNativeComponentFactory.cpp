#include "ui/cNativeComponentFactory.h"

#include "ui/cNativeColorChooser.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeFileChooser.h"
#include "ui/cPopupWindow.h"
#include "ui/cTextField.h"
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

// Fields, choices, tabs, group boxes, popups and the file and colour panels.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createComboBox(cComponent& comboBox)
{
    return std::make_shared<cNativeComponent>(comboBox);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTabbedPane(cComponent& tabbedPane)
{
    return std::make_shared<cNativeContainer>(tabbedPane);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createGroupPanel(cComponent& groupPanel)
{
    return std::make_shared<cNativeContainer>(groupPanel);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createBackgroundPanel(cComponent& panel)
{
    return std::make_shared<cNativeContainer>(panel);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createTextField(cTextField& field, bool)
{
    return std::make_shared<cNativeComponent>(field);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createPopupWindow(cPopupWindow& popup)
{
    return std::make_shared<cNativePopupWindow>(popup);
}

std::shared_ptr<cNativeFileChooser>
cNativeComponentFactory::createFileChooser(std::shared_ptr<cFileChooser> const& chooser)
{
    return std::make_shared<cNativeFileChooser>(chooser);
}

std::shared_ptr<cNativeColorChooser>
cNativeComponentFactory::createColorChooser(std::shared_ptr<cColorChooser> const& chooser)
{
    return std::make_shared<cNativeColorChooser>(chooser);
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
