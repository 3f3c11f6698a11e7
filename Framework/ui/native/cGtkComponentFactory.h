#pragma once

#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

// Makes the desktop peers of the toolkit's components. The program installs
// it once the toolkit is up:
//     cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
// Each family of controls adds its create methods in a block of its own.
class cGtkComponentFactory : public cNativeComponentFactory
{
public:
    // Containers and windows.
    std::shared_ptr<cNativeComponent> createPanel(cComponent& panel) override;
    std::shared_ptr<cNativeComponent> createSplitPane(cComponent& splitPane) override;

    // Fields, choices, tabs, group boxes and the file and colour panels.
    std::shared_ptr<cNativeComponent> createComboBox(cComponent& comboBox) override;
    std::shared_ptr<cNativeComponent> createTextField(cTextField& field, bool search) override;
    std::shared_ptr<cNativeComponent> createGroupPanel(cComponent& groupPanel) override;
    std::shared_ptr<cNativeFileChooser>
    createFileChooser(std::shared_ptr<cFileChooser> const& chooser) override;
    std::shared_ptr<cNativeColorChooser>
    createColorChooser(std::shared_ptr<cColorChooser> const& chooser) override;
};

} // namespace zopUI
