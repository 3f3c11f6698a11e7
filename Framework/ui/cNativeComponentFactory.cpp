#include "ui/cNativeComponentFactory.h"

#include "ui/cNativeComponent.h"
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

// Controls: headless peers.
std::shared_ptr<cNativeComponent> cNativeComponentFactory::createButton(cComponent& button)
{
    return std::make_shared<cNativeComponent>(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createImageButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createImageToggleButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createCheckBox(cComponent& checkBox)
{
    return createButton(checkBox);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createRadioButton(cComponent& radioButton)
{
    return createButton(radioButton);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createCircularColorButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createStopProgressButton(cComponent& button)
{
    return createButton(button);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createLabel(cComponent& label)
{
    return std::make_shared<cNativeComponent>(label);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSlider(cComponent& slider)
{
    return std::make_shared<cNativeComponent>(slider);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createSeparator(cComponent& separator)
{
    return std::make_shared<cNativeComponent>(separator);
}

std::shared_ptr<cNativeComponent> cNativeComponentFactory::createProgressBar(cComponent& progressBar)
{
    return std::make_shared<cNativeComponent>(progressBar);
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
