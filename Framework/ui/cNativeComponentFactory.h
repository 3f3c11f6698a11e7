#pragma once

#include <memory>

namespace zopGraphics
{
class cOnscreenContext3D;
}

namespace zopUI
{

class cColorChooser;
class cComponent;
class cHTMLPane;
class cMenu;
class cMenuBar;
class cMenuItem;
class cNativeComponent;
class cNativeMenuComponent;
class cOptionPaneOptions;
class cFileChooser;
class cNativeColorChooser;
class cNativeComponent;
class cNativeFileChooser;
class cPopupWindow;
class cTextField;

// Makes the peers of the toolkit's components. The model never names a
// platform class: it asks the installed factory. The default factory makes the
// headless peers (the bases themselves); the platform layer, or a test,
// installs its own.
class cNativeComponentFactory
{
public:
    virtual ~cNativeComponentFactory() = default;

    virtual std::shared_ptr<cNativeComponent> createPanel(cComponent& panel);
    virtual std::shared_ptr<cNativeComponent> createSplitPane(cComponent& splitPane);
    virtual std::shared_ptr<cNativeComponent> createFrame(cComponent& frame);
    // The borderless about and splash window (a cNativeWindow; the desktop's
    // peer is also a cAboutWindowPeer).
    virtual std::shared_ptr<cNativeComponent> createAboutWindow(cComponent& window);
    virtual std::shared_ptr<cNativeComponent> createGraphicsView3D(cComponent& view);
    // A 2D graphics view (a cNativeGraphicsView2D), which draws through its
    // view's paint; the headless one draws nothing.
    virtual std::shared_ptr<cNativeComponent> createGraphicsView2D(cComponent& view);
    // A cPlatformImageViewer: the desktop's image view.
    virtual std::shared_ptr<cNativeComponent> createPlatformImageViewer(cComponent& viewer);
    // Tables: the list and outline panes (the headless peers keep the selection).
    virtual std::shared_ptr<cNativeComponent> createTableListPane(cComponent& pane);
    virtual std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane);
    // The context a 3D view draws into on screen; none without a platform.
    virtual std::shared_ptr<zopGraphics::cOnscreenContext3D> createOnscreenContext3D() { return nullptr; }

    // Web content: the HTML pane's peer (a cHTMLPanePeer).
    virtual std::shared_ptr<cNativeComponent> createHTMLPane(cHTMLPane& pane);
    // Menus: the peers of menu items, menus and menu bars.
    virtual std::shared_ptr<cNativeMenuComponent> createMenuItem(std::shared_ptr<cMenuItem> const& item);
    virtual std::shared_ptr<cNativeMenuComponent> createMenu(std::shared_ptr<cMenu> const& menu);
    virtual std::shared_ptr<cNativeMenuComponent> createMenuBar(std::shared_ptr<cMenuBar> const& bar);
    // Dialogs: the modal frame's peer, and the message box, which answers the
    // button chosen (the headless one shows nothing and answers 0, also to
    // the callback).
    virtual std::shared_ptr<cNativeComponent> createModalFrame(cComponent& frame);
    virtual std::shared_ptr<cNativeComponent> createDialogButton(cComponent& button);
    virtual int showOptionPane(std::shared_ptr<cOptionPaneOptions> const& options);
    // Controls: buttons, labels, sliders, separators and progress bars.
    virtual std::shared_ptr<cNativeComponent> createButton(cComponent& button);
    virtual std::shared_ptr<cNativeComponent> createImageButton(cComponent& button);
    virtual std::shared_ptr<cNativeComponent> createImageToggleButton(cComponent& button);
    virtual std::shared_ptr<cNativeComponent> createCheckBox(cComponent& checkBox);
    virtual std::shared_ptr<cNativeComponent> createRadioButton(cComponent& radioButton);
    virtual std::shared_ptr<cNativeComponent> createCircularColorButton(cComponent& button);
    virtual std::shared_ptr<cNativeComponent> createStopProgressButton(cComponent& button);
    virtual std::shared_ptr<cNativeComponent> createLabel(cComponent& label);
    virtual std::shared_ptr<cNativeComponent> createSlider(cComponent& slider);
    virtual std::shared_ptr<cNativeComponent> createSeparator(cComponent& separator);
    virtual std::shared_ptr<cNativeComponent> createProgressBar(cComponent& progressBar);
    // Fields, choices, tabs, group boxes, popups and the file and colour panels.
    virtual std::shared_ptr<cNativeComponent> createComboBox(cComponent& comboBox);
    virtual std::shared_ptr<cNativeComponent> createTabbedPane(cComponent& tabbedPane);
    virtual std::shared_ptr<cNativeComponent> createGroupPanel(cComponent& groupPanel);
    virtual std::shared_ptr<cNativeComponent> createBackgroundPanel(cComponent& panel);
    virtual std::shared_ptr<cNativeComponent> createTextField(cTextField& field, bool search);
    virtual std::shared_ptr<cNativeComponent> createPopupWindow(cPopupWindow& popup);
    virtual std::shared_ptr<cNativeFileChooser>
    createFileChooser(std::shared_ptr<cFileChooser> const& chooser);
    virtual std::shared_ptr<cNativeColorChooser>
    createColorChooser(std::shared_ptr<cColorChooser> const& chooser);

    // The installed factory; never null.
    static cNativeComponentFactory& get();
    // Installs a factory; null restores the default one.
    static void set(std::shared_ptr<cNativeComponentFactory> factory);
};

} // namespace zopUI
