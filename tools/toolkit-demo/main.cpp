// Opens the demonstration window on a dataset folder (by default the phantom
// body under QRX_PHANTOM_DIR). With --measure it turns the body frame after
// frame with the 3D view at 1280 x 800, prints the frame rate, the time from a
// frame request to the frame shown, the time drawing took and that of the same
// frame drawn offscreen, and quits. QRX_GL_VIEW chooses the view's path:
// "direct" (the default where the toolkit's GL context works), "readback", or
// "thread" (read back, drawn on a render thread).
#include "DemoWindow.h"

#include "platform/toolkit/Application.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Counts the frames of a steady turn once the scene has settled.
class cFrameRateMeasure
{
public:
    static constexpr int kFrames = 120;
    static constexpr int kOffscreenFrames = 30;

    cFrameRateMeasure(zopRenderTool::cDemoWindow& window, platform::toolkit::Application& application)
        : mWindow(window), mApplication(application)
    {
        gtk_widget_set_size_request(window.getGLView().widget(), 1280, 800);
        window.setOnFrameShown([this] { frameShown(); });
    }

private:
    void frameShown()
    {
        if (!mWindow.isSceneSettled())
            return;
        if (mCount > 0)
        {
            mLatency += mWindow.getGLView().lastLatency();
            mRender += mWindow.getLastRenderTime();
        }
        else
            mStart = Clock::now();
        if (++mCount > kFrames)
        {
            report();
            mApplication.quit();
            return;
        }
        mWindow.setYaw(mWindow.getYaw() + 0.02f);
    }

    void report() const
    {
        double const seconds = milliseconds(Clock::now() - mStart) / 1000;
        auto const size = mWindow.getGLView().size();
        char const* const thread = std::getenv("QRX_GL_VIEW");
        bool const onThread = thread && std::strcmp(thread, "thread") == 0;
        std::cout << "GL view " << size.mWidth << " x " << size.mHeight << ", "
                  << (mWindow.getGLView().isDirect() ? "drawn into GTK's framebuffer"
                      : onThread                     ? "drawn on a render thread and read back"
                                                     : "drawn and read back on the main thread")
                  << ": " << kFrames / seconds << " frames per second, " << milliseconds(mLatency) / kFrames
                  << " ms from request to frame shown, " << milliseconds(mRender) / kFrames
                  << " ms of it drawing; the same frame drawn offscreen and read back: "
                  << milliseconds(mWindow.timeOffscreenFrame(kOffscreenFrames)) << " ms\n";
    }

    zopRenderTool::cDemoWindow& mWindow;
    platform::toolkit::Application& mApplication;
    int mCount = 0;
    Clock::time_point mStart;
    Clock::duration mLatency{};
    Clock::duration mRender{};
};
} // namespace

int main(int argc, char** argv)
{
    bool const measure = argc > 1 && std::strcmp(argv[1], "--measure") == 0;
    std::string folder;
    if (argc > (measure ? 2 : 1))
        folder = argv[measure ? 2 : 1];
    else if (char const* phantom = std::getenv("QRX_PHANTOM_DIR"))
        folder = std::string(phantom) + "/datasets/phantom-body";
    else
    {
        std::cerr << "Usage: toolkit-demo [--measure] <dataset folder> (or set QRX_PHANTOM_DIR)\n";
        return 2;
    }
    setenv("QRX_RESOURCES_DIR", QRX_SOURCE_RESOURCES_DIR, 0);
    platform::toolkit::Application application("org.quoravex.ToolkitDemo",
                                               platform::toolkit::Application::kNonUnique);
    std::unique_ptr<zopRenderTool::cDemoWindow> window;
    std::unique_ptr<cFrameRateMeasure> measurement;
    int status = 0;
    application.setOnActivate(
        [&]
        {
            try
            {
                window = std::make_unique<zopRenderTool::cDemoWindow>(folder);
                if (measure)
                    measurement = std::make_unique<cFrameRateMeasure>(*window, application);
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
    measurement.reset();
    window.reset();
    return status != 0 ? status : result;
}
