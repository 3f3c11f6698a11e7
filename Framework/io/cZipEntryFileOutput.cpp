#include "io/cZipEntryFileOutput.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStream.h"

namespace zopIO
{

cZipEntryFileOutput::cZipEntryFileOutput(cFile file, bool binary, zopCore::cString const& name)
    : cZipEntryOutput(name.isEmpty() ? file.getPath().getPath().getFilename().toString() : name, binary),
      mFile(std::move(file))
{
}

std::shared_ptr<cInputStream> cZipEntryFileOutput::openData() const
{
    if (mFile.getPath().isEmpty())
        return nullptr;
    int64_t size = mFile.getSize();
    if (size > kMaxFileSize)
        throw zopCore::cExceptionBase("cZipEntryFileOutput::loadFile - File size too big");
    return std::make_shared<cFileInputStream>(mFile);
}

std::optional<std::vector<unsigned char>> cZipEntryFileOutput::loadData() const
{
    std::shared_ptr<cInputStream> stream = openData();
    if (!stream)
        return std::nullopt;
    cInputStream& input = *stream;
    std::vector<unsigned char> bytes;
    unsigned char piece[65536];
    for (int got; (got = input.read(piece, sizeof piece)) > 0;)
        bytes.insert(bytes.end(), piece, piece + got);
    return bytes;
}

} // namespace zopIO
