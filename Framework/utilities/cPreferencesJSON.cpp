#include "utilities/cPreferencesJSON.h"

#include "core/SystemReason.h"
#include "core/cExceptionBase.h"
#include "io/FileCheck.h"
#include "io/cAtomicFileOutputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFolderLock.h"
#include "platform/foundation/SystemLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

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
// keeps the plain ".damaged" name, later ones are numbered. Empty, with the
// reason, when it cannot be moved.
std::string setAside(std::string const& path, std::string& reason)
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
        {
            reason = std::generic_category().message(errno);
            return {};
        }
    }
    reason = "every name for a kept copy is taken";
    return {};
}

// What a file held: its object, or why it has none.
struct sFileContent
{
    enum class State
    {
        kRead,
        kDamaged,    // not a JSON object
        kTooLarge,   // past kMaximumFileBytes
        kNotAFile,   // a folder, a pipe, a device ...: mDetail says which
        kUnreadable, // mDetail gives the reason
    };
    State mState = State::kRead;
    json11::Json::object mValues;
    std::string mDetail;
};

// What is wrong with a file that is set aside, as the sentence naming it goes
// on; the log keeps the technical words for a damaged one.
std::string describe(sFileContent const& content, bool forLog = false)
{
    switch (content.mState)
    {
    case sFileContent::State::kTooLarge:
        return "is larger than " + std::to_string(cPreferencesJSON::kMaximumFileBytes >> 20) + " MiB";
    case sFileContent::State::kNotAFile:
        return "is " + content.mDetail + ", not a file";
    default:
        return forLog ? "is not a JSON object" : "is damaged";
    }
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
    zopIO::sFileCheck const check = zopIO::checkFile(file.localPath());
    if (check.mKind == zopIO::sFileCheck::Kind::kMissing)
        return content;
    content.mDetail = check.mWhat;
    if (check.mKind != zopIO::sFileCheck::Kind::kFile)
    {
        content.mState = check.mKind == zopIO::sFileCheck::Kind::kNotAFile ? sFileContent::State::kNotAFile
                                                                           : sFileContent::State::kUnreadable;
        return content;
    }
    std::optional<std::string> text;
    try
    {
        text = readBounded(file);
    }
    catch (zopCore::cExceptionBase const& e)
    {
        content.mState = sFileContent::State::kUnreadable;
        content.mDetail = e.what();
        return content;
    }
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

// The text as the end of a sentence: with its full stop.
std::string withFullStop(std::string text)
{
    if (!text.ends_with('.'))
        text += '.';
    return text;
}

constexpr char kLeftAloneLog[] = "; it is left as it is, and nothing is saved over it.";
constexpr char kLeftAloneText[] =
    " It was left as it is: the default settings are used, and changes to them are not saved.";

// What a read found: the values, and why nothing may be saved over the file
// when it was left as it is (empty when it was read or set aside).
struct sRead
{
    json11::Json::object mValues;
    std::string mLeftAlone;
};

// Reads the file, moving it aside when it cannot be used and leaving it alone
// when it cannot be read or moved; what the user is to be told about that goes
// to the problem, when given.
sRead readOrSetAside(zopIO::cFile const& file, std::string* problem = nullptr)
{
    sFileContent content = readObject(file);
    if (content.mState == sFileContent::State::kRead)
        return {std::move(content.mValues), {}};
    std::string const path = file.localPath();
    std::string const named = "The preferences file \"" + path + "\" ";
    auto const tell = [&](std::string const& logged, std::string const& told)
    {
        platform::foundation::writeSystemLog("Preferences file " + path + " " + logged);
        if (problem)
            *problem = named + told;
    };
    if (content.mState == sFileContent::State::kUnreadable)
    {
        tell("cannot be read (" + content.mDetail + ")" + kLeftAloneLog,
             "cannot be read: " + withFullStop(content.mDetail) + kLeftAloneText);
        return {{}, named + "cannot be read (" + content.mDetail + "), so nothing is saved over it."};
    }
    std::string reason;
    std::string const aside = setAside(path, reason);
    std::string const what = describe(content);
    if (aside.empty())
    {
        tell(describe(content, true) + " and cannot be set aside (" + reason + ")" + kLeftAloneLog,
             what + ", so it was not read, and it cannot be set aside: " + withFullStop(reason) +
                 kLeftAloneText);
        return {{}, named + what + " and cannot be set aside (" + reason + "), so nothing is saved over it."};
    }
    tell(describe(content, true) + "; kept as " + aside + ", starting empty.",
         what + ", so it was not read. It was kept as \"" + aside + "\", and the default settings are used.");
    return {};
}

// What a member adds to an object's text: its key, ": ", its value and the ", "
// before the next member (or, for one of them, the braces).
int64_t memberBytes(std::string const& key, json11::Json const& value)
{
    return static_cast<int64_t>(json11::Json(key).dump().size() + value.dump().size()) + 4;
}

// The values with the changes laid over them, as many as keep the file within
// kMaximumFileBytes: those that add least go first, so that one large change
// keeps no other out; the others are refused.
struct sFitted
{
    json11::Json::object mValues;
    std::vector<cPreferencesJSON::sRefusal> mRefused;
};

sFitted fit(json11::Json::object values, json11::Json::object const& changes)
{
    int64_t bytes = 0;
    for (auto const& [key, value] : values)
        bytes += memberBytes(key, value);
    struct sChange
    {
        int64_t mGrowth;
        std::string const* mKey;
        json11::Json const* mValue;
    };
    std::vector<sChange> order;
    for (auto const& [key, value] : changes)
    {
        auto const old = values.find(key);
        order.push_back({memberBytes(key, value) - (old == values.end() ? 0 : memberBytes(key, old->second)),
                         &key, &value});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](sChange const& a, sChange const& b) { return a.mGrowth < b.mGrowth; });
    sFitted fitted;
    for (sChange const& change : order)
    {
        if (bytes + change.mGrowth > cPreferencesJSON::kMaximumFileBytes)
        {
            fitted.mRefused.push_back({*change.mKey, bytes + change.mGrowth});
            continue;
        }
        bytes += change.mGrowth;
        values[*change.mKey] = *change.mValue;
    }
    fitted.mValues = std::move(values);
    return fitted;
}

// A size past the bound as the user reads it, in MiB rounded up.
std::string mebibytes(int64_t bytes)
{
    constexpr int64_t kMiB = int64_t(1) << 20;
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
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
    {
        std::lock_guard lock(mMutex);
        mListener = nullptr; // the application that listens is going
    }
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
                                                 (content.mState == sFileContent::State::kUnreadable
                                                      ? "cannot be read (" + content.mDetail + ")"
                                                      : describe(content, true)) +
                                                 "; it is ignored.");
        return;
    }
    try
    {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            return;
        zopIO::cFolderLock lock(folder.string());
        zopIO::removeStaleSaves(mFile.localPath());
        removeEmptyFile(mFile.localPath());
        sRead read = readOrSetAside(mFile, &mLoadProblem);
        mFileLeftAlone = !read.mLeftAlone.empty();
        mSaved = read.mValues;
        mValues = std::move(read.mValues);
    }
    catch (...)
    {
        // The folder cannot be locked, for one: nothing is read or saved.
        std::string const reason = zopCore::currentExceptionAsBase().what();
        platform::foundation::writeSystemLog("Preferences file " + mFile.localPath() + " cannot be read (" +
                                             reason + ")" + kLeftAloneLog);
        mLoadProblem = "The preferences file \"" + mFile.localPath() +
                       "\" cannot be read: " + withFullStop(reason) + kLeftAloneText;
        mFileLeftAlone = true;
    }
}

zopCore::cString cPreferencesJSON::takeLoadProblem()
{
    std::lock_guard lock(mMutex);
    return zopCore::cString(std::exchange(mLoadProblem, std::string()));
}

void cPreferencesJSON::setProblemListener(ProblemListener listener)
{
    std::lock_guard lock(mMutex);
    mListener = std::move(listener);
}

void cPreferencesJSON::tellOnce(bool cPreferencesJSON::*told, std::string const& problem)
{
    ProblemListener listener;
    {
        std::lock_guard lock(mMutex);
        if (std::exchange(this->*told, true))
            return;
        listener = mListener;
    }
    if (listener)
        listener(zopCore::cString(problem));
}

void cPreferencesJSON::flush()
{
    if (mFileLeftAlone)
    {
        std::lock_guard lock(mMutex);
        mPending.clear();
        return;
    }
    std::vector<sRefusal> refused;
    try
    {
        refused = saveWhatFits();
    }
    catch (...)
    {
        tellOnce(&cPreferencesJSON::mFailureTold, "Your preferences could not be saved: " +
                                                      std::string(zopCore::currentExceptionAsBase().what()) +
                                                      "\nSaving is tried again at the next change.");
        throw;
    }
    {
        std::lock_guard lock(mMutex);
        mFailureTold = false;
    }
    for (sRefusal const& refusal : refused)
        platform::foundation::writeSystemLog("Preferences file " + mFile.localPath() + ": the change of \"" +
                                             refusal.mKey + "\" was not saved: with it the file would take " +
                                             std::to_string(refusal.mBytes) + " bytes, more than " +
                                             std::to_string(kMaximumFileBytes) + ".");
    if (!refused.empty())
        tellOnce(&cPreferencesJSON::mRefusalTold,
                 "A change to your preferences could not be kept: with it the preferences file \"" +
                     mFile.localPath() + "\" would take " + mebibytes(refused.front().mBytes) +
                     ", more than the " + std::to_string(kMaximumFileBytes >> 20) +
                     " MiB it may hold. That setting keeps the value it had; your other changes were saved.");
}

std::vector<cPreferencesJSON::sRefusal> cPreferencesJSON::saveWhatFits()
{
    std::lock_guard saveLock(mSaveMutex);
    json11::Json::object changes;
    json11::Json::object values;
    {
        std::lock_guard lock(mMutex);
        changes.swap(mPending);
        if (changes.empty())
            return {};
        values = mSaved;
    }
    sFitted fitted;
    try
    {
        std::filesystem::path path(mFile.localPath());
        makePrivateFolders(path.parent_path());
        zopIO::cFolderLock folderLock(path.parent_path().string());
        // What other processes saved since this store read the file wins over
        // this store's old view, and this store's changes win over both.
        sRead current = readOrSetAside(mFile);
        if (!current.mLeftAlone.empty())
            throw zopCore::cExceptionBase(current.mLeftAlone);
        for (auto const& [key, value] : current.mValues)
            values[key] = value;
        fitted = fit(std::move(values), changes);
        std::string text = json11::Json(fitted.mValues).dump();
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
    for (auto const& [key, value] : fitted.mValues)
        if (mPending.count(key) == 0)
            mValues[key] = value;
    // A refused key goes back to its saved value, or away when it had none.
    for (sRefusal const& refusal : fitted.mRefused)
        if (mPending.count(refusal.mKey) == 0 && fitted.mValues.count(refusal.mKey) == 0)
            mValues.erase(refusal.mKey);
    mSaved = std::move(fitted.mValues);
    return std::move(fitted.mRefused);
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
        if (mFileLeftAlone)
            return;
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
