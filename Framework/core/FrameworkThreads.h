#pragma once

#include <functional>
#include <thread>

namespace zopCore
{

// The rule for the framework's threads: a worker never outlives what it uses.
// It either is joined by its owner, or it owns what it uses through shared state
// and, when its owner goes first, is handed here. At shutdown, before the
// application and the other singletons are destroyed, joinFrameworkThreads stops
// the shared thread pool and joins every handed-over thread.

// Keeps a thread whose owner went away before it ended; hasEnded answers whether
// its run is over (such threads are joined at the next hand-over).
void adoptFrameworkThread(std::thread thread, std::function<bool()> hasEnded);

// Stops the shared thread pool and joins every adopted thread; a thread's stop
// must have been requested by its owner. Called by the application's shutdown.
void joinFrameworkThreads();

} // namespace zopCore
