/*
 * Turns a chooser's settings into a request for a platform file panel, runs the panel and writes
 * the confirmed paths back to the chooser. The three show methods share one path: reset the filter
 * index, lock the chooser, fill the request, call the virtual runPanel and end in finish, which
 * picks the exit status. Saving adds a loop, since the path the panel confirmed can be changed by
 * the naming rules and may then need a question of its own. The static helpers hold the rules for
 * names and extensions and keep no state.
 */
#include "ui/cNativeFileChooser.h"

#include "io/cFile.h"
#include "ui/cFileChooser.h"
#include "utilities/cExtensionFileFilter.h"

namespace zopUI
{
namespace
{
// Looks at the last part of the path only, so a dot in a folder's name does not count. The callers
// treat the result as having no leading dot.
zopCore::cString extensionOf(zopCore::cString const& path)
{
    return zopIO::cPath(path).getFilename().getExtension();
}
} // namespace

zopCore::cString cNativeFileChooser::typesName(std::vector<FilterPtr> const& filters)
{
    zopCore::cString name;
    // Filters without a description are passed over and add no comma: "Notes", "" and "Text" give
    // "Notes, Text".
    for (auto const& filter : filters)
        if (!filter->description().isEmpty())
            name += (name.isEmpty() ? zopCore::cString() : zopCore::cString(", ")) + filter->description();
    return name;
}

std::vector<zopCore::cString> cNativeFileChooser::allowedTypes(std::vector<FilterPtr> const& filters)
{
    // Filters may list ".txt" or "txt"; both come out as "txt". An extension listed by two filters
    // appears twice.
    std::vector<zopCore::cString> types;
    for (auto const& filter : filters)
        for (auto const& extension : filter->extensions())
            types.push_back(extension.startsWith(".") ? extension.substring(1) : extension);
    return types;
}

int64_t cNativeFileChooser::filterIndexOf(std::vector<FilterPtr> const& filters, zopCore::cString const& path)
{
    zopCore::cString const extension = extensionOf(path);
    // Without this test a filter listing an empty extension would match every name that has none.
    if (extension.isEmpty())
        return -1;
    for (size_t i = 0; i < filters.size(); ++i)
        for (auto const& candidate : filters[i]->extensions())
        {
            // Both spellings are compared without the dot. With filters {".txt"} and {"md",
            // "TXT"}, the path "a.TXT" gives 0, because the first match wins.
            zopCore::cString const bare = candidate.startsWith(".") ? candidate.substring(1) : candidate;
            if (bare.equalsIgnoreCase(extension))
                return static_cast<int64_t>(i);
        }
    return -1;
}

std::pair<zopCore::cString, zopCore::cString>
cNativeFileChooser::splitSuggestedPath(zopIO::cUNCPath const& path)
{
    if (path.isEmpty())
        return {};
    zopIO::cPath const local = path.getPath();
    // For a folder the name stays empty, so the panel has no file name to propose.
    if (local.isDirectory())
        return {path.toString(), {}};
    return {local.getParent().toString(), local.getFilename().toString()};
}

zopCore::cString cNativeFileChooser::withRequiredType(zopCore::cString const& path, FilterPtr const& filter)
{
    // The list holds just this filter, so 0 is the only index that means a match.
    if (!filter || filter->extensions().empty() || filterIndexOf({filter}, path) == 0)
        return path;
    zopCore::cString required = filter->extensions().front();
    if (!required.startsWith("."))
        required = zopCore::cString(".") + required;
    // The extension is added, not exchanged: with a filter for "txt" and "md", "a.md" stays as it
    // is and "a.pdf" becomes "a.pdf.txt".
    return path + required;
}

zopCore::cString cNativeFileChooser::savedPath(zopCore::cString const& confirmed,
                                               sFilePanelRequest const& request, FilterPtr const& format)
{
    // The doubled extension has to be looked for first. Once ".pdf" were added to "notes.qbm.qbm",
    // the double would no longer stand at the end and would not be found.
    zopCore::cString const path = withoutDoubledExtension(confirmed, request.fileName);
    return format ? withRequiredType(path, format) : path;
}

zopCore::cString cNativeFileChooser::withoutDoubledExtension(zopCore::cString const& path,
                                                             zopCore::cString const& proposedName)
{
    // Only the proposed name's extension counts, so "a.tar.tar" typed over a proposed "x.qbm" is
    // left alone.
    zopCore::cString const extension = extensionOf(proposedName);
    if (extension.isEmpty())
        return path;
    zopCore::cString const doubled = zopCore::cString(".") + extension + "." + extension;
    // The length test comes first so that the start of the substring cannot be negative.
    if (path.length() <= doubled.length() ||
        !path.substring(path.length() - doubled.length()).equalsIgnoreCase(doubled))
        return path;
    return path.substring(0, path.length() - extension.length() - 2);
}

zopCore::ExitStatus cNativeFileChooser::showOpenDialog(cComponent* parent)
{
    // Cleared before the panel runs, so a cancelled dialog does not leave the index of an earlier
    // one.
    mSelectedFilterIndex = -1;
    // Locked once and held until the method returns, so the chooser cannot go away while the panel
    // is open. If it is already gone, the panel still runs with an almost empty request.
    auto const chooser = mChooser.lock();
    sFilePanelRequest request;
    request.kind = cFileChooser::kOpenDialog;
    request.parent = parent;
    if (chooser)
    {
        request.title = chooser->title();
        request.multiple = chooser->multiSelectEnabled();
        request.allowedTypes = allowedTypes(chooser->filters());
        request.typesName = typesName(chooser->filters());
        request.accessory = chooser->accessoryComponent();
    }
    return finish(chooser, runPanel(request), false);
}

zopCore::ExitStatus cNativeFileChooser::showSaveAsDialog(cComponent* parent, zopIO::cUNCPath const& suggested)
{
    mSelectedFilterIndex = -1;
    auto const chooser = mChooser.lock();
    sFilePanelRequest request;
    request.kind = cFileChooser::kSaveDialog;
    request.parent = parent;
    // Without a parent the panel opens where the platform likes.
    if (parent)
        std::tie(request.directory, request.fileName) = splitSuggestedPath(suggested);
    if (chooser)
    {
        request.title = chooser->title();
        request.allowedTypes = allowedTypes(chooser->filters());
        request.typesName = typesName(chooser->filters());
        // One entry is added per filter, even for an empty description, so that the format index
        // the panel returns is also an index into the chooser's filters.
        if (chooser->filters().size() >= 2)
            for (auto const& filter : chooser->filters())
                request.formats.push_back(filter->description());
    }
    for (;;)
    {
        auto result = runPanel(request);
        // A confirmed result without paths must leave here, before front() is called on it. finish
        // still answers confirmed for it and sets an empty selection.
        if (!result || result->paths.empty())
            return finish(chooser, result, false);
        result->paths.resize(1);
        zopCore::cString const confirmed = result->paths.front();
        // Stays null when the panel offered no format or the index is out of range; then no
        // extension is required.
        FilterPtr format;
        if (chooser && result->format && *result->format < chooser->filters().size())
            format = chooser->filters()[*result->format];
        // The request's file name is the one this round's panel proposed, so a repeated round is
        // judged by its own proposal.
        zopCore::cString const saved = savedPath(confirmed, request, format);
        // The panel asked before replacing the file it confirmed, not one
        // under the name the rules made of it.
        if (saved == confirmed || !zopIO::cFile(saved).exists() || confirmReplace(saved, parent))
        {
            result->paths.front() = saved;
            return finish(chooser, result, false);
        }
        // Kept: back to the panel, which proposes the name as it was typed.
        std::tie(request.directory, request.fileName) = splitSuggestedPath(zopIO::cUNCPath(confirmed));
    }
}

zopCore::ExitStatus cNativeFileChooser::showDirectoryDialog(cComponent* parent, zopCore::cString const& title)
{
    mSelectedFilterIndex = -1;
    auto const chooser = mChooser.lock();
    sFilePanelRequest request;
    request.kind = cFileChooser::kDirectoryDialog;
    request.parent = parent;
    // A title passed by the caller wins; the chooser's own is used only when that one is empty.
    request.title = title.isEmpty() && chooser ? chooser->title() : title;
    if (chooser)
    {
        request.multiple = chooser->multiSelectEnabled();
        request.accessory = chooser->accessoryComponent();
    }
    return finish(chooser, runPanel(request), true);
}

zopCore::ExitStatus cNativeFileChooser::finish(std::shared_ptr<cFileChooser> const& chooser,
                                               std::optional<sFilePanelResult> const& result, bool folders)
{
    if (!result)
        return zopCore::kExitStatusCancel;
    // With the chooser gone there is nowhere to write the paths, yet the user did confirm, so the
    // status says so.
    if (!chooser)
        return zopCore::kExitStatusConfirmed;
    std::vector<zopIO::cFile> files;
    // Folders are given a closing slash once: "/d/a" becomes "/d/a/", and "/d/a/" stays.
    for (auto const& path : result->paths)
        files.emplace_back(folders && !path.endsWith("/") ? path + "/" : path);
    chooser->setSelectedFiles(std::move(files));
    // Found from the first path's extension, not from the format chosen in the panel: if two
    // filters list the same extension, the earlier one is reported.
    if (!result->paths.empty())
        mSelectedFilterIndex = filterIndexOf(chooser->filters(), result->paths.front());
    return zopCore::kExitStatusConfirmed;
}

} // namespace zopUI
