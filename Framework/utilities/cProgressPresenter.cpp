/*
 * Holds one process-wide presenter behind a mutex and creates the headless one when get() finds
 * none.
 */
#include "utilities/cProgressPresenter.h"

#include <mutex>

namespace zopUtilities
{

namespace
{
std::mutex gPresenterMutex;
std::shared_ptr<cProgressPresenter> gPresenter;
} // namespace

std::shared_ptr<cProgressPresenter> cProgressPresenter::get()
{
    std::lock_guard lock(gPresenterMutex);
    if (!gPresenter)
        gPresenter = std::make_shared<cHeadlessProgressPresenter>();
    // The caller shares ownership, so a later set() cannot destroy a presenter still in use.
    return gPresenter;
}

void cProgressPresenter::set(std::shared_ptr<cProgressPresenter> presenter)
{
    std::lock_guard lock(gPresenterMutex);
    gPresenter = std::move(presenter);
}

} // namespace zopUtilities
