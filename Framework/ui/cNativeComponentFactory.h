#pragma once

#include <memory>

namespace zopGraphics
{
class cOnscreenContext3D;
}

namespace zopUI
{

class cComponent;
class cNativeComponent;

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

    // The installed factory; never null.
    static cNativeComponentFactory& get();
    // Installs a factory; null restores the default one.
    static void set(std::shared_ptr<cNativeComponentFactory> factory);
};

} // namespace zopUI
