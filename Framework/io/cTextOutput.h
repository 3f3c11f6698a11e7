#pragma once

#include "core/cString.h"
#include "io/cFile.h"
#include "io/cOutputStream.h"

#include <memory>

namespace zopIO
{

// Text written to a byte stream in an encoding.
//
// Encoding kinds: 0, 1 and 2 write UTF-8; 3 writes UTF-16 little-endian and 4
// UTF-16 big-endian; other kinds are refused. Byte-order-mark modes for
// `createForFile`: 0 always writes a mark (EF BB BF, FF FE or FE FF), 1 never,
// 2 only for the UTF-16 kinds.
//
// With throw-on-error set a short write throws: the file stream's failure with
// the file and the system's reason ("Cannot write the file "PATH": No space
// left on device."), for other streams "The text could not be written whole.";
// without it short writes are ignored. It is off for the plain constructor and on for
// outputs made by `createForFile`. Either way a file made by `createForFile`
// that missed bytes is never saved: its close fails and the old file stays.
class cTextOutput
{
public:
    enum Encoding
    {
        kUTF8 = 2,
        kUTF16LittleEndian = 3,
        kUTF16BigEndian = 4,
    };

    // Writes no byte-order mark.
    explicit cTextOutput(std::shared_ptr<cOutputStream> stream);
    // A file that is saved as a whole: the text goes to a new file that replaces
    // the old one when the output is closed or destroyed normally; destroyed while
    // an exception passes through, the output leaves the old file untouched.
    // Opening problems are thrown by the file stream, and so is a mark the file
    // did not take.
    static std::shared_ptr<cTextOutput> createForFile(cFile const& file, int encoding, int byteOrderMarkMode);
    static std::shared_ptr<cTextOutput> make(cFile const& file, int encoding, int byteOrderMarkMode)
    {
        return createForFile(file, encoding, byteOrderMarkMode);
    }
    ~cTextOutput();
    cTextOutput(cTextOutput const&) = delete;
    cTextOutput& operator=(cTextOutput const&) = delete;

    void setEncoding(int encoding);
    int getEncoding() const { return mEncoding; }
    void setThrowOnError(bool throwOnError) { mThrowOnError = throwOnError; }

    void print(zopCore::cString const& text);
    void printLine(zopCore::cString const& text);
    void println(zopCore::cString const& text) { printLine(text); }
    // Flushes and closes the stream; for a file this saves it. Throws when that
    // fails.
    void close();

private:
    void writeByteOrderMark();
    [[noreturn]] void failShortWrite();
    std::string encode(zopCore::cString const& text) const;

    std::shared_ptr<cOutputStream> mStream;
    int mEncoding = kUTF8;
    bool mThrowOnError = false;
    bool mCloseWhenDestroyed = false;
    int mUncaughtExceptions = 0;
};

} // namespace zopIO
