/*
 * Builds the view of a panel as a toolkit frame container inside a GTK view, through a shared
 * factory function.
 */
#include "ui/native/cNativePanel.h"

#include "platform/toolkit/FrameContainer.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

std::unique_ptr<cNativeView> makeContainerView()
{
    return std::make_unique<cGtkView>(std::make_unique<platform::toolkit::FrameContainer>());
}

std::unique_ptr<cNativeView> cNativePanel::createView()
{
    return makeContainerView();
}

} // namespace zopUI
