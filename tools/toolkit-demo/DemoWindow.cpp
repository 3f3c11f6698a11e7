/*
 * Shows a dataset in a GTK window with a 3D view, a model list, a slider for the transverse plane
 * and a web page that exchanges messages with the program. Input handlers only change state such
 * as the angles, the plane or the visible models, and then request a frame. Every frame goes
 * through prepareFrame, which derives the camera from that state, and is then drawn into the
 * view's framebuffer or handed over as pixels, optionally by way of a render thread. While models
 * or slice images are still arriving, mSettled stays false and each shown frame requests the next.
 * The GPU context is bound to one thread at a time, so it is released at each handover.
 */
#include "DemoWindow.h"

#include "imaging/c3DImage.h"
#include "math/RigidBodyTransformT.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zopRenderTool
{

// The thread may enter serve before the constructor returns, so the lock, the condition and the
// flags it uses must be declared ahead of mThread.
cRenderThread::cRenderThread() : mThread([this] { serve(); }) {}

cRenderThread::~cRenderThread()
{
    {
        // The flag is set under the lock so that the worker cannot test it, find it false and then
        // miss the wake-up. The join lets a running job end first; a job not yet begun is dropped,
        // since serve looks at mStopping before mJob.
        std::lock_guard<std::mutex> guard(mLock);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

// Hands the job over and blocks until it is done, so a job may capture the caller's locals by
// reference. There is room for one job only: a second thread calling meanwhile could replace it.
// An empty function returns at once.
void cRenderThread::run(std::function<void()> job)
{
    std::unique_lock<std::mutex> guard(mLock);
    mJob = std::move(job);
    mWake.notify_all();
    // Both sides wait on the same condition, each with its own test, which also covers spurious
    // wake-ups.
    mWake.wait(guard, [this] { return !mJob; });
}

// The GPU context is bound here for each job and let go after it, so that the
// main thread may bind it in between.
void cRenderThread::serve()
{
    std::unique_lock<std::mutex> guard(mLock);
    while (true)
    {
        mWake.wait(guard, [this] { return mStopping || mJob; });
        if (mStopping)
            return;
        // The job runs with the lock held, so it must not call run itself. The context is released
        // before mJob is cleared, because clearing it is what lets run return, and the caller may
        // then bind the context at once.
        mJob();
        platform::toolkit::releaseForeignGLContext();
        mJob = nullptr;
        mWake.notify_all();
    }
}

namespace
{
using zopMath::Vector3;

// The page asks the program through its registered message handler and shows
// the answer the program sends back through onAnswer.
char const* const kPage = R"(<!doctype html><html><head><style>
body { font-family: sans-serif; margin: 8px 12px; background: #f4f1ea; }
#answer { font-weight: bold; color: #8a1c1c; }
</style></head><body>
<div>Question to the program: how many structures has the body?</div>
<div>Answer: <span id="answer">waiting</span></div>
<script>
window.onAnswer = function (text) {
  document.getElementById("answer").textContent = text;
  window.webkit.messageHandlers.demo.postMessage({shown: true});
};
window.webkit.messageHandlers.demo.postMessage({question: "structures"});
</script></body></html>)";

// Turns the vector about the vertical axis, then about the horizontal one.
Vector3<float> orbit(Vector3<float> const& v, float yaw, float pitch)
{
    // A vector (0, 0, 5) with a yaw of a quarter turn becomes (5, 0, 0). With no yaw and a pitch
    // of 0.5 it becomes about (0, -2.4, 4.4), so a positive pitch lowers a camera standing in
    // front.
    Vector3<float> const turned{v.x * std::cos(yaw) + v.z * std::sin(yaw), v.y,
                                -v.x * std::sin(yaw) + v.z * std::cos(yaw)};
    return {turned.x, turned.y * std::cos(pitch) - turned.z * std::sin(pitch),
            turned.y * std::sin(pitch) + turned.z * std::cos(pitch)};
}
// The web engine starts first: its start-up would end the renderer's context.
cHeadlessRenderer makeRenderer()
{
    platform::web::WebView::prepareEngine();
    return cHeadlessRenderer();
}
} // namespace

// Throws when there is no GPU device or the dataset does not open. The list is filled before the
// page is built, because the page's answer counts its rows.
cDemoWindow::cDemoWindow(std::string const& datasetFolder) : mRenderer(makeRenderer())
{
    sDatasetView view;
    view.folder = datasetFolder;
    // Clipping also makes the transverse plane visible, which is the plane the slider moves. The
    // terms stay empty, so the default term database is used.
    view.clip = true;
    mScene = std::make_unique<cDatasetScene>(loadDataset(view.folder, view.terms), view);

    mWindow.setTitle("Quoravex toolkit demo");
    mWindow.setContentSize({1100, 760});
    buildMenus();

    mResetButton.setOnAction([this] { setYaw(0); });
    // The value is set before the handler is attached, so the starting position cannot move the
    // plane while the window is still being built.
    mSlider.setValue(0);
    mSlider.setOnAction([this] { moveTransversePlane(float(mSlider.value())); });
    gtk_widget_set_hexpand(mSlider.widget(), TRUE);
    mToolbar.append(mResetButton);
    mToolbar.append(mPlaneLabel);
    mToolbar.append(mSlider);
    gtk_widget_set_margin_start(mToolbar.widget(), 6);
    gtk_widget_set_margin_end(mToolbar.widget(), 6);

    std::vector<std::string> names;
    // The rows follow the order of the dataset's models, and highlight uses the row number as the
    // model's index; sorting or filtering the rows would break that.
    for (auto const& model : mScene->getDataset().getModels())
        names.push_back(model->getDescriptiveName().toStdString());
    mList.setRows(names);
    mList.setOnSelectionChanged([this](int row) { highlight(row); });
    auto* scroller = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), mList.widget());
    gtk_widget_set_size_request(scroller, 220, -1);
    platform::toolkit::View side(scroller);

    // The view is given both ways of drawing: this one returns pixels, the next draws straight
    // into a framebuffer.
    mGLView.setFrameProvider([this](uint32_t width, uint32_t height, double, platform::toolkit::sFrame& frame)
                             { return drawFrame(width, height, frame); });
    mGLView.setFrameDrawer([this](uint32_t width, uint32_t height, double, unsigned framebuffer)
                           { return drawFrameInto(width, height, framebuffer); });
    char const* const path = std::getenv("QRX_GL_VIEW");
    // The render thread serves only the way that returns pixels, so it is made only when the view
    // is not direct and QRX_GL_VIEW is "thread". The variable may be unset, hence the null test
    // before the comparison.
    if (!mGLView.isDirect() && path && std::strcmp(path, "thread") == 0)
        mRenderThread = std::make_unique<cRenderThread>();
    mGLView.setPointerHandler(
        [this](platform::toolkit::sPointerEvent const& event)
        {
            using Kind = platform::toolkit::sPointerEvent::Kind;
            if (event.mKind == Kind::kDown)
            {
                mDragStartX = event.mX;
                mDragStartY = event.mY;
                mDragStartYaw = mYaw;
                mDragStartPitch = mPitch;
            }
            else if (event.mKind == Kind::kDrag)
            {
                // Angles are computed from where the drag began, not added up event by event. A
                // move of 100 in x turns by 1 radian, and returning to the start restores the old
                // view even after the pitch hit its limit. That limit, about 80 degrees, keeps the
                // front view short of standing straight above or below.
                mYaw = mDragStartYaw + float(event.mX - mDragStartX) * 0.01f;
                mPitch = std::clamp(mDragStartPitch - float(event.mY - mDragStartY) * 0.01f, -1.4f, 1.4f);
                mGLView.requestFrame();
            }
        });
    // Slice images and models arrive over a few frames: draw again until settled.
    mGLView.setOnFrameShown(
        [this]
        {
            // prepareFrame updates the flag, so this chain of requests ends by itself once the
            // scene is complete.
            if (!mSettled)
                mGLView.requestFrame();
            if (mOnFrameShown)
                mOnFrameShown();
        });
    gtk_widget_set_size_request(mGLView.widget(), 320, 240);

    mSideSplit.setViews(side, mGLView);
    mSideSplit.setDividerPosition(240);
    buildPage();
    gtk_widget_set_size_request(mWebView.widget(), -1, 120);
    mVerticalSplit.setViews(mSideSplit, mWebView);
    mVerticalSplit.setDividerPosition(560);
    gtk_widget_set_vexpand(mVerticalSplit.widget(), TRUE);

    // Making the renderer and loading the scene left the renderer's context bound.
    platform::toolkit::releaseForeignGLContext();
    mRoot.append(mMenuBar);
    mRoot.append(mToolbar);
    mRoot.append(mVerticalSplit);
    mWindow.setContentView(mRoot);
}

cDemoWindow::~cDemoWindow() = default;

void cDemoWindow::show()
{
    mWindow.show();
    mGLView.requestFrame();
}

void cDemoWindow::buildMenus()
{
    size_t const file = mMenuBar.addMenu("File");
    mMenuBar.addItem(file, "Close Window", "close", "<Control>w", [this] { mWindow.performClose(); });
    size_t const view = mMenuBar.addMenu("View");
    mMenuBar.addItem(view, "Front View", "front", "<Control>0", [this] { setYaw(0); });
    mMenuBar.install(mWindow);
}

void cDemoWindow::buildPage()
{
    // The handler is registered before the page is loaded, because the page's script posts its
    // question as soon as it runs.
    mWebView.addScriptMessageHandler(
        "demo",
        [this](std::string const& body)
        {
            // The page's second message confirms that the answer is on display. Any other message
            // counts as the question, so the confirmation must be caught first, or each answer
            // would bring on another.
            if (body.find("\"shown\"") != std::string::npos)
            {
                mAnswerShown = true;
                return;
            }
            std::string const answer = std::to_string(mList.rowCount()) + " structures";
            // The answer is a number and a fixed word, such as '12 structures', so it needs no
            // escaping inside the quotes. Free text put here would.
            mWebView.evaluateJavaScript("window.onAnswer('" + answer + "')", nullptr);
        });
    mWebView.loadHtml(kPage, "about:blank");
}

// Levels the pitch as well, so that a yaw of 0 is the front view for both the button and the menu
// item.
void cDemoWindow::setYaw(float yaw)
{
    mYaw = yaw;
    mPitch = 0;
    mGLView.requestFrame();
}

void cDemoWindow::moveTransversePlane(float offset)
{
    auto& dataset = mScene->getDataset();
    zopMath::cBoundingBox<float> const box = dataset.getColorVolume(0)->getBounds();
    mPlaneOffset = offset;
    zopVolumeApp::cVolumeAppDataset::RigidTransform transform = dataset.getCrossSectionTransform();
    // The offset is a fraction of half the volume's depth: with z from -100 to 100, an offset of
    // 0.5 moves the plane to 50.
    transform.setTranslation(0, 0, offset * 0.5f * (box.maximum.z - box.minimum.z));
    dataset.setCrossSectionTransform(transform);
    // A frame drawn before the move may still be waiting to be shown; clearing the flag makes it
    // request another one for the new slice image.
    mSettled = false;
    mGLView.requestFrame();
}

void cDemoWindow::highlight(int row)
{
    // The chosen structure is marked and shown alone; no choice shows them all.
    auto const& models = mScene->getDataset().getModels();
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // models, row 1 leaves only the second visible, while row -1 or 7 gives -1, which matches no
    // model and shows them all unmarked.
    mHighlighted = row >= 0 && size_t(row) < models.size() ? row : -1;
    for (size_t index = 0; index < models.size(); ++index)
    {
        bool const chosen = int(index) == mHighlighted;
        models[index]->setHighlighted(chosen);
        models[index]->setVisible(mHighlighted < 0 || chosen);
    }
    mGLView.requestFrame();
}

zopGraphics::cCamera cDemoWindow::prepareFrame(sRenderSettings& settings, uint32_t width, uint32_t height)
{
    settings.width = width;
    settings.height = height;
    settings.background = {0.12f, 0.14f, 0.18f, 1};
    // The settings carry no eye, so this is the framing front view, made anew for every frame. The
    // stored angles are therefore applied to the same start each time and do not accumulate.
    zopGraphics::cCamera camera = mScene->makeCamera(mRenderer, settings);
    Vector3<float> const focus = camera.getFocalPoint();
    camera.setPosition(focus + orbit(camera.getPosition() - focus, mYaw, mPitch));
    // The up vector takes the same turn as the position, so it stays at right angles to the line
    // of sight and the camera never loses its orientation.
    camera.lookAt(focus, orbit({0, 1, 0}, mYaw, mPitch));
    // A zero wait: one round of preparing, and whether everything has arrived.
    mSettled = mScene->waitUntilReady(std::chrono::milliseconds(0));
    // The round above knows nothing of this camera; the culling has to be done for the one that
    // will draw.
    mScene->prepareFrame(camera);
    return camera;
}

std::chrono::steady_clock::duration cDemoWindow::timeOffscreenFrame(int frames)
{
    // Called from GTK's paint: its context is let go first.
    platform::toolkit::releaseForeignGLContext();
    auto const size = mGLView.size();
    int const scale = mGLView.scaleFactor();
    sRenderSettings settings;
    // The size is given in logical units and the frame in pixels: 400 by 300 at scale 2 is drawn
    // as 800 by 600. Preparing happens once, before the clock starts.
    zopGraphics::cCamera const camera =
        prepareFrame(settings, uint32_t(size.mWidth * scale), uint32_t(size.mHeight * scale));
    auto const start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
        mRenderer.render(mScene->getRoot(), camera, settings);
    // The mean covers drawing and reading back. A count of 0 draws nothing, and the lower bound of
    // 1 avoids dividing by zero.
    auto const spent = (std::chrono::steady_clock::now() - start) / std::max(frames, 1);
    platform::toolkit::releaseForeignGLContext();
    return spent;
}

bool cDemoWindow::drawFrameInto(uint32_t width, uint32_t height, unsigned framebuffer)
{
    auto const start = std::chrono::steady_clock::now();
    sRenderSettings settings;
    zopGraphics::cCamera const camera = prepareFrame(settings, width, height);
    mRenderer.renderToFramebuffer(mScene->getRoot(), camera, settings, framebuffer);
    // The time includes preparing the scene, unlike that of timeOffscreenFrame.
    mRenderTime = std::chrono::steady_clock::now() - start;
    return true;
}

bool cDemoWindow::drawFrame(uint32_t width, uint32_t height, platform::toolkit::sFrame& frame)
{
    auto const start = std::chrono::steady_clock::now();
    sRenderSettings settings;
    zopGraphics::cCamera const camera = prepareFrame(settings, width, height);
    std::unique_ptr<zopImaging::cImage> image;
    if (mRenderThread)
    {
        // The scene stays the main thread's: it waits while the render thread draws.
        platform::toolkit::releaseForeignGLContext();
        mRenderThread->run([&] { image = mRenderer.render(mScene->getRoot(), camera, settings); });
    }
    else
        image = mRenderer.render(mScene->getRoot(), camera, settings);
    mRenderTime = std::chrono::steady_clock::now() - start;
    frame.mWidth = width;
    frame.mHeight = height;
    frame.mRowBytes = image->getRowBytes();
    // Whole rows are copied, padding included, to match mRowBytes. The copy is needed because the
    // image is destroyed on return.
    frame.mPixels.assign(image->getData(), image->getData() + size_t(frame.mRowBytes) * height);
    return true;
}

} // namespace zopRenderTool
