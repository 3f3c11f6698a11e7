#include "ui/native/cGtkFileChooser.h"

#include "platform/toolkit/ChooserPanels.h"
#include "ui/cComponent.h"
#include "ui/cFileChooser.h"

namespace zopUI
{
namespace
{
platform::toolkit::sFilePanelOptions::Kind kindOf(int kind)
{
    using Kind = platform::toolkit::sFilePanelOptions::Kind;
    switch (kind)
    {
    case cFileChooser::kSaveDialog:
        return Kind::kSave;
    case cFileChooser::kDirectoryDialog:
        return Kind::kFolder;
    default:
        return Kind::kOpen;
    }
}

std::vector<std::string> toStrings(std::vector<zopCore::cString> const& texts)
{
    std::vector<std::string> strings;
    for (auto const& text : texts)
        strings.push_back(text.toStdString());
    return strings;
}
} // namespace

// The accessory component has no place in the desktop's file panel (a portal
// shows it in another process), so it is not shown.
std::optional<sFilePanelResult> cGtkFileChooser::runPanel(sFilePanelRequest const& request)
{
    platform::toolkit::sFilePanelOptions options;
    options.kind = kindOf(request.kind);
    options.multiple = request.multiple;
    options.extensions = toStrings(request.allowedTypes);
    options.extensionsName = request.typesName.toStdString();
    options.formats = toStrings(request.formats);
    options.folder = request.directory.toStdString();
    options.name = request.fileName.toStdString();
    options.title = request.title.toStdString();
    options.parent = request.parent ? static_cast<GtkWidget*>(request.parent->getNativeHandle()) : nullptr;
    auto const choice = platform::toolkit::runFilePanel(options);
    if (!choice)
        return std::nullopt;
    sFilePanelResult result;
    for (auto const& path : choice->paths)
        result.paths.emplace_back(zopCore::cString(path));
    if (choice->format >= 0)
        result.format = size_t(choice->format);
    return result;
}

} // namespace zopUI
