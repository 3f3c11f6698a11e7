#pragma once

#include "DatasetRendering.h"
#include "SceneRendering.h"

#include "platform/toolkit/Controls.h"
#include "platform/toolkit/GLView.h"
#include "platform/toolkit/Window.h"
#include "platform/web/WebView.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zopRenderTool
{

// A thread that draws frames for the main thread, which waits meanwhile: the
// GPU context lives on it while it draws, the scene stays the main thread's.
class cRenderThread
{
public:
    cRenderThread();
    ~cRenderThread();

    void run(std::function<void()> job);

private:
    void serve();

    std::mutex mLock;
    std::condition_variable mWake;
    std::function<void()> mJob;
    bool mStopping = false;
    std::thread mThread;
};

// The demonstration window: the phantom body in the GL view, turned by
// dragging; the structure list highlights the chosen structure (marked and
// shown alone); the slider
// moves the transverse plane that clips the body; the page below asks the
// program how many structures there are and shows the answer.
class cDemoWindow
{
public:
    // Opens the dataset folder; throws when it cannot be opened.
    explicit cDemoWindow(std::string const& datasetFolder);
    ~cDemoWindow();

    void show();

    platform::toolkit::Window& getWindow() { return mWindow; }
    platform::toolkit::GLView& getGLView() { return mGLView; }
    platform::toolkit::Slider& getSlider() { return mSlider; }
    platform::toolkit::ListView& getList() { return mList; }
    platform::web::WebView& getWebView() { return mWebView; }

    // What the view shows now, for tests.
    float getYaw() const { return mYaw; }
    float getPlaneOffset() const { return mPlaneOffset; }
    int getHighlightedRow() const { return mHighlighted; }
    // The page showed the program's answer.
    bool isAnswerShown() const { return mAnswerShown; }
    // The scene had every model and slice image when the last frame was drawn.
    bool isSceneSettled() const { return mSettled; }
    // Time the last frame took to draw (read back, or into the view's
    // framebuffer), without showing it.
    std::chrono::steady_clock::duration getLastRenderTime() const { return mRenderTime; }

    // The mean time of drawing the view's frame offscreen and reading it back.
    std::chrono::steady_clock::duration timeOffscreenFrame(int frames);
    // Turns the body about the vertical axis (radians) and redraws.
    void setYaw(float yaw);
    // Called after each frame the view showed.
    void setOnFrameShown(std::function<void()> handler) { mOnFrameShown = std::move(handler); }

private:
    zopGraphics::cCamera prepareFrame(sRenderSettings& settings, uint32_t width, uint32_t height);
    bool drawFrame(uint32_t width, uint32_t height, platform::toolkit::sFrame& frame);
    bool drawFrameInto(uint32_t width, uint32_t height, unsigned framebuffer);
    void buildMenus();
    void buildPage();
    void moveTransversePlane(float offset);
    void highlight(int row);

    cHeadlessRenderer mRenderer;
    std::unique_ptr<cDatasetScene> mScene;
    platform::toolkit::Window mWindow;
    platform::toolkit::Box mRoot{true, 0};
    platform::toolkit::MenuBar mMenuBar;
    platform::toolkit::Box mToolbar{false, 6};
    platform::toolkit::Button mResetButton{platform::toolkit::Button::Kind::kPush, "Front view"};
    platform::toolkit::Label mPlaneLabel{"Transverse plane"};
    platform::toolkit::Slider mSlider{-1, 1, 0.01};
    platform::toolkit::SplitView mVerticalSplit{true};
    platform::toolkit::SplitView mSideSplit{false};
    platform::toolkit::ListView mList;
    platform::toolkit::GLView mGLView;
    platform::web::WebView mWebView;

    float mYaw = 0;
    float mPitch = 0;
    float mDragStartYaw = 0;
    float mDragStartPitch = 0;
    double mDragStartX = 0;
    double mDragStartY = 0;
    float mPlaneOffset = 0;
    int mHighlighted = -1;
    bool mAnswerShown = false;
    bool mSettled = false;
    std::chrono::steady_clock::duration mRenderTime{};
    std::function<void()> mOnFrameShown;
    std::unique_ptr<cRenderThread> mRenderThread;
};

} // namespace zopRenderTool
