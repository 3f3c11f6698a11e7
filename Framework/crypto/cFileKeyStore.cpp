#include "crypto/cFileKeyStore.h"

#include "core/cExceptionBase.h"
#include "crypto/Base64Text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

} // namespace

cFileKeyStore::cFileKeyStore(std::filesystem::path file) : mFile(std::move(file)) {}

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
    std::ifstream in(mFile, std::ios::binary);
    if (!in)
    {
        // Only a missing file is an empty store: one that is there but cannot be
        // read must not be replaced by the next save, which would lose its items.
        std::error_code error;
        if (!std::filesystem::exists(mFile, error) && !error)
            return items;
        fail("Cannot read the key store");
    }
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

    std::filesystem::path folder = mFile.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder))
    {
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    std::string temporary = mFile.string() + ".XXXXXX";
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
    Items items = load();
    items[name.toStdString()] = std::move(secret);
    save(items);
}

} // namespace zopCrypto
