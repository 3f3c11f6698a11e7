#pragma once

#include "ui/cNativeFileChooser.h"

#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace zopUI
{

class cPanel;

// The file panels on the desktop: GtkFileChooserNative, run modally over the
// parent's window; an open or folder panel with an accessory component is the
// toolkit's file dialog, which shows it below the file list.
class cGtkFileChooser : public cNativeFileChooser
{
public:
    using cNativeFileChooser::cNativeFileChooser;

protected:
    std::optional<sFilePanelResult> runPanel(sFilePanelRequest const& request) override;
    bool confirmReplace(zopCore::cString const& path, cComponent* parent) override;

private:
    // The widget of a new panel holding the accessory; null without one.
    GtkWidget* hostAccessory(std::shared_ptr<cComponent> const& accessory);

    std::shared_ptr<cPanel> mAccessoryHost;
};

} // namespace zopUI
