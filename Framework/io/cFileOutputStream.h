#pragma once

#include "io/cFile.h"
#include "io/cOutputStream.h"

#include <vector>

namespace zopIO
{

// Writes a file. Mode 0 appends to an existing file, mode 1 empties it; a missing
// file is created together with its missing folders. Throws
// cOutputStreamException "Can not open file for write: " + the absolute path when
// the file cannot be opened, and "Can not write file: " + the path when flushing
// or closing fails (a full disk is never reported as success). A write the file
// did not take whole makes every later `flush` and `close` fail the same way, so
// a caller that missed the short count still learns of it, and
// cAtomicFileOutputStream never puts a partial file in place of the old one.
//
// Mode 1 destroys the old content before the new one is complete: files saved
// for the user are written through cAtomicFileOutputStream instead.
class cFileOutputStream : public cBufferableOutputStream
{
public:
    enum Mode
    {
        kAppend = 0,
        kTruncate = 1,
    };

    cFileOutputStream(cFile const& file, int mode, int bufferSize = 0);
    ~cFileOutputStream() override;
    cFileOutputStream(cFileOutputStream const&) = delete;
    cFileOutputStream& operator=(cFileOutputStream const&) = delete;

    int write(void const* bytes, int n) override;
    void flush() override;
    void close() override;
    void setBufferSize(int size) override;

    cFile const& getFile() const { return mFile; }

protected:
    struct sDescriptor
    {
        int fd;
    };

    // Takes over an open descriptor; `file` names the file in messages.
    cFileOutputStream(cFile const& file, sDescriptor descriptor, int bufferSize);
    int descriptor() const { return mFD; }
    [[noreturn]] void failWrite() const;

private:
    bool writeAll(void const* bytes, size_t n);
    bool flushBuffer();

    cFile mFile;
    int mFD = -1;
    bool mFailed = false;
    std::vector<unsigned char> mBuffer;
};

} // namespace zopIO
