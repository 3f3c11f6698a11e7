#pragma once

#include "ui/cNativeFileChooser.h"

namespace zopUI
{

// The file panels on the desktop: GtkFileChooserNative, run modally over the
// parent's window.
class cGtkFileChooser : public cNativeFileChooser
{
public:
    using cNativeFileChooser::cNativeFileChooser;

protected:
    std::optional<sFilePanelResult> runPanel(sFilePanelRequest const& request) override;
};

} // namespace zopUI
