#pragma once

#include "core/EventBase.h"
#include "io/cFile.h"
#include "utilities/cFilter.h"

#include <memory>
#include <vector>

namespace zopUI
{

// What a text field that takes dropped files accepts, and the last file
// dropped on it.
class cDragDropOptions
{
public:
    using FilterPtr = std::shared_ptr<zopUtilities::cFilter<zopIO::cFile>>;

    virtual ~cDragDropOptions() = default;

    zopCore::EventBase<zopIO::cFile const&> fileChanged;

    std::vector<FilterPtr> const& getFilters() const { return mFilters; }
    void setFilters(std::vector<FilterPtr> filters) { mFilters = std::move(filters); }
    // An empty filter is ignored.
    void addFilter(FilterPtr filter);
    // Without filters every file is accepted; else the first filter that
    // accepts it decides.
    bool accepts(zopIO::cFile const& file) const;

    zopIO::cFile getFile() const { return mFile; }
    void setFile(zopIO::cFile const& file);

private:
    std::vector<FilterPtr> mFilters;
    zopIO::cFile mFile;
};

} // namespace zopUI
