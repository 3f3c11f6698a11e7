/*
 * Keeps the throw out of line, so the buffer template's header needs no cExceptionBase.
 */
#include "core/cBuffer.h"

#include "core/cExceptionBase.h"

namespace zopCore
{

void throwInvalidBufferSize()
{
    throw cExceptionBase("Invalid buffer size");
}

} // namespace zopCore
