#include "utilities/cController.h"

namespace zopUtilities
{

void cController::setEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    mEnabled = enabled;
    mEnabledChangedEvent.fire(enabled);
}

} // namespace zopUtilities
