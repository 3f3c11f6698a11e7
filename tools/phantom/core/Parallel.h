#pragma once

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace phantom
{

// Runs body(index) for every index of [0, count) on worker threads, each index exactly once; the
// results must not depend on which thread ran an index.
inline void parallelFor(int count, std::function<void(int)> const& body)
{
    int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    threads = std::min(threads, count);
    if (threads <= 1)
    {
        for (int i = 0; i < count; ++i)
            body(i);
        return;
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&, t]
            {
                for (int i = t; i < count; i += threads)
                    body(i);
            });
    for (auto& w : workers)
        w.join();
}

} // namespace phantom
