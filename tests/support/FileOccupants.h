#pragma once

// What may stand where a store's file should be: things that are no file (set
// aside whole by the store) and files the user may not read (left as they are).
// Each is made at a path and recognised there, or at the name it was set aside
// under, afterwards. Tests run as root: a file's mode binds root only without the
// capabilities that override it (cWithoutFileModeOverride).

#include "WithoutFileModeOverride.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace file_occupants
{

enum class Kind
{
    kNamedPipe,
    kLinkToADevice, // a link to /dev/zero, which never ends
    kFolder,        // holding a file of the user's
    kModeZeroFile,
    kOtherUsersFile, // another user's, readable by that user only (0600)
};

struct sCase
{
    char const* mName;
    Kind mKind;
    bool mSetAside;    // no file: set aside whole; else left as it is
    char const* mTold; // what the user is told of it
};

inline constexpr sCase kCases[] = {
    {"NamedPipe", Kind::kNamedPipe, true, "is a named pipe, not a file"},
    {"LinkToADevice", Kind::kLinkToADevice, true, "is a link to a device, not a file"},
    {"Folder", Kind::kFolder, true, "is a folder, not a file"},
    {"ModeZeroFile", Kind::kModeZeroFile, false, "cannot be read: Permission denied"},
    {"OtherUsersFile", Kind::kOtherUsersFile, false, "cannot be read: Permission denied"},
};

// The user of the other user's file: nobody's.
inline constexpr uid_t kOtherUser = 65534;

inline std::string readAll(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the thing at the path; a file holds the content. False when it could
// not be made (another user's file needs root).
inline bool make(std::filesystem::path const& path, Kind kind, std::string const& content)
{
    std::filesystem::create_directories(path.parent_path());
    switch (kind)
    {
    case Kind::kNamedPipe:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::kLinkToADevice:
        std::filesystem::create_symlink("/dev/zero", path);
        return true;
    case Kind::kFolder:
        std::filesystem::create_directory(path);
        std::ofstream(path / "mine") << content;
        return true;
    case Kind::kModeZeroFile:
        std::ofstream(path, std::ios::binary) << content;
        return ::chmod(path.c_str(), 0) == 0;
    case Kind::kOtherUsersFile:
        std::ofstream(path, std::ios::binary) << content;
        return ::chmod(path.c_str(), 0600) == 0 && ::chown(path.c_str(), kOtherUser, kOtherUser) == 0;
    }
    return false;
}

// Whether the thing at the path is the one make() put there, whole.
inline ::testing::AssertionResult isWhole(std::filesystem::path const& path, Kind kind,
                                          std::string const& content)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return ::testing::AssertionFailure() << path << " is gone";
    bool whole = false;
    switch (kind)
    {
    case Kind::kNamedPipe:
        whole = S_ISFIFO(info.st_mode);
        break;
    case Kind::kLinkToADevice:
        whole = S_ISLNK(info.st_mode) && std::filesystem::read_symlink(path) == "/dev/zero";
        break;
    case Kind::kFolder:
        whole = S_ISDIR(info.st_mode) && readAll(path / "mine") == content &&
                std::distance(std::filesystem::directory_iterator(path), {}) == 1;
        break;
    case Kind::kModeZeroFile:
        whole = S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0 && readAll(path) == content;
        break;
    case Kind::kOtherUsersFile:
        whole = S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0600 && info.st_uid == kOtherUser &&
                readAll(path) == content;
        break;
    }
    if (whole)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is not as it was made (mode " << std::oct
                                         << info.st_mode << ", owner " << std::dec << info.st_uid << ")";
}

} // namespace file_occupants
