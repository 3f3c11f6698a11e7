#pragma once

#include "io/cFile.h"

#include <vector>

namespace zopIO
{

// The entries of a folder (or of a file's folder), listed when the iterator is
// made. Flags: 1 descends
// into sub-folders, 2 lists folders too (without it they are skipped), 4 gives
// paths relative to the folder instead of absolute ones. An entry is listed when
// there is no filter or the filter accepts it.
class cFileIterator
{
public:
    enum Flags
    {
        kRecursive = 1,
        kIncludeFolders = 2,
        kRelativePaths = 4,
    };

    cFileIterator(cFile const& folder, cFile::Filter const& filter, int flags);

    bool hasNext() const { return mNext < mPaths.size(); }
    cUNCPath next() { return hasNext() ? mPaths[mNext++] : cUNCPath(); }
    std::vector<cUNCPath> const& getPaths() const { return mPaths; }

private:
    std::vector<cUNCPath> mPaths;
    size_t mNext = 0;
};

} // namespace zopIO
