/*
 * Keeps the throw out of line, so the array template's header needs no cExceptionBase.
 */
#include "core/cArray.h"

#include "core/cExceptionBase.h"

namespace zopCore
{

void throwIndexOutsideOfArrayBounds()
{
    throw cExceptionBase(L"Index outside of array bounds");
}

} // namespace zopCore
