#include "platform/toolkit/MainLoopSource.h"

#include "platform/toolkit/GLView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>

namespace platform::toolkit
{

struct MainLoopSource::sSource
{
    GSource mBase;
    MainLoopSource* mOwner;
};

namespace
{
GSourceFuncs gFuncs;
} // namespace

MainLoopSource::MainLoopSource(foundation::MainLoop& loop) : mLoop(loop)
{
    gFuncs.prepare = &MainLoopSource::prepare;
    gFuncs.check = &MainLoopSource::check;
    gFuncs.dispatch = &MainLoopSource::dispatch;
    mSource = g_source_new(&gFuncs, sizeof(sSource));
    reinterpret_cast<sSource*>(mSource)->mOwner = this;
    g_source_set_name(mSource, "main loop tasks");
    g_source_attach(mSource, g_main_context_default());
    // g_main_context_wakeup may be called from any thread.
    mLoop.setWakeUpHook([] { g_main_context_wakeup(g_main_context_default()); });
    mLoop.setRunHook([this](foundation::RunMode mode, std::function<bool()> const& stopped)
                     { runNested(mode, stopped); });
}

MainLoopSource::~MainLoopSource()
{
    mLoop.setRunHook(nullptr);
    mLoop.setWakeUpHook(nullptr);
    g_source_destroy(mSource);
    g_source_unref(mSource);
}

foundation::RunMode MainLoopSource::currentMode() const
{
    return mModes.empty() ? foundation::kDefaultMode : mModes.back();
}

void MainLoopSource::runNested(foundation::RunMode mode, std::function<bool()> const& stopped)
{
    mModes.push_back(mode);
    // GLib does not let a source dispatch while its own dispatch is running;
    // a nested run must keep handling tasks, so the source may recurse.
    g_source_set_can_recurse(mSource, TRUE);
    while (!stopped())
        g_main_context_iteration(g_main_context_default(), TRUE);
    mModes.pop_back();
    g_source_set_can_recurse(mSource, !mModes.empty());
}

int MainLoopSource::prepare(GSource* source, int* timeout)
{
    MainLoopSource& self = *reinterpret_cast<sSource*>(source)->mOwner;
    *timeout = -1;
    if (self.mLoop.hasReadyWork(self.currentMode()))
    {
        *timeout = 0;
        return TRUE;
    }
    if (auto due = self.mLoop.nextTimerDue(self.currentMode()))
    {
        auto const wait = std::chrono::ceil<std::chrono::milliseconds>(*due - self.mLoop.now());
        *timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, G_MAXINT));
    }
    return FALSE;
}

int MainLoopSource::check(GSource* source)
{
    MainLoopSource& self = *reinterpret_cast<sSource*>(source)->mOwner;
    return self.mLoop.hasReadyWork(self.currentMode());
}

int MainLoopSource::dispatch(GSource* source, int (*)(void*), void*)
{
    MainLoopSource& self = *reinterpret_cast<sSource*>(source)->mOwner;
    // One event per dispatch, so GTK's events interleave with the loop's tasks.
    // Tasks may draw with GPU contexts of their own (meshes and images arriving
    // for a 3D view): the toolkit's context is let go first and theirs after.
    gdk_gl_context_clear_current();
    self.mLoop.runOnce(self.currentMode(), foundation::MainLoop::Duration::zero());
    releaseForeignGLContext();
    return G_SOURCE_CONTINUE;
}

} // namespace platform::toolkit
