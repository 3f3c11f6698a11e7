#include "ui/cFileChooser.h"

#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeFileChooser.h"

#include <algorithm>

namespace zopUI
{

cFileChooser::~cFileChooser() = default;

void cFileChooser::addFilter(FilterPtr filter)
{
    if (filter)
        mFilters.push_back(std::move(filter));
}

void cFileChooser::setFilters(std::vector<FilterPtr> const& filters)
{
    if (&filters != &mFilters)
        mFilters = filters;
}

cNativeFileChooser& cFileChooser::native()
{
    if (!mNative)
        mNative = cNativeComponentFactory::get().createFileChooser(shared_from_this());
    return *mNative;
}

zopCore::ExitStatus cFileChooser::showOpenDialog(cComponent* parent)
{
    return native().showOpenDialog(parent);
}

zopCore::ExitStatus cFileChooser::showSaveAsDialog(cComponent* parent, zopIO::cUNCPath const& suggested)
{
    return native().showSaveAsDialog(parent, suggested);
}

zopCore::ExitStatus cFileChooser::showDirectoryDialog(zopCore::cString const& title, cComponent* parent)
{
    return native().showDirectoryDialog(parent, title);
}

zopCore::ExitStatus cFileChooser::showDialog(int kind, zopCore::cString const& title,
                                             ComponentPtr const& parent)
{
    switch (kind)
    {
    case kOpenDialog:
        return showOpenDialog(parent);
    case kSaveDialog:
        return showSaveAsDialog(parent, zopIO::cUNCPath());
    case kDirectoryDialog:
        return showDirectoryDialog(title, parent);
    default:
        return zopCore::kExitStatusNone;
    }
}

cFileChooser::FilterPtr cFileChooser::selectedFilter() const
{
    if (!mNative)
        return nullptr;
    int64_t const index = mNative->selectedFilterIndex();
    return index >= 0 && static_cast<size_t>(index) < mFilters.size() ? mFilters[static_cast<size_t>(index)]
                                                                      : nullptr;
}

} // namespace zopUI
