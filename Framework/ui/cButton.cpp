/*
 * Keeps a button's title, colour and focus flag, with setters that pass the field, the new value
 * and its event to changeProperty.
 */
#include "ui/cButton.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cButton::cButton(zopCore::cString const& text) : cComponent(false), mText(text) {}

cButton::~cButton() = default;

void cButton::setText(zopCore::cString const& text)
{
    changeProperty(mText, text, textChanged);
}

void cButton::setTextColor(zopMath::Color4<float> const& color)
{
    changeProperty(mTextColor, color, textColorChanged);
}

void cButton::setFocused(bool focused)
{
    changeProperty(mFocused, focused, focusedChanged);
}

std::shared_ptr<cNativeComponent> cButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createButton(*this);
}

cStopProgressButton::cStopProgressButton(bool inverted) : cButton(zopCore::cString()), mInverted(inverted) {}

// Overridden again so that the factory receives the derived type and its peer can ask for
// isInverted; the inherited version would create an ordinary button.
std::shared_ptr<cNativeComponent> cStopProgressButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createStopProgressButton(*this);
}

} // namespace zopUI
