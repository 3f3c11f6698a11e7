/*
 * Wraps the text of a newly made random UUID in the identifier type.
 */
#include "utilities/cUUID.h"

#include "core/newUUIDString.h"

namespace zopUtilities
{

cUUID cUUID::generate()
{
    return cUUID(zopCore::newUUIDString());
}

} // namespace zopUtilities
