#pragma once

namespace zopUI
{

// What the UI application asks of the desktop application it runs in: the
// interactive update check and bringing the application to the front. The
// desktop application derives from it next to the core's native application.
class cNativeUIApplicationBase
{
public:
    virtual ~cNativeUIApplicationBase() = default;

    virtual void checkForUpdates() {}
    virtual void activateApp() {}
};

} // namespace zopUI
