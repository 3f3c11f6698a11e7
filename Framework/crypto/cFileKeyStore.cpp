#include "crypto/cFileKeyStore.h"

#include "core/cExceptionBase.h"
#include "crypto/Base64Text.h"
#include "io/cFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace zopCrypto
{

namespace
{

constexpr char kFirstLine[] = "ZOPKeyStore 1";

[[noreturn]] void fail(std::string const& message)
{
    throw zopCore::cExceptionBase(zopCore::cString(message));
}

std::string encodeText(std::string const& text)
{
    return encodeBase64({reinterpret_cast<unsigned char const*>(text.data()), text.size()},
                        Base64Alphabet::Standard);
}

// One "name secret" line, both in Base64; false when the line is malformed.
bool parseLine(std::string const& line, std::map<std::string, Bytes>& items)
{
    std::size_t space = line.find(' ');
    if (space == std::string::npos)
        return false;
    auto name = decodeBase64(std::string_view(line).substr(0, space), Base64Alphabet::Standard);
    auto secret = decodeBase64(std::string_view(line).substr(space + 1), Base64Alphabet::Standard);
    if (!name || !secret)
        return false;
    items[std::string(name->begin(), name->end())] = std::move(*secret);
    return true;
}

void writeAll(int fd, std::string const& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Cannot write the key store");
        done += static_cast<std::size_t>(n);
    }
}

// The file's bytes; empty with `missing` set when there is no file. Anything but
// a regular file (a FIFO would block, a device could be endless) and a file
// beyond the size limit are refused.
std::string readStoreFile(std::filesystem::path const& file, bool& missing)
{
    missing = false;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        // Only a missing file is an empty store: one that is there but cannot be
        // read must not be replaced by the next save, which would lose its items.
        missing = errno == ENOENT;
        if (missing)
            return {};
        fail("Cannot read the key store");
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        fail("The key store is not a regular file");
    }
    std::string text;
    char buffer[65536];
    while (true)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            ::close(fd);
            fail("Cannot read the key store");
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > cFileKeyStore::kMaximumFileSize)
        {
            ::close(fd);
            fail("The key store file is too large");
        }
    }
    ::close(fd);
    return text;
}

} // namespace

cFileKeyStore::cFileKeyStore(std::filesystem::path file) : mFile(std::move(file))
{
    // Opening clears what a save killed halfway left behind, when the folder is
    // there; a folder that cannot be locked now is cleared at the next change,
    // which reports the failure.
    std::error_code error;
    if (!std::filesystem::is_directory(mFile.parent_path(), error))
        return;
    try
    {
        zopIO::cFolderLock lock(mFile.parent_path().string());
        zopIO::removeStaleSaves(mFile.string());
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
}

std::filesystem::path cFileKeyStore::defaultLocation()
{
    std::filesystem::path base;
    if (char const* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (char const* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        fail("No configuration folder for the key store");
    return base / "Quoravex" / "keystore";
}

cFileKeyStore::Items cFileKeyStore::load() const
{
    Items items;
    bool missing = false;
    std::istringstream in(readStoreFile(mFile, missing));
    if (missing)
        return items;
    std::string line;
    if (!std::getline(in, line) || line != kFirstLine)
        fail("The key store file is damaged");
    while (std::getline(in, line))
        if (!line.empty() && !parseLine(line, items))
            fail("The key store file is damaged");
    return items;
}

void cFileKeyStore::save(Items const& items) const
{
    std::ostringstream text;
    text << kFirstLine << '\n';
    for (auto const& [name, secret] : items)
        text << encodeText(name) << ' ' << encodeBase64(secret, Base64Alphabet::Standard) << '\n';

    std::string temporary = zopIO::savingPrefix(mFile.string()) + "XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail("Cannot write the key store");
    try
    {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        writeAll(fd, text.str());
        if (::fsync(fd) != 0)
            fail("Cannot write the key store");
    }
    catch (...)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), mFile.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        fail("Cannot write the key store");
    }
}

std::shared_ptr<cKeyStoreItem> cFileKeyStore::findItem(zopCore::cString const& name) const
{
    std::lock_guard lock(mMutex);
    Items items = load();
    auto found = items.find(name.toStdString());
    if (found == items.end())
        return nullptr;
    return std::make_shared<cKeyStoreItem>(name, found->second);
}

void cFileKeyStore::setItem(zopCore::cString const& name, Bytes secret)
{
    std::lock_guard lock(mMutex);
    std::filesystem::path folder = mFile.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder))
    {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    // Read, change and write under the folder's lock: another process's save
    // between the read and the write would otherwise be lost.
    zopIO::cFolderLock folderLock(folder.empty() ? std::string(".") : folder.string());
    zopIO::removeStaleSaves(mFile.string());
    Items items = load();
    items[name.toStdString()] = std::move(secret);
    save(items);
}

} // namespace zopCrypto
