#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "graphics/cTextRegion.h"
#include "math/Color4.h"
#include "ui/cComponent.h"

#include <memory>

namespace zopUI
{

// A non-editable text with alignment, line breaking, colour, an optional
// transparent background, wrapping over several lines and a hyperlink look.
class cLabel : public cComponent
{
public:
    explicit cLabel(zopCore::cString const& text);
    ~cLabel() override;

    zopCore::EventBase<zopCore::cString const&> textChanged;
    zopCore::EventBase<zopGraphics::Alignment> textAlignmentChanged;
    zopCore::EventBase<LineBreakMode> lineBreakModeChanged;
    zopCore::EventBase<bool> transparentBackgroundChanged;
    zopCore::EventBase<zopMath::Color4<float> const&> textColorChanged;
    zopCore::EventBase<bool> textWrapChanged;
    zopCore::EventBase<bool> hyperlinkChanged;
    // A click on the text of a hyperlink label.
    zopCore::EventBase<> hyperlinkActivated;

    // A label with the alignment and (when given) the font; the second form
    // also makes it transparent.
    static std::shared_ptr<cLabel> make_label(zopCore::cString const& text, zopGraphics::Alignment alignment,
                                              FontPtr const& font);
    static std::shared_ptr<cLabel> make_transparent_label(zopCore::cString const& text,
                                                          zopGraphics::Alignment alignment,
                                                          FontPtr const& font);

    zopCore::cString text() const { return mText; }
    void setText(zopCore::cString const& text);
    zopGraphics::Alignment textAlignment() const { return mAlignment; }
    void setTextAlignment(zopGraphics::Alignment alignment);
    LineBreakMode lineBreakMode() const { return mLineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    bool transparentBackgroundEnabled() const { return mTransparent; }
    // Turning it on also sets background mode 3 (no fill); turning it off
    // leaves the mode.
    void setTransparentBackgroundEnabled(bool transparent);
    // Clear (all zero) means the platform's label colour.
    zopMath::Color4<float> textColor() const { return mTextColor; }
    void setTextColor(zopMath::Color4<float> const& color);
    bool textWrapEnabled() const { return mMultiLine; }
    void setTextWrapEnabled(bool multiLine);
    bool isHyperlink() const { return mHyperlink; }
    void setHyperlink(bool hyperlink);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    zopCore::cString mText;
    zopGraphics::Alignment mAlignment =
        zopGraphics::Alignment(zopGraphics::kAlignLeft | zopGraphics::kAlignBottom);
    LineBreakMode mLineBreakMode = kLineBreakByClipping;
    bool mTransparent = false;
    zopMath::Color4<float> mTextColor = zopMath::Color4<float>::kClear;
    bool mMultiLine = false;
    bool mHyperlink = false;
};

} // namespace zopUI
