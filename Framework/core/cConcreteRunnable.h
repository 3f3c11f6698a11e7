#pragma once

#include "core/cRunnable.h"

#include <functional>
#include <memory>

namespace zopCore
{

// A runnable whose work is a function; the function receives the runnable (to
// read its stop flag and store its exit status). It must be owned by a shared pointer.
class cConcreteRunnable : public cRunnable
{
public:
    using Work = std::function<void(std::shared_ptr<cRunnable> const&)>;

    explicit cConcreteRunnable(Work work) : mWork(std::move(work)) {}

    void run() override { mWork(shared_from_this()); }

private:
    Work mWork;
};

} // namespace zopCore
