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
    virtual std::shared_ptr<cNativeComponent> createGraphicsView3D(cComponent& view);
    // The context a 3D view draws into on screen; none without a platform.
    virtual std::shared_ptr<zopGraphics::cOnscreenContext3D> createOnscreenContext3D() { return nullptr; }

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
