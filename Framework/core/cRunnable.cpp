#include "core/cRunnable.h"

namespace zopCore
{

void cRunnable::setStopRequested(bool stop)
{
    if (mStopRequested.exchange(stop) != stop)
        mStopEvent.fire(stop);
}

} // namespace zopCore
