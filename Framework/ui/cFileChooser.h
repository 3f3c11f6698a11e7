#pragma once

#include "core/ExitStatus.h"
#include "core/cString.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"

#include <memory>
#include <vector>

namespace zopUtilities
{
class cExtensionFileFilter;
}

namespace zopUI
{

class cComponent;
class cNativeFileChooser;

// The toolkit's file dialog: filters and options, then a modal open, save or
// folder dialog over a parent component, and afterwards the chosen files and
// the filter that matched. A dialog answers 4 when confirmed and 3 when
// cancelled; only a confirmed one replaces the results.
class cFileChooser : public std::enable_shared_from_this<cFileChooser>
{
public:
    using FilterPtr = std::shared_ptr<zopUtilities::cExtensionFileFilter>;
    using ComponentPtr = std::shared_ptr<cComponent>;

    enum DialogKind : int32_t
    {
        kOpenDialog = 0,
        kSaveDialog = 1,
        kDirectoryDialog = 2
    };

    cFileChooser() = default;
    virtual ~cFileChooser();
    cFileChooser(cFileChooser const&) = delete;
    cFileChooser& operator=(cFileChooser const&) = delete;

    static std::shared_ptr<cFileChooser> make() { return std::make_shared<cFileChooser>(); }

    // Empty filters are ignored. Their order is that of the format choice.
    void addFilter(FilterPtr filter);
    void setFilters(std::vector<FilterPtr> const& filters);
    std::vector<FilterPtr> const& filters() const { return mFilters; }
    bool multiSelectEnabled() const { return mMultiSelect; }
    void setMultiSelectEnabled(bool enabled) { mMultiSelect = enabled; }
    ComponentPtr accessoryComponent() const { return mAccessory; }
    void setAccessoryComponent(ComponentPtr component) { mAccessory = std::move(component); }
    // The title of the open and save dialogs' windows (and of a folder
    // dialog's given none): what the dialog is for, as the command that opens
    // it says. Without one the desktop names the window after the program.
    zopCore::cString const& title() const { return mTitle; }
    void setTitle(zopCore::cString title) { mTitle = std::move(title); }

    virtual zopCore::ExitStatus showOpenDialog(cComponent* parent);
    virtual zopCore::ExitStatus showSaveAsDialog(cComponent* parent, zopIO::cUNCPath const& suggested);
    virtual zopCore::ExitStatus showDirectoryDialog(zopCore::cString const& title, cComponent* parent);
    zopCore::ExitStatus showOpenDialog(ComponentPtr const& parent) { return showOpenDialog(parent.get()); }
    zopCore::ExitStatus showSaveAsDialog(ComponentPtr const& parent, zopIO::cUNCPath const& suggested)
    {
        return showSaveAsDialog(parent.get(), suggested);
    }
    zopCore::ExitStatus showDirectoryDialog(zopCore::cString const& title, ComponentPtr const& parent)
    {
        return showDirectoryDialog(title, parent.get());
    }
    // Kinds 0 open, 1 save (no suggested path), 2 folder; any other gives 0.
    zopCore::ExitStatus showDialog(int kind, zopCore::cString const& title, ComponentPtr const& parent);
    zopCore::ExitStatus showDialog(int kind, ComponentPtr const& parent)
    {
        return showDialog(kind, {}, parent);
    }

    // The results of the last confirmed dialog; folders end with "/".
    std::vector<zopIO::cFile> const& selectedFiles() const { return mSelectedFiles; }
    void setSelectedFiles(std::vector<zopIO::cFile> files) { mSelectedFiles = std::move(files); }
    // The filter that matched the (first) chosen file; empty when none did.
    FilterPtr selectedFilter() const;
    std::shared_ptr<cNativeFileChooser> nativeFileChooser() const { return mNative; }

private:
    cNativeFileChooser& native();

    bool mMultiSelect = false;
    std::vector<FilterPtr> mFilters;
    std::vector<zopIO::cFile> mSelectedFiles;
    ComponentPtr mAccessory;
    zopCore::cString mTitle;
    std::shared_ptr<cNativeFileChooser> mNative;
};

} // namespace zopUI
