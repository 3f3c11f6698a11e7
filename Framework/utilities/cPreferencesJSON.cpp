#include "utilities/cPreferencesJSON.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFolderLock.h"
#include "platform/foundation/SystemLog.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zopUtilities
{

namespace
{

// Creates the missing folders of the path, each private to the user.
void makePrivateFolders(std::filesystem::path const& folder)
{
    if (folder.empty() || std::filesystem::is_directory(folder))
        return;
    makePrivateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        int const error = errno;
        std::string text = "Cannot create the folder \"";
        text += folder.string();
        text += "\": ";
        text += zopCore::systemReason(error).toStdString();
        text += '.';
        throw zopCore::cExceptionBase(text);
    }
}

std::optional<json11::Json> memberAtPath(json11::Json::object const& values, std::string const& keyPath)
{
    json11::Json::object const* object = &values;
    size_t start = 0;
    while (true)
    {
        size_t slash = keyPath.find('/', start);
        auto it = object->find(
            keyPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (it == object->end())
            return std::nullopt;
        if (slash == std::string::npos)
            return it->second;
        if (!it->second.is_object())
            return std::nullopt;
        object = &it->second.object_items();
        start = slash + 1;
    }
}

// Moves a damaged file aside under a name no other damaged copy has: the first
// keeps the plain ".damaged" name, later ones are numbered.
std::string setAside(std::string const& path)
{
    for (int number = 1; number < 10000; ++number)
    {
        std::string aside = path + ".damaged";
        if (number > 1)
        {
            aside += '.';
            aside += std::to_string(number);
        }
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// What a file held: its object, or why it has none.
struct sFileContent
{
    enum class State
    {
        kRead,
        kDamaged,  // not a JSON object
        kTooLarge, // past kMaximumFileBytes
    };
    State mState = State::kRead;
    json11::Json::object mValues;
};

std::string const& describe(sFileContent::State state)
{
    static std::string const kDamaged = "is not a JSON object";
    static std::string const kTooLarge =
        "is larger than " + std::to_string(cPreferencesJSON::kMaximumFileBytes >> 20) + " MiB";
    return state == sFileContent::State::kTooLarge ? kTooLarge : kDamaged;
}

// The file's bytes, or none when it holds more than kMaximumFileBytes; a larger
// file is not read at all, one that grows while it is read no further than that.
std::optional<std::string> readBounded(zopIO::cFile const& file)
{
    zopIO::cFileInputStream stream(file, 0);
    int64_t const size = stream.available();
    if (size > cPreferencesJSON::kMaximumFileBytes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    char piece[65536];
    while (int const got = stream.read(piece, sizeof piece))
    {
        if (static_cast<int64_t>(bytes.size()) + got > cPreferencesJSON::kMaximumFileBytes)
            return std::nullopt;
        bytes.append(piece, static_cast<size_t>(got));
    }
    return bytes;
}

// The object the file holds: empty when the file is missing or empty.
sFileContent readObject(zopIO::cFile const& file)
{
    sFileContent content;
    if (!file.exists())
        return content;
    std::optional<std::string> const text = readBounded(file);
    if (!text)
    {
        content.mState = sFileContent::State::kTooLarge;
        return content;
    }
    if (text->empty())
        return content;
    std::string error;
    json11::Json json = json11::Json::parse(*text, error);
    if (!error.empty() || !json.is_object())
        content.mState = sFileContent::State::kDamaged;
    else
        content.mValues = json.object_items();
    return content;
}

// Reads the file, moving it aside when it cannot be used; what the user is to
// be told about that goes to the problem, when given.
json11::Json::object readOrSetAside(zopIO::cFile const& file, std::string* problem = nullptr)
{
    sFileContent content = readObject(file);
    if (content.mState == sFileContent::State::kRead)
        return std::move(content.mValues);
    std::string const path = file.localPath();
    std::string const aside = setAside(path);
    std::string const what = describe(content.mState);
    platform::foundation::writeSystemLog("Preferences file " + path + " " + what + "; kept as " + aside +
                                         ", starting empty.");
    if (problem)
        *problem = "The preferences file \"" + path + "\" " + what +
                   ", so it was not read. It was kept as \"" + aside +
                   "\", and the default settings are used.";
    return {};
}

// An empty file is what an older version's first save left when it was killed
// before writing anything: it held no setting, so it goes and the defaults
// apply.
void removeEmptyFile(std::string const& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return;
    if (::unlink(path.c_str()) == 0)
        platform::foundation::writeSystemLog("Preferences file " + path +
                                             " was empty (its first save was interrupted): starting from the "
                                             "defaults, no setting was lost.");
}

} // namespace

cPreferencesJSON::cPreferencesJSON(zopIO::cFile file, bool readOnly)
    : mFile(std::move(file)), mReadOnly(readOnly)
{
    load();
}

cPreferencesJSON::~cPreferencesJSON()
{
    stopSaver();
    try
    {
        flush();
    }
    catch (...)
    {
        platform::foundation::writeSystemLog("Preferences file " + mFile.localPath() +
                                             " not saved: " + zopCore::currentExceptionAsBase().what());
    }
}

void cPreferencesJSON::load()
{
    std::filesystem::path folder = std::filesystem::path(mFile.localPath()).parent_path();
    if (mReadOnly)
    {
        sFileContent content = readObject(mFile);
        if (content.mState == sFileContent::State::kRead)
            mValues = std::move(content.mValues);
        else
            platform::foundation::writeSystemLog("Preferences file " + mFile.localPath() + " " +
                                                 describe(content.mState) + "; it is ignored.");
        return;
    }
    if (!std::filesystem::is_directory(folder))
        return;
    zopIO::cFolderLock lock(folder.string());
    zopIO::removeStaleSaves(mFile.localPath());
    removeEmptyFile(mFile.localPath());
    mValues = readOrSetAside(mFile, &mLoadProblem);
}

zopCore::cString cPreferencesJSON::takeLoadProblem()
{
    std::lock_guard lock(mMutex);
    return zopCore::cString(std::exchange(mLoadProblem, std::string()));
}

void cPreferencesJSON::flush()
{
    std::lock_guard saveLock(mSaveMutex);
    json11::Json::object changes;
    json11::Json::object merged;
    {
        std::lock_guard lock(mMutex);
        changes.swap(mPending);
        if (changes.empty())
            return;
        merged = mValues;
    }
    try
    {
        std::filesystem::path path(mFile.localPath());
        makePrivateFolders(path.parent_path());
        zopIO::cFolderLock folderLock(path.parent_path().string());
        // What other processes saved since this store read the file wins over
        // this store's old view, and this store's changes win over both.
        for (auto const& [key, value] : readOrSetAside(mFile))
            merged[key] = value;
        for (auto const& [key, value] : changes)
            merged[key] = value;
        std::string text = json11::Json(merged).dump();
        // The next start would set a larger file aside with every setting in it.
        if (static_cast<int64_t>(text.size()) > kMaximumFileBytes)
            throw zopCore::cExceptionBase("The preferences would take " + std::to_string(text.size()) +
                                          " bytes, more than the " + std::to_string(kMaximumFileBytes >> 20) +
                                          " MiB a preferences file may have: " + path.string());
        // Readable and writable by the user only, an older file too; set on the
        // new file itself, so a link in the file's place changes nothing
        // elsewhere (it is replaced by the file).
        zopIO::cAtomicFileOutputStream out(mFile, 65536, 0600, zopIO::cAtomicFileOutputStream::kPrivate);
        // A write the file did not take whole fails the close, with the reason.
        out.write(text.data(), static_cast<int>(text.size()));
        out.close();
    }
    catch (...)
    {
        std::lock_guard lock(mMutex);
        for (auto const& [key, value] : changes)
            mPending.emplace(key, value); // a newer change of the key stays
        throw;
    }
    std::lock_guard lock(mMutex);
    for (auto const& [key, value] : merged)
        if (mPending.count(key) == 0)
            mValues[key] = value;
}

void cPreferencesJSON::runSaver()
{
    std::unique_lock lock(mMutex);
    uint64_t seen = 0;
    while (true)
    {
        mChanged.wait(lock, [&] { return mStopping || mGeneration != seen; });
        // The rest of the burst joins this save.
        mChanged.wait_for(lock, kSaveDelay, [&] { return mStopping; });
        if (mStopping)
            return; // the destructor saves what is left
        seen = mGeneration;
        lock.unlock();
        try
        {
            flush();
        }
        catch (...)
        {
            // Kept pending: the next change or the destructor tries again.
            platform::foundation::writeSystemLog("Preferences file " + mFile.localPath() +
                                                 " not saved: " + zopCore::currentExceptionAsBase().what());
        }
        lock.lock();
    }
}

void cPreferencesJSON::stopSaver()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    if (mSaver.joinable())
        mSaver.join();
}

json11::Json cPreferencesJSON::getJSON(zopCore::cString const& key) const
{
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key.toStdString());
    return it == mValues.end() ? json11::Json() : it->second;
}

void cPreferencesJSON::setJSON(zopCore::cString const& key, json11::Json const& value)
{
    if (mReadOnly)
        throw zopCore::cExceptionBase("Preferences file is read-only: " + mFile.localPath());
    {
        std::lock_guard lock(mMutex);
        mValues[key.toStdString()] = value;
        mPending[key.toStdString()] = value;
        ++mGeneration;
        if (!mSaver.joinable() && !mStopping)
            mSaver = std::thread([this] { runSaver(); });
    }
    mChanged.notify_all();
}

json11::Json::object cPreferencesJSON::getValues() const
{
    std::lock_guard lock(mMutex);
    return mValues;
}

bool cPreferencesJSON::hasContent() const
{
    std::lock_guard lock(mMutex);
    return !mValues.empty();
}

bool cPreferencesJSON::has(zopCore::cString const& key) const
{
    std::lock_guard lock(mMutex);
    return mValues.count(key.toStdString()) > 0;
}

bool cPreferencesJSON::getBool(zopCore::cString const& key, bool defaultValue) const
{
    json11::Json value = getJSON(key);
    return value.is_bool() ? value.bool_value() : defaultValue;
}

zopCore::cString cPreferencesJSON::getString(zopCore::cString const& key,
                                             zopCore::cString const& defaultValue) const
{
    json11::Json value = getJSON(key);
    return value.is_string() ? zopCore::cString(value.string_value()) : defaultValue;
}

zopCore::cString cPreferencesJSON::getStringAtPath(zopCore::cString const& keyPath,
                                                   zopCore::cString const& defaultValue) const
{
    std::lock_guard lock(mMutex);
    std::optional<json11::Json> value = memberAtPath(mValues, keyPath.toStdString());
    return value && value->is_string() ? zopCore::cString(value->string_value()) : defaultValue;
}

void cPreferencesJSON::setBool(zopCore::cString const& key, bool value)
{
    setJSON(key, json11::Json(value));
}

void cPreferencesJSON::setPreference(zopCore::cString const& key, zopCore::cString const& value)
{
    setJSON(key, json11::Json(value.toStdString()));
}

} // namespace zopUtilities
