#pragma once

#include "platform/toolkit/ChooserPanels.h"
#include "ui/cNativeColorChooser.h"

namespace zopUI
{

// The colour panel on the desktop: a GtkColorChooserDialog with the chooser's
// named colours as a fixed palette. The panel's callbacks reach this object
// only while it exists (the panel closes with it).
class cGtkColorChooser : public cNativeColorChooser
{
public:
    explicit cGtkColorChooser(std::shared_ptr<cColorChooser> const& chooser);

protected:
    void showPanel(sColorPanelSetup const& setup) override;

private:
    platform::toolkit::ColorPanel mPanel;
};

} // namespace zopUI
