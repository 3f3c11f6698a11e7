#include "utilities/cPreferencesJSON.h"

#include "core/cExceptionBase.h"
#include "io/cAtomicFileOutputStream.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cBufferedDocument.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
        throw zopCore::cExceptionBase("Can not create folder: " + folder.string());
}

// The file exists afterwards, readable and writable by the user only; the
// replacing save keeps these permissions.
void makePrivateFile(std::string const& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    bool privateFile = fd >= 0 && ::fchmod(fd, 0600) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!privateFile)
        throw zopCore::cExceptionBase("Can not write file: " + path);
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

} // namespace

cPreferencesJSON::cPreferencesJSON(zopIO::cFile file, bool readOnly)
    : mFile(std::move(file)), mReadOnly(readOnly)
{
    load();
}

void cPreferencesJSON::load()
{
    if (!mFile.exists())
        return;
    std::string text = cBufferedDocument(mFile).getBytes();
    if (text.empty())
        return;
    std::string error;
    json11::Json json = json11::Json::parse(text, error);
    if (error.empty() && json.is_object())
    {
        mValues = json.object_items();
        return;
    }
    std::string path = mFile.localPath();
    if (mReadOnly)
    {
        platform::foundation::writeSystemLog("Preferences file " + path +
                                             " is not a JSON object; it is ignored.");
        return;
    }
    std::error_code moveError;
    std::filesystem::rename(path, path + ".damaged", moveError);
    platform::foundation::writeSystemLog("Preferences file " + path + " is not a JSON object; kept as " +
                                         path + ".damaged, starting empty.");
}

void cPreferencesJSON::save() const
{
    if (mReadOnly)
        throw zopCore::cExceptionBase("Preferences file is read-only: " + mFile.localPath());
    std::filesystem::path path(mFile.localPath());
    makePrivateFolders(path.parent_path());
    makePrivateFile(path.string());
    std::string text = json11::Json(mValues).dump();
    zopIO::cAtomicFileOutputStream out(mFile);
    if (out.write(text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size()))
        throw zopCore::cExceptionBase("Can not write file: " + path.string());
    out.close();
}

json11::Json cPreferencesJSON::getJSON(zopCore::cString const& key) const
{
    std::lock_guard lock(mMutex);
    auto it = mValues.find(key.toStdString());
    return it == mValues.end() ? json11::Json() : it->second;
}

void cPreferencesJSON::setJSON(zopCore::cString const& key, json11::Json const& value)
{
    std::lock_guard lock(mMutex);
    json11::Json::object previous = mValues;
    mValues[key.toStdString()] = value;
    try
    {
        save();
    }
    catch (...)
    {
        mValues = std::move(previous);
        throw;
    }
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
