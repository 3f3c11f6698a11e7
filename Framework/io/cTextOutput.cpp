/*
 * Encodes text and hands the bytes to an output stream, checking for short writes. An output made
 * by createForFile also owns the saving of its file: close does it explicitly, and the destructor
 * does it otherwise, unless an exception raised since creation is unwinding.
 */
#include "io/cTextOutput.h"

#include "io/cAtomicFileOutputStream.h"

#include <exception>

namespace zopIO
{

cTextOutput::cTextOutput(std::shared_ptr<cOutputStream> stream) : mStream(std::move(stream))
{
    if (!mStream)
        throw zopCore::cExceptionBase("Stream must not be null.");
}

std::shared_ptr<cTextOutput> cTextOutput::createForFile(cFile const& file, int encoding,
                                                        int byteOrderMarkMode)
{
    // Unbuffered, so that a full disk shows as a short write at once.
    auto output = std::make_shared<cTextOutput>(std::make_shared<cAtomicFileOutputStream>(file, 0));
    output->setEncoding(encoding);
    output->mThrowOnError = true;
    output->mCloseWhenDestroyed = true;
    // A count rather than a flag: an output made while one exception is already unwinding starts
    // at 1 and is still saved, and only a second exception stops it.
    output->mUncaughtExceptions = std::uncaught_exceptions();
    bool utf16 = output->mEncoding == kUTF16LittleEndian || output->mEncoding == kUTF16BigEndian;
    if (byteOrderMarkMode == 0 || (byteOrderMarkMode == 2 && utf16))
        output->writeByteOrderMark();
    return output;
}

cTextOutput::~cTextOutput()
{
    if (!mCloseWhenDestroyed || std::uncaught_exceptions() > mUncaughtExceptions)
        return;
    try
    {
        mStream->close();
    }
    catch (zopCore::cExceptionBase const&)
    {
        // A destructor cannot report it; callers that must know call close.
    }
}

// Kinds 0 and 1 are kept as given, so getEncoding returns them although encode treats them like 2.
void cTextOutput::setEncoding(int encoding)
{
    if (encoding < 0 || encoding > kUTF16BigEndian)
        throw zopCore::cExceptionBase("Unknown text encoding " + std::to_string(encoding) + ".");
    mEncoding = encoding;
}

// Encoding U+FEFF like any text yields the right mark for each kind. A short write throws here
// even without throw-on-error.
void cTextOutput::writeByteOrderMark()
{
    std::string mark = encode(zopCore::cString(std::u16string(1, u'\uFEFF')));
    if (mStream->write(mark.data(), static_cast<int>(mark.size())) != static_cast<int>(mark.size()))
        failShortWrite();
}

void cTextOutput::failShortWrite()
{
    // A file stream that missed bytes fails its flush with the file and the
    // system's reason; other streams get the plain statement.
    mStream->flush();
    throw zopCore::cExceptionBase("The text could not be written whole.");
}

// For UTF-16, U+20AC becomes AC 20 in little-endian and 20 AC in big-endian; a surrogate pair is
// written as two units in order.
std::string cTextOutput::encode(zopCore::cString const& text) const
{
    if (mEncoding != kUTF16LittleEndian && mEncoding != kUTF16BigEndian)
        return text.toStdString();
    std::string bytes;
    bytes.reserve(text.utf16().size() * 2);
    for (char16_t unit : text.utf16())
    {
        char high = static_cast<char>(unit >> 8);
        char low = static_cast<char>(unit & 0xFF);
        bytes += mEncoding == kUTF16LittleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

void cTextOutput::print(zopCore::cString const& text)
{
    std::string bytes = encode(text);
    if (bytes.empty())
        return;
    if (mStream->write(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()) &&
        mThrowOnError)
        failShortWrite();
}

void cTextOutput::printLine(zopCore::cString const& text)
{
    print(text + "\n");
}

void cTextOutput::close()
{
    // Cleared first, so that the destructor does not try again after a close that threw.
    mCloseWhenDestroyed = false;
    mStream->close();
}

} // namespace zopIO
