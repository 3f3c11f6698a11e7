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

    // Web content.
    std::shared_ptr<cNativeComponent> createHTMLPane(cHTMLPane& pane) override;
    std::shared_ptr<cNativeComponent> createFrame(cComponent& frame) override;

    // Menus, menu bars and their items.
    std::shared_ptr<cNativeMenuComponent> createMenuItem(std::shared_ptr<cMenuItem> const& item) override;
    std::shared_ptr<cNativeMenuComponent> createMenu(std::shared_ptr<cMenu> const& menu) override;
    std::shared_ptr<cNativeMenuComponent> createMenuBar(std::shared_ptr<cMenuBar> const& bar) override;

    // Graphics views.
    std::shared_ptr<cNativeComponent> createGraphicsView3D(cComponent& view) override;
};

} // namespace zopUI
