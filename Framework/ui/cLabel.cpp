/*
 * Builds labels and routes their property changes through changeProperty, handing it the field,
 * the new value and the event that belongs to that field, while the native side comes from the
 * component factory.
 */
#include "ui/cLabel.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

namespace
{
constexpr int kNoBackgroundFill = 3;
}

cLabel::cLabel(zopCore::cString const& text) : cComponent(false), mText(text) {}

cLabel::~cLabel() = default;

std::shared_ptr<cLabel> cLabel::make_label(zopCore::cString const& text, zopGraphics::Alignment alignment,
                                           FontPtr const& font)
{
    // The setters run before the caller receives the label, so no listener of the caller's sees
    // these initial changes. An empty font pointer skips setFont.
    auto label = std::make_shared<cLabel>(text);
    label->setTextAlignment(alignment);
    if (font)
        label->setFont(font);
    return label;
}

std::shared_ptr<cLabel> cLabel::make_transparent_label(zopCore::cString const& text,
                                                       zopGraphics::Alignment alignment, FontPtr const& font)
{
    auto label = make_label(text, alignment, font);
    label->setTransparentBackgroundEnabled(true);
    return label;
}

void cLabel::setText(zopCore::cString const& text)
{
    changeProperty(mText, text, textChanged);
}

void cLabel::setTextAlignment(zopGraphics::Alignment alignment)
{
    changeProperty(mAlignment, alignment, textAlignmentChanged);
}

void cLabel::setLineBreakMode(LineBreakMode mode)
{
    changeProperty(mLineBreakMode, mode, lineBreakModeChanged);
}

void cLabel::setTransparentBackgroundEnabled(bool transparent)
{
    // The background mode is touched only when changeProperty reports true and the new value is
    // on. A call for which it reports false therefore leaves a mode that was set separately in
    // place.
    if (changeProperty(mTransparent, transparent, transparentBackgroundChanged) && transparent)
        setBackgroundMode(kNoBackgroundFill);
}

void cLabel::setTextColor(zopMath::Color4<float> const& color)
{
    changeProperty(mTextColor, color, textColorChanged);
}

void cLabel::setTextWrapEnabled(bool multiLine)
{
    changeProperty(mMultiLine, multiLine, textWrapChanged);
}

void cLabel::setHyperlink(bool hyperlink)
{
    changeProperty(mHyperlink, hyperlink, hyperlinkChanged);
}

std::shared_ptr<cNativeComponent> cLabel::createNativeComponent()
{
    // The label passes itself by reference, so the factory can read its current text, colour and
    // other properties.
    return cNativeComponentFactory::get().createLabel(*this);
}

} // namespace zopUI
