#include "io/cZipEntryBufferOutput.h"

#include "io/cBufferInputStream.h"

namespace zopIO
{

std::optional<std::vector<unsigned char>> cZipEntryBufferOutput::loadData() const
{
    if (!mBuffer || mBuffer->getSize() == 0)
        return std::vector<unsigned char>();
    return std::vector<unsigned char>(mBuffer->getData(), mBuffer->getData() + mBuffer->getSize());
}

std::shared_ptr<cInputStream> cZipEntryBufferOutput::openData() const
{
    return std::make_shared<cBufferInputStream>(mBuffer ? mBuffer : std::make_shared<Buffer>());
}

} // namespace zopIO
