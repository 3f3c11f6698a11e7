#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cContainer.h"

namespace zopUI
{

// A titled group box; its peer publishes the room the frame and the title take
// as the container's insets.
class cGroupPanel : public cPanel
{
public:
    explicit cGroupPanel(zopCore::cString title = {}) : mTitle(std::move(title)) {}

    zopCore::EventBase<zopCore::cString const&> titleChanged;

    zopCore::cString text() const { return mTitle; }
    void setText(zopCore::cString const& title);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopCore::cString mTitle;
};

} // namespace zopUI
