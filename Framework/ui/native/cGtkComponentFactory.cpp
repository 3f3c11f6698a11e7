#include "ui/native/cGtkComponentFactory.h"

#include "ui/cComboBox.h"
#include "ui/cGroupPanel.h"
#include "ui/native/cGtkColorChooser.h"
#include "ui/native/cGtkFileChooser.h"
#include "ui/native/cNativeComboBox.h"
#include "ui/native/cNativeGroupPanel.h"
#include "ui/native/cNativePanel.h"
#include "ui/native/cNativeTextField.h"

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

// Fields, choices, tabs, group boxes and the file and colour panels.
std::shared_ptr<cNativeComponent> cGtkComponentFactory::createComboBox(cComponent& comboBox)
{
    return std::make_shared<cNativeComboBox>(static_cast<cComboBox&>(comboBox));
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createTextField(cTextField& field, bool search)
{
    if (search)
        return std::make_shared<cNativeSearchField>(field);
    return std::make_shared<cNativeTextField>(field, false);
}

std::shared_ptr<cNativeComponent> cGtkComponentFactory::createGroupPanel(cComponent& groupPanel)
{
    return std::make_shared<cNativeGroupPanel>(static_cast<cGroupPanel&>(groupPanel));
}

std::shared_ptr<cNativeFileChooser>
cGtkComponentFactory::createFileChooser(std::shared_ptr<cFileChooser> const& chooser)
{
    return std::make_shared<cGtkFileChooser>(chooser);
}

std::shared_ptr<cNativeColorChooser>
cGtkComponentFactory::createColorChooser(std::shared_ptr<cColorChooser> const& chooser)
{
    return std::make_shared<cGtkColorChooser>(chooser);
}

} // namespace zopUI
