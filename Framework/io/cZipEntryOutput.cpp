#include "io/cZipEntryOutput.h"

#include "io/cBufferInputStream.h"

namespace zopIO
{

std::shared_ptr<cInputStream> cZipEntryOutput::openData() const
{
    std::optional<std::vector<unsigned char>> data = loadData();
    if (!data)
        return nullptr;
    return std::make_shared<cBufferInputStream>(
        std::make_shared<ByteBuffer>(data->data(), static_cast<int>(data->size())));
}

} // namespace zopIO
