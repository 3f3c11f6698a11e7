/*
 * Sends border colour changes through changeProperty together with the event to fire, and has the
 * factory create the panel's native side.
 */
#include "ui/cBackgroundPanel.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

void cBackgroundPanel::setBorderColor(Color const& color)
{
    changeProperty(mBorderColor, color, borderColorChanged);
}

std::shared_ptr<cNativeComponent> cBackgroundPanel::createNativeComponent()
{
    return cNativeComponentFactory::get().createBackgroundPanel(*this);
}

} // namespace zopUI
