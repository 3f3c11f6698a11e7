#pragma once

#include "core/cString.h"
#include "ui/cContainer.h"

#include <memory>

namespace zopUI
{

class cBorderLayoutManager;
class cLabel;

// A label beside one component, placed by a border layout: the label at its
// border position (0 centre, 1 right, 2 top, 3 bottom, 4 left), the component
// in the centre, both at their preferred sizes.
class cLabeledComponent : public cPanel
{
public:
    cLabeledComponent(zopCore::cString const& text, ComponentPtr component, int labelPosition, int gap);

    std::shared_ptr<cLabel> const& label() const { return mLabel; }
    ComponentPtr const& component() const { return mComponent; }
    // Replaces the labelled component (which may be empty). Once the peer
    // exists the old one leaves the panel and the new one goes to the centre;
    // before, only the reference is kept and initializeUI places it.
    void setComponent(ComponentPtr component);

    // The panel's peer, then (once) initializeUI.
    void initialize() override;
    // Lays out the label and the component and gives both their peers, so
    // that their events (a slider's value changes) work at once.
    virtual void initializeUI();

private:
    void initializeChildren();

    std::shared_ptr<cLabel> mLabel;
    ComponentPtr mComponent;
    int mLabelPosition;
    int mGap;
    std::shared_ptr<cBorderLayoutManager> mLayout;
};

} // namespace zopUI
