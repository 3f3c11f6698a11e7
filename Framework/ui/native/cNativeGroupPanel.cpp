/*
 * Places a titled frame behind a group panel's children and turns the frame's margins into the
 * container's insets. createView sets up both from the panel's current state, after which title
 * and bounds changes are applied to the existing frame. Changes that come while there is no frame
 * are skipped, since createView reads the panel again.
 */
#include "ui/native/cNativeGroupPanel.h"

#include "platform/toolkit/FrameContainer.h"
#include "ui/cGroupPanel.h"
#include "ui/native/cGtkView.h"
#include "ui/native/cNativePanel.h"

namespace zopUI
{

using platform::toolkit::GroupFrame;

cNativeGroupPanel::cNativeGroupPanel(cGroupPanel& panel) : cNativeContainer(panel)
{
    panel.titleChanged.connect(this, [this](zopCore::cString const& title) { titleChanged(title); });
}

cNativeGroupPanel::~cNativeGroupPanel()
{
    if (auto panel = std::static_pointer_cast<cGroupPanel>(getComponent()))
        panel->titleChanged.disconnect(this);
}

// The frame is the first view of the container, so the children draw over it.
std::unique_ptr<cNativeView> cNativeGroupPanel::createView()
{
    auto const panel = std::static_pointer_cast<cGroupPanel>(getComponent());
    auto view = makeContainerView();
    mFrame = std::make_unique<GroupFrame>(panel ? panel->text().toStdString() : std::string());
    // The container only gets a reference to the frame; this peer keeps the ownership.
    if (auto* container = static_cast<cGtkView&>(*view).viewAs<platform::toolkit::FrameContainer>())
        container->addSubview(*mFrame);
    if (panel)
        mFrame->setFrame({0, 0, double(panel->getBounds().width), double(panel->getBounds().height)});
    auto const margins = mFrame->margins();
    setInsets({margins.left, margins.top, margins.right, margins.bottom});
    return view;
}

void cNativeGroupPanel::destroyView()
{
    // The container's view goes first, so the frame it holds as a subview outlives it.
    cNativeContainer::destroyView();
    mFrame.reset();
}

void cNativeGroupPanel::boundsChanged(Bounds const& bounds, Bounds const& old)
{
    cNativeContainer::boundsChanged(bounds, old);
    placeFrame();
}

void cNativeGroupPanel::placeFrame()
{
    auto const panel = getComponent();
    if (!mFrame || !panel)
        return;
    Bounds const bounds = panel->getBounds();
    mFrame->setFrame({0, 0, double(bounds.width), double(bounds.height)});
}

void cNativeGroupPanel::titleChanged(zopCore::cString const& title)
{
    if (!mFrame)
        return;
    mFrame->setTitle(title.toStdString());
    // The margins are read after the title is set, because the title takes part in them; the
    // insets would otherwise belong to the old title.
    auto const margins = mFrame->margins();
    setInsets({margins.left, margins.top, margins.right, margins.bottom});
}

} // namespace zopUI
