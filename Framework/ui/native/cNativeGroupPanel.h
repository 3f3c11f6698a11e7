#pragma once

#include "platform/toolkit/DropDown.h"
#include "ui/cNativeComponent.h"

#include <memory>

namespace zopUI
{

class cGroupPanel;

// The group box on the desktop: a titled frame (GtkFrame) behind the panel's
// children, whose border and title become the container's insets.
class cNativeGroupPanel : public cNativeContainer
{
public:
    explicit cNativeGroupPanel(cGroupPanel& panel);
    ~cNativeGroupPanel() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    void destroyView() override;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;

private:
    void titleChanged(zopCore::cString const& title);
    void placeFrame();

    std::unique_ptr<platform::toolkit::GroupFrame> mFrame;
};

} // namespace zopUI
