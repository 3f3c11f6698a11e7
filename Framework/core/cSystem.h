#pragma once

namespace zopCore
{

// System services.
class cSystem
{
public:
    // True on the application's main thread (the process's initial thread).
    static bool isMainThread();
};

} // namespace zopCore
