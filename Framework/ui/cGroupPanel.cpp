/*
 * Passes title changes through changeProperty together with titleChanged, and takes the group
 * box's peer from the native component factory.
 */
#include "ui/cGroupPanel.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

void cGroupPanel::setText(zopCore::cString const& title)
{
    changeProperty(mTitle, title, titleChanged);
}

std::shared_ptr<cNativeComponent> cGroupPanel::createNativeComponent()
{
    return cNativeComponentFactory::get().createGroupPanel(*this);
}

} // namespace zopUI
