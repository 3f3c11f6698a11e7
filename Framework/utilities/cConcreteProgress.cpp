#include "utilities/cConcreteProgress.h"

namespace zopUtilities
{

cConcreteProgress::cConcreteProgress(zopCore::cString const& message, int kind) : mKind(kind)
{
    setMessage(message);
}

cConcreteProgress::cConcreteProgress(zopCore::cProgress const& other) : mKind(other.getKind())
{
    sync(other);
}

void cConcreteProgress::cancel()
{
    if (cancelable())
        setCancelled(true);
}

} // namespace zopUtilities
