#pragma once

#include <memory>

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

    // The installed factory; never null.
    static cNativeComponentFactory& get();
    // Installs a factory; null restores the default one.
    static void set(std::shared_ptr<cNativeComponentFactory> factory);
};

} // namespace zopUI
