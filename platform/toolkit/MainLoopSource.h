#pragma once

#include "platform/foundation/MainLoop.h"

#include <vector>

typedef struct _GSource GSource;

namespace platform::toolkit
{

// Drives a platform::foundation::MainLoop from GLib's default main context, so
// that posted tasks, timers, GTK events and web-engine callbacks are handled in
// one order on the main thread.
//
// While it exists, the loop's work is a GLib source (woken by the loop's wake-up
// hook, its poll timeout taken from the next timer due), and the loop's run()
// iterates GLib's context, so nested runs (modal sessions) keep GTK responsive.
// Programs without a display simply never make one and keep the plain loop.
// Made and destroyed on the loop's owner thread.
class MainLoopSource
{
public:
    explicit MainLoopSource(foundation::MainLoop& loop = foundation::MainLoop::main());
    ~MainLoopSource();
    MainLoopSource(MainLoopSource const&) = delete;
    MainLoopSource& operator=(MainLoopSource const&) = delete;

    // The mode the innermost run handles; the default mode outside any run.
    foundation::RunMode currentMode() const;

private:
    struct sSource;
    static int prepare(GSource* source, int* timeout);
    static int check(GSource* source);
    static int dispatch(GSource* source, int (*callback)(void*), void* data);
    void runNested(foundation::RunMode mode, std::function<bool()> const& stopped);

    foundation::MainLoop& mLoop;
    GSource* mSource;
    std::vector<foundation::RunMode> mModes;
};

} // namespace platform::toolkit
