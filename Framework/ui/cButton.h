#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color4.h"
#include "ui/cComponent.h"

#include <memory>

namespace zopUI
{

// A push button: a title with its colour, and the default-button flag (a
// focused button answers the Return key). Its peer fires the action event on
// every accepted click.
class cButton : public cComponent
{
public:
    explicit cButton(zopCore::cString const& text);
    ~cButton() override;

    zopCore::EventBase<> actionEvent;
    zopCore::EventBase<zopCore::cString const&> textChanged;
    zopCore::EventBase<zopMath::Color4<float> const&> textColorChanged;
    zopCore::EventBase<bool> focusedChanged;

    zopCore::cString text() const { return mText; }
    void setText(zopCore::cString const& text);
    // Clear (all zero) means the platform's own title colour.
    zopMath::Color4<float> textColor() const { return mTextColor; }
    void setTextColor(zopMath::Color4<float> const& color);
    bool focused() const { return mFocused; }
    void setFocused(bool focused);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopCore::cString mText;
    zopMath::Color4<float> mTextColor = zopMath::Color4<float>::kClear;
    bool mFocused = false;
};

// The small stop button beside progress displays; the inverted flag asks the
// peer for the stop image in inverted colours (for dark backgrounds).
class cStopProgressButton : public cButton
{
public:
    explicit cStopProgressButton(bool inverted);

    bool isInverted() const { return mInverted; }

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    bool mInverted;
};

} // namespace zopUI
