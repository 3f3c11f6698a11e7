#include "ui/cNativeColorChooser.h"

#include "ui/cColorChooser.h"

namespace zopUI
{

sColorPanelSetup cNativeColorChooser::setupFor(cColorChooser const& chooser)
{
    sColorPanelSetup setup;
    setup.color = chooser.currentColor();
    setup.showsAlpha = chooser.isAlphaEnabled();
    // Without an opacity control the user cannot see or change the alpha, so
    // the panel works on the opaque colour.
    if (!setup.showsAlpha)
        setup.color.alpha = 1.0f;
    auto const& named = chooser.availableColors();
    if (named.empty())
        return setup;
    setup.listName = chooser.availableColorsPaletteName();
    if (setup.listName.isEmpty())
        setup.listName = kDefaultListName;
    // Each colour goes before the previous one.
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        setup.list.push_back({it->first, it->second});
    return setup;
}

void cNativeColorChooser::showColorChooser()
{
    auto const chooser = mChooser.lock();
    if (!chooser)
        return;
    showPanel(setupFor(*chooser));
    mClosed = false;
}

void cNativeColorChooser::colorPicked(zopMath::Color4<float> const& color)
{
    if (auto chooser = mChooser.lock())
        chooser->setCurrentColor(color);
}

} // namespace zopUI
