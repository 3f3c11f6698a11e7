/*
 * Connects the toolkit's colour panel to the framework's colour chooser: showPanel passes the
 * setup down as plain red, green, blue and alpha values, and picks and closing travel back to the
 * base class through callbacks set in the constructor, before any panel is shown.
 */
#include "ui/native/cGtkColorChooser.h"

namespace zopUI
{

cGtkColorChooser::cGtkColorChooser(std::shared_ptr<cColorChooser> const& chooser)
    : cNativeColorChooser(chooser)
{
    mPanel.setOnPicked(
        [this](platform::toolkit::ColorPanel::Rgba const& rgba) {
            colorPicked({rgba[0], rgba[1], rgba[2], rgba[3]});
        });
    mPanel.setOnClosed([this] { panelClosed(); });
}

void cGtkColorChooser::showPanel(sColorPanelSetup const& setup)
{
    std::vector<platform::toolkit::ColorPanel::sNamedColor> list;
    for (auto const& entry : setup.list)
        list.push_back({entry.name.toStdString(),
                        {entry.color.red, entry.color.green, entry.color.blue, entry.color.alpha}});
    auto const& c = setup.color;
    mPanel.show({c.red, c.green, c.blue, c.alpha}, setup.showsAlpha, list, nullptr);
}

} // namespace zopUI
