#pragma once

#include "io/cFile.h"
#include "io/cZipEntryOutput.h"

namespace zopIO
{

// An archive entry whose bytes are read from a file when the archive is
// written. An empty name takes the file's name and extension; a file with an
// empty path yields no entry.
class cZipEntryFileOutput : public cZipEntryOutput
{
public:
    static constexpr int64_t kMaxFileSize = 0x7fffffff;

    cZipEntryFileOutput(cFile file, bool binary, zopCore::cString const& name = {});

    // The file's bytes; a file larger than kMaxFileSize throws
    // "cZipEntryFileOutput::loadFile - File size too big".
    std::optional<std::vector<unsigned char>> loadData() const override;
    // The file read as a stream, with the same size limit.
    std::shared_ptr<cInputStream> openData() const override;

private:
    cFile mFile;
};

} // namespace zopIO
