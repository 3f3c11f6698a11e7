// Opens the demonstration window on a dataset folder (by default the phantom
// body under QRX_PHANTOM_DIR).
#include "DemoWindow.h"

#include "platform/toolkit/Application.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    std::string folder;
    if (argc > 1)
        folder = argv[1];
    else if (char const* phantom = std::getenv("QRX_PHANTOM_DIR"))
        folder = std::string(phantom) + "/datasets/phantom-body";
    else
    {
        std::cerr << "Usage: toolkit-demo <dataset folder> (or set QRX_PHANTOM_DIR)\n";
        return 2;
    }
    setenv("QRX_RESOURCES_DIR", QRX_SOURCE_RESOURCES_DIR, 0);
    platform::toolkit::Application application("org.quoravex.ToolkitDemo",
                                               platform::toolkit::Application::kNonUnique);
    std::unique_ptr<zopRenderTool::cDemoWindow> window;
    int status = 0;
    application.setOnActivate(
        [&]
        {
            try
            {
                window = std::make_unique<zopRenderTool::cDemoWindow>(folder);
                application.addWindow(window->getWindow());
                window->show();
            }
            catch (std::exception const& error)
            {
                std::cerr << error.what() << "\n";
                status = 1;
            }
        });
    int const result = application.run({argv[0]});
    window.reset();
    return status != 0 ? status : result;
}
