#include "io/cZipEntryBufferOutput.h"

namespace zopIO
{

std::optional<std::vector<unsigned char>> cZipEntryBufferOutput::loadData() const
{
    if (!mBuffer || mBuffer->getSize() == 0)
        return std::vector<unsigned char>();
    return std::vector<unsigned char>(mBuffer->getData(), mBuffer->getData() + mBuffer->getSize());
}

} // namespace zopIO
