/*
 * Pairs a label with an exchangeable component in a border layout that is created only after the
 * panel's own peer.
 */
#include "ui/cLabeledComponent.h"

#include "ui/cBorderLayoutManager.h"
#include "ui/cLabel.h"

namespace zopUI
{

cLabeledComponent::cLabeledComponent(zopCore::cString const& text, ComponentPtr component, int labelPosition,
                                     int gap)
    : mLabel(std::make_shared<cLabel>(text)), mLabelPosition(labelPosition), mGap(gap)
{
    // mLayout is still empty here, so this only stores the reference.
    setComponent(std::move(component));
}

void cLabeledComponent::setComponent(ComponentPtr component)
{
    bool const placed = getNativeComponent() && mLayout;
    // The old component must leave the panel before mComponent is overwritten, as that is the
    // reference used to remove it.
    if (mComponent && placed)
        removeComponent(mComponent);
    mComponent = std::move(component);
    if (mComponent && placed)
    {
        mLayout->addComponent(mComponent, 0);
        initializeChildren();
    }
}

void cLabeledComponent::initialize()
{
    cPanel::initialize();
    // mLayout doubles as the "already built" mark. It is private, so an override of initializeUI
    // has to call this class's version, or the mark stays unset and setComponent never places
    // anything.
    if (!mLayout)
        initializeUI();
}

void cLabeledComponent::initializeUI()
{
    mLayout = std::make_shared<cBorderLayoutManager>(mGap);
    setLayoutManager(mLayout);
    mLayout->setStretchComponents(false);
    mLabel->setTextAlignment(zopGraphics::kAlignVerticalCenter);
    mLabel->setTransparentBackgroundEnabled(true);
    mLayout->addComponent(mLabel, mLabelPosition);
    if (mComponent)
        mLayout->addComponent(mComponent, 0);
    initializeChildren();
}

void cLabeledComponent::initializeChildren()
{
    // Children that already have a peer are skipped, so replacing the component does not
    // initialize the label again.
    for (ComponentPtr const& child : getComponents())
        if (!child->getNativeComponent())
            child->initialize();
}

} // namespace zopUI
