#include "io/cFileIterator.h"

namespace zopIO
{

cFileIterator::cFileIterator(cFile const& folder, cFile::Filter const& filter, int flags)
{
    // The folder listFiles lists: the folder itself, or a file's folder.
    cPath absolute = folder.getAbsolutePath().getPath();
    std::string base = folder.isDirectory() ? absolute.text() : absolute.getParent().text();
    if (!base.ends_with("/"))
        base += "/";
    for (auto const& file : folder.listFiles(flags & kRecursive, flags & kIncludeFolders, filter))
    {
        cPath path = file.getAbsolutePath().getPath();
        if (flags & kRelativePaths)
            path = cPath(path.text().substr(base.size()));
        mPaths.emplace_back(path);
    }
}

} // namespace zopIO
