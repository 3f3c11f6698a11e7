#pragma once

#include "io/cFile.h"
#include "io/cInputStream.h"

#include <vector>

namespace zopIO
{

// Reads a file. Throws cFileReadException (a cExceptionBase and a cFileError)
// with the system's reason when the file cannot be opened ("Cannot open the
// file "PATH" for reading: No such file or directory.", "…: Is a directory.",
// "…: Not a regular file.") and when the system reports a read error ("Cannot
// read the file "PATH": Input/output error."); an empty path throws a plain
// cExceptionBase.
class cFileInputStream : public cBufferableInputStream
{
public:
    explicit cFileInputStream(cFile const& file, int bufferSize = 0);
    explicit cFileInputStream(zopCore::cString const& path, int bufferSize = 0)
        : cFileInputStream(cFile(path), bufferSize)
    {
    }
    ~cFileInputStream() override;
    cFileInputStream(cFileInputStream const&) = delete;
    cFileInputStream& operator=(cFileInputStream const&) = delete;

    // The file size minus the position; 0 when closed.
    int64_t available() override;
    void close() override;
    // Fills the buffer unless the file ends first.
    int read(void* buffer, int n) override;
    // Reads n bytes from the position without moving the stream or touching its
    // buffer, so several threads may read at once; fewer only where the file
    // ends.
    int readAt(int64_t position, void* buffer, int n) const;
    int64_t getPosition() override { return mFD < 0 ? -1 : mPosition; }
    bool setPosition(int64_t position) override;
    bool canSetPosition() override { return mFD >= 0; }
    int64_t getSize() override;
    void setBufferSize(int size) override;

    cFile const& getFile() const { return mFile; }

private:
    int readFromFile(void* buffer, int n);
    template <class Read>
    int readWhole(void* buffer, int n, Read const& readSome) const;
    void dropBuffer();

    cFile mFile;
    int mFD = -1;
    int64_t mPosition = 0;
    std::vector<unsigned char> mBuffer;
    size_t mBufferStart = 0;
    size_t mBufferEnd = 0;
};

} // namespace zopIO
