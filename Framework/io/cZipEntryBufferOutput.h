#pragma once

#include "core/cBuffer.h"
#include "io/cZipEntryOutput.h"

#include <memory>

namespace zopIO
{

// An archive entry whose bytes are held in a buffer.
class cZipEntryBufferOutput : public cZipEntryOutput
{
public:
    using Buffer = zopCore::cBuffer<unsigned char, int>;

    cZipEntryBufferOutput(zopCore::cString name, std::shared_ptr<Buffer> buffer, bool binary)
        : cZipEntryOutput(std::move(name), binary), mBuffer(std::move(buffer))
    {
    }

    std::optional<std::vector<unsigned char>> loadData() const override;
    // The buffer read in place.
    std::shared_ptr<cInputStream> openData() const override;

private:
    std::shared_ptr<Buffer> mBuffer;
};

} // namespace zopIO
