#pragma once

#include "core/ExitStatus.h"
#include "core/cString.h"
#include "io/cUNCPath.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zopUtilities
{
class cExtensionFileFilter;
}

namespace zopUI
{

class cComponent;
class cFileChooser;

// What a platform file panel is asked to show.
struct sFilePanelRequest
{
    int kind = 0;
    bool multiple = false;
    // The filters' extensions without a leading dot, filter by filter; empty
    // admits every file.
    std::vector<zopCore::cString> allowedTypes;
    // What the panel's list of filters calls those types: the filters'
    // descriptions.
    zopCore::cString typesName;
    // The descriptions offered as the "Format:" choice (save panels with two
    // filters or more).
    std::vector<zopCore::cString> formats;
    zopCore::cString directory;
    zopCore::cString fileName;
    zopCore::cString title;
    cComponent* parent = nullptr;
    std::shared_ptr<cComponent> accessory;
};

// What a confirmed panel chose.
struct sFilePanelResult
{
    std::vector<zopCore::cString> paths;
    // The index of the chosen format, none when the panel offered none.
    std::optional<size_t> format;
};

// Shows the platform's file panels for a file chooser and writes the results
// back on confirmation. This base holds the rules that do not depend on the
// platform; running a panel is the platform's (the headless one cancels).
// The process's working folder is never changed.
class cNativeFileChooser
{
public:
    using FilterPtr = std::shared_ptr<zopUtilities::cExtensionFileFilter>;

    explicit cNativeFileChooser(std::shared_ptr<cFileChooser> const& chooser) : mChooser(chooser) {}
    virtual ~cNativeFileChooser() = default;
    cNativeFileChooser(cNativeFileChooser const&) = delete;
    cNativeFileChooser& operator=(cNativeFileChooser const&) = delete;

    zopCore::ExitStatus showOpenDialog(cComponent* parent);
    zopCore::ExitStatus showSaveAsDialog(cComponent* parent, zopIO::cUNCPath const& suggested);
    zopCore::ExitStatus showDirectoryDialog(cComponent* parent, zopCore::cString const& title);
    // -1 when no filter matched or no dialog ran.
    int64_t selectedFilterIndex() const { return mSelectedFilterIndex; }

    static std::vector<zopCore::cString> allowedTypes(std::vector<FilterPtr> const& filters);
    // The filters' descriptions, separated by commas.
    static zopCore::cString typesName(std::vector<FilterPtr> const& filters);
    // The first filter listing the extension of the path's file name, ignoring
    // case as the panels do; -1 when none does.
    static int64_t filterIndexOf(std::vector<FilterPtr> const& filters, zopCore::cString const& path);
    // The folder and the file name a suggested save path opens the panel at:
    // a path ending in "/" is all folder; otherwise the file name and, when
    // there is one, its parent folder.
    static std::pair<zopCore::cString, zopCore::cString> splitSuggestedPath(zopIO::cUNCPath const& path);
    // The path given the first extension of the chosen format's filter when it
    // has none of that filter's extensions.
    static zopCore::cString withRequiredType(zopCore::cString const& path, FilterPtr const& filter);
    // The path a save panel's confirmed path stands for: a doubled proposed
    // extension dropped, then the chosen format's extension required.
    static zopCore::cString savedPath(zopCore::cString const& confirmed, sFilePanelRequest const& request,
                                      FilterPtr const& format);
    // The path without the last of a doubled extension of the proposed name:
    // the panel selects the proposed name up to its extension, so a name typed
    // with that extension over the selection has it twice ("notes.qbm.qbm").
    static zopCore::cString withoutDoubledExtension(zopCore::cString const& path,
                                                    zopCore::cString const& proposedName);

protected:
    // Runs the panel modally; none when the user cancelled.
    virtual std::optional<sFilePanelResult> runPanel(sFilePanelRequest const& request)
    {
        return std::nullopt;
    }
    // Asks whether the existing file at the path may be replaced; true for
    // Replace. Asked only for a save path the panel did not confirm itself.
    virtual bool confirmReplace(zopCore::cString const& path, cComponent* parent) { return false; }

private:
    zopCore::ExitStatus finish(std::shared_ptr<cFileChooser> const& chooser,
                               std::optional<sFilePanelResult> const& result, bool folders);

    std::weak_ptr<cFileChooser> mChooser;
    int64_t mSelectedFilterIndex = -1;
};

} // namespace zopUI
