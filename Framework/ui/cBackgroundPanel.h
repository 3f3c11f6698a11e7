#pragma once

#include "core/EventBase.h"
#include "ui/cContainer.h"

namespace zopUI
{

// A panel with a frame line in a border colour; the clear colour draws none.
class cBackgroundPanel : public cPanel
{
public:
    zopCore::EventBase<Color const&> borderColorChanged;

    Color getBorderColor() const { return mBorderColor; }
    void setBorderColor(Color const& color);
    void clearBorderColor() { setBorderColor(kClear); }

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    Color mBorderColor = kClear;
};

} // namespace zopUI
