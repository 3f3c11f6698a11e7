#include "ui/cDragDropOptions.h"

#include <algorithm>

namespace zopUI
{

void cDragDropOptions::addFilter(FilterPtr filter)
{
    if (filter)
        mFilters.push_back(std::move(filter));
}

bool cDragDropOptions::accepts(zopIO::cFile const& file) const
{
    return mFilters.empty() || std::any_of(mFilters.begin(), mFilters.end(),
                                           [&file](FilterPtr const& f) { return f->accept(file); });
}

void cDragDropOptions::setFile(zopIO::cFile const& file)
{
    if (file == mFile)
        return;
    mFile = file;
    fileChanged.fire(mFile);
}

} // namespace zopUI
