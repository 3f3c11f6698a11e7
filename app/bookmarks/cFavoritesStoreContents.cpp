#include "app/bookmarks/cFavoritesStoreContents.h"

#include "io/cPath.h"

#include <sys/stat.h>

namespace Quoravex
{

namespace
{

zopIO::cPath childPath(zopIO::cPath const& parent, std::string const& name)
{
    return zopIO::cPath(parent, zopIO::cPath(zopCore::cString(name + "/")));
}

void addFolders(json11::Json const& folder, zopIO::cPath const& parent, sStoreContents& contents)
{
    zopIO::cPath const path = childPath(parent, folder["name"].string_value());
    contents.mFolders.insert(path.text());
    for (json11::Json const& child : folder["directories"].array_items())
        addFolders(child, path, contents);
}

} // namespace

sFileStamp sFileStamp::of(std::string const& path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
            static_cast<uint64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

sStoreContents sStoreContents::of(json11::Json::array const& states, json11::Json const& directory)
{
    sStoreContents contents;
    for (json11::Json const& state : states)
        contents.mIdentifiers.insert(state["identifier"].string_value());
    if (directory.is_object())
        addFolders(directory, zopIO::cPath(), contents);
    return contents;
}

} // namespace Quoravex
