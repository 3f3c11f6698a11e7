#include "core/EventBase.h"

#include "core/cExceptionBase.h"

namespace zopCore
{

void throwNoFreeListenerIdentifier()
{
    throw cExceptionBase("No free listener identifier");
}

} // namespace zopCore
