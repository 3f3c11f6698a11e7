#pragma once

#include "io/cFile.h"
#include "io/cOutputStream.h"

#include <sys/types.h>
#include <vector>

namespace zopIO
{

// Writes a file. Mode 0 appends to an existing file, mode 1 empties it; a missing
// file is created together with its missing folders. Throws cFileWriteException
// (a cOutputStreamException and a cFileError) with the system's reason:
// "Cannot open the file "PATH" for writing: Permission denied." when the file
// (or a missing folder of it) cannot be made or opened, and "Cannot write the
// file "PATH": No space left on device." when flushing or closing fails (a full
// disk is never reported as success). A write the file did not take whole makes
// every later `flush` and `close` fail the same way, with the reason of that
// write, so a caller that missed the short count still learns of it, and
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
    // An open descriptor, or -1 with the system's error number.
    struct sDescriptor
    {
        int fd;
        int error;
    };

    // Takes over an open descriptor (throws the opening failure for -1); `file`
    // names the file in messages.
    cFileOutputStream(cFile const& file, sDescriptor descriptor, int bufferSize);
    int descriptor() const { return mFD; }
    [[noreturn]] void failWrite(int errorNumber) const;
    // Keeps the first failure's error number; later flushes and closes report it.
    void noteFailure(int errorNumber);

private:
    static sDescriptor openForWrite(cFile const& file, int mode);
    bool writeAll(void const* bytes, size_t n);
    void noteFailedWrite(ssize_t done);
    bool flushBuffer();

    cFile mFile;
    int mFD = -1;
    int mError = 0; // the first failure's error number; 0 while none failed
    std::vector<unsigned char> mBuffer;
};

} // namespace zopIO
