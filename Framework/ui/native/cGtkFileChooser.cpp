/*
 * Translates a file request into the toolkit's panel options, runs the panel and translates the
 * choice back. Before the panel runs, an accessory component is put into a host panel whose widget
 * goes along with the options. That host is kept in the object between calls and is replaced on
 * the next run.
 */
#include "ui/native/cGtkFileChooser.h"

#include "platform/toolkit/ChooserPanels.h"
#include "ui/cComponent.h"
#include "ui/cContainer.h"
#include "ui/cFileChooser.h"

#include <gtk/gtk.h>

namespace zopUI
{
namespace
{
// Kinds other than save and directory, unknown numbers included, fall back to an open panel.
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

// The accessory shows in a panel of its own: the component keeps its size
// (its preferred size while it has none) and sits at the panel's origin.
GtkWidget* cGtkFileChooser::hostAccessory(std::shared_ptr<cComponent> const& accessory)
{
    // The old host lets go of its components first, so an accessory used twice is free before it
    // joins a new host. This also runs when there is no accessory now.
    if (mAccessoryHost)
        mAccessoryHost->removeAllComponents();
    mAccessoryHost.reset();
    if (!accessory)
        return nullptr;
    Bounds const bounds = accessory->getBounds();
    Size size{bounds.width, bounds.height};
    // One missing dimension discards both: bounds of 300 by 0 give the full preferred size, not a
    // width of 300.
    if (size.width <= 0 || size.height <= 0)
        size = accessory->getPreferredSize();
    mAccessoryHost = std::make_shared<cPanel>();
    mAccessoryHost->initialize();
    mAccessoryHost->setBounds({0, 0, size.width, size.height});
    accessory->initialize();
    mAccessoryHost->addComponent(accessory);
    accessory->setBounds({0, 0, size.width, size.height});
    mAccessoryHost->setDisplayable(true);
    // The handle is read only after the host has been made displayable, and it may still be null.
    // The size request keeps GTK from allotting less than the component's size.
    auto* const widget = static_cast<GtkWidget*>(mAccessoryHost->getNativeHandle());
    if (widget)
        gtk_widget_set_size_request(widget, size.width, size.height);
    return widget;
}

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
    options.accessory = hostAccessory(request.accessory);
    auto const choice = platform::toolkit::runFilePanel(options);
    // No choice comes back as an empty optional, which differs from a result with an empty path
    // list.
    if (!choice)
        return std::nullopt;
    sFilePanelResult result;
    for (auto const& path : choice->paths)
        result.paths.emplace_back(zopCore::cString(path));
    // A negative format means none was picked, so the result's format keeps its default; the check
    // also stops -1 from becoming a huge size_t.
    if (choice->format >= 0)
        result.format = size_t(choice->format);
    return result;
}

bool cGtkFileChooser::confirmReplace(zopCore::cString const& path, cComponent* parent)
{
    return platform::toolkit::confirmReplace(
        path.toStdString(), parent ? static_cast<GtkWidget*>(parent->getNativeHandle()) : nullptr);
}

} // namespace zopUI
