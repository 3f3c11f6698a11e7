#pragma once

#include "ui/cNativeComponentFactory.h"
#include "ui/cToolbar.h"

namespace zopUI
{

// Makes the desktop peers of the toolkit's components. The program installs
// it once the toolkit is up:
//     cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
// Each family of controls adds its create methods in a block of its own.
class cGtkComponentFactory : public cNativeComponentFactory, public cNativeToolbarFactory
{
public:
    std::shared_ptr<cNativeToolbar> createToolbar(std::shared_ptr<cToolbar> const& toolbar) override;
    // Containers and windows.
    std::shared_ptr<cNativeComponent> createPanel(cComponent& panel) override;
    std::shared_ptr<cNativeComponent> createSplitPane(cComponent& splitPane) override;
    std::shared_ptr<cNativeComponent> createFrame(cComponent& frame) override;
    std::shared_ptr<cNativeComponent> createAboutWindow(cComponent& window) override;
    // Dialogs: modal frames and message boxes.
    std::shared_ptr<cNativeComponent> createModalFrame(cComponent& frame) override;
    int showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options) override;

    // Tables: the list and outline panes.
    std::shared_ptr<cNativeComponent> createTableListPane(cComponent& pane) override;
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override;

    // Web content.
    std::shared_ptr<cNativeComponent> createHTMLPane(cHTMLPane& pane) override;

    // Menus, menu bars and their items.
    std::shared_ptr<cNativeMenuComponent> createMenuItem(std::shared_ptr<cMenuItem> const& item) override;
    std::shared_ptr<cNativeMenuComponent> createMenu(std::shared_ptr<cMenu> const& menu) override;
    std::shared_ptr<cNativeMenuComponent> createMenuBar(std::shared_ptr<cMenuBar> const& bar) override;

    // Graphics views.
    std::shared_ptr<cNativeComponent> createGraphicsView3D(cComponent& view) override;
    std::shared_ptr<cNativeComponent> createGraphicsView2D(cComponent& view) override;
    std::shared_ptr<cNativeComponent> createPlatformImageViewer(cComponent& viewer) override;

    // Controls: buttons, labels, sliders, progress bars, separators and
    // background panels.
    std::shared_ptr<cNativeComponent> createButton(cComponent& button) override;
    std::shared_ptr<cNativeComponent> createDialogButton(cComponent& button) override;
    std::shared_ptr<cNativeComponent> createStopProgressButton(cComponent& button) override;
    std::shared_ptr<cNativeComponent> createImageToggleButton(cComponent& button) override;
    std::shared_ptr<cNativeComponent> createCheckBox(cComponent& checkBox) override;
    std::shared_ptr<cNativeComponent> createRadioButton(cComponent& radioButton) override;
    std::shared_ptr<cNativeComponent> createCircularColorButton(cComponent& button) override;
    std::shared_ptr<cNativeComponent> createLabel(cComponent& label) override;
    std::shared_ptr<cNativeComponent> createSlider(cComponent& slider) override;
    std::shared_ptr<cNativeComponent> createProgressBar(cComponent& progressBar) override;
    std::shared_ptr<cNativeComponent> createSeparator(cComponent& separator) override;
    std::shared_ptr<cNativeComponent> createBackgroundPanel(cComponent& panel) override;

    // Fields, choices, tabs, group boxes and the file and colour panels.
    std::shared_ptr<cNativeComponent> createComboBox(cComponent& comboBox) override;
    std::shared_ptr<cNativeComponent> createTextField(cTextField& field, bool search) override;
    std::shared_ptr<cNativeComponent> createGroupPanel(cComponent& groupPanel) override;
    std::shared_ptr<cNativeComponent> createTabbedPane(cComponent& tabbedPane) override;
    std::shared_ptr<cNativeComponent> createPopupWindow(cPopupWindow& popup) override;
    std::shared_ptr<cNativeFileChooser>
    createFileChooser(std::shared_ptr<cFileChooser> const& chooser) override;
    std::shared_ptr<cNativeColorChooser>
    createColorChooser(std::shared_ptr<cColorChooser> const& chooser) override;
};

} // namespace zopUI
