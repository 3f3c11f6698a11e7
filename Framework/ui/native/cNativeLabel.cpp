#include "ui/native/cNativeLabel.h"

#include "graphics/cFont.h"
#include "platform/toolkit/LinkLabel.h"
#include "ui/cLabel.h"
#include "ui/native/GtkStyles.h"
#include "ui/native/cGtkInput.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <climits>
#include <string>

namespace zopUI
{

using platform::toolkit::LinkLabel;

namespace
{

// Left wins over centre, centre over right; without any of them the label
// keeps where it was.
float horizontalPlacement(zopGraphics::Alignment alignment, float current)
{
    return alignment & zopGraphics::kAlignLeft               ? 0.0f
           : alignment & zopGraphics::kAlignHorizontalCenter ? 0.5f
           : alignment & zopGraphics::kAlignRight            ? 1.0f
                                                             : current;
}

// Top wins over middle, middle over bottom; without any of them the label
// keeps where it was.
float verticalPlacement(zopGraphics::Alignment alignment, float current)
{
    return alignment & zopGraphics::kAlignTop              ? 0.0f
           : alignment & zopGraphics::kAlignVerticalCenter ? 0.5f
           : alignment & zopGraphics::kAlignBottom         ? 1.0f
                                                           : current;
}

char const* const kBackgroundPrefix = "qrx-label-background-";

// An opaque label with a background colour of its own fills its background
// in it; without one it shows what it stands on.
void showBackground(GtkWidget* widget, cLabel const& model)
{
    cComponent::Color const colour = model.getBackgroundColor();
    bool const fills = !model.transparentBackgroundEnabled() && colour != cComponent::Color::kClear;
    std::string const styleClass = fills ? colourStyleClass(kBackgroundPrefix, ".%s", "background-color: %c;",
                                                            zopMath::Color4<float>(colour))
                                         : std::string();
    setPrefixedStyleClass(widget, kBackgroundPrefix, styleClass);
}

// Pango's ellipsis of a truncating mode: 1 start, 2 middle, 3 end; 0 none.
int ellipsisOf(LineBreakMode mode)
{
    switch (mode)
    {
    case kLineBreakByTruncatingHead:
        return 1;
    case kLineBreakByTruncatingMiddle:
        return 2;
    case kLineBreakByTruncatingTail:
        return 3;
    default:
        return 0;
    }
}

// The label's whole state; the line-break mode wins over the multi-line flag.
// A label hands moves, entries and exits to its producers, and presses and
// releases too unless it is a link, whose clicks are its own; drags never.
sGtkInputOptions labelInput(std::weak_ptr<cLabel> label)
{
    sGtkInputOptions options;
    options.mScroll = false;
    options.mKeys = false;
    options.mModifiersFirst = false;
    options.mPointerFilter = [label](platform::toolkit::sPointerEvent const& event)
    {
        using Kind = platform::toolkit::sPointerEvent::Kind;
        if (event.mKind == Kind::kDrag)
            return true;
        auto const model = label.lock();
        return (event.mKind == Kind::kDown || event.mKind == Kind::kUp) && (!model || model->isHyperlink());
    };
    return options;
}

void applyState(LinkLabel& label, cLabel const& model, sPlacement& placement)
{
    placement.mX = horizontalPlacement(model.textAlignment(), placement.mX);
    placement.mY = verticalPlacement(model.textAlignment(), placement.mY);
    label.setAlignment(placement.mX, placement.mY);
    showBackground(label.widget(), model);
    zopMath::Color4<float> const colour = model.textColor();
    label.setTextColor(colour == zopMath::Color4<float>::kClear, colour.red, colour.green, colour.blue);
    LineBreakMode const mode = model.lineBreakMode();
    label.setLineBreaking(model.textWrapEnabled() || mode <= kLineBreakByCharWrapping,
                          mode == kLineBreakByCharWrapping, ellipsisOf(mode));
    label.setText(model.text().toStdString(), model.isHyperlink());
}

// The text's size in the label's font: the desktop takes a new font into its
// own measure only at its next frame, so the text is measured here.
platform::toolkit::sSize textSize(LinkLabel const& label, cLabel const& model)
{
    auto const font = model.getFont();
    if (!font)
        return label.naturalSize();
    PangoLayout* const layout = gtk_widget_create_pango_layout(label.widget(), model.text().getUTF8());
    PangoFontDescription* const description =
        pango_font_description_copy(pango_context_get_font_description(pango_layout_get_context(layout)));
    if (!font->getName().isEmpty())
        pango_font_description_set_family(description, font->getName().getUTF8());
    if (font->getSize() >= 1)
        pango_font_description_set_size(description, font->getSize() * PANGO_SCALE);
    pango_font_description_set_weight(description, font->isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font->isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    pango_font_description_free(description);
    g_object_unref(layout);
    return {double(width), double(height)};
}

} // namespace

cNativeLabel::cNativeLabel(cComponent& component)
    : cNativeComponent(component), mLabel(std::dynamic_pointer_cast<cLabel>(getComponent()))
{
    auto label = mLabel.lock();
    if (!label)
        return;
    label->textChanged.connect(this, [this](zopCore::cString const&) { labelChanged(); });
    label->textAlignmentChanged.connect(this, [this](zopGraphics::Alignment) { labelChanged(); });
    label->lineBreakModeChanged.connect(this, [this](LineBreakMode) { labelChanged(); });
    label->textColorChanged.connect(this, [this](zopMath::Color4<float> const&) { labelChanged(); });
    label->textWrapChanged.connect(this, [this](bool) { labelChanged(); });
    label->hyperlinkChanged.connect(this, [this](bool) { labelChanged(); });
    label->transparentBackgroundChanged.connect(this, [this](bool) { labelChanged(); });
    label->backgroundColorChanged.connect(this, [this](cComponent::Color const&) { labelChanged(); });
}

cNativeLabel::~cNativeLabel()
{
    if (auto label = mLabel.lock())
    {
        label->textChanged.disconnect(this);
        label->textAlignmentChanged.disconnect(this);
        label->lineBreakModeChanged.disconnect(this);
        label->textColorChanged.disconnect(this);
        label->textWrapChanged.disconnect(this);
        label->hyperlinkChanged.disconnect(this);
        label->transparentBackgroundChanged.disconnect(this);
        label->backgroundColorChanged.disconnect(this);
    }
}

std::unique_ptr<cNativeView> cNativeLabel::createView()
{
    auto control = std::make_unique<LinkLabel>();
    std::weak_ptr<cLabel> weakLabel = mLabel;
    control->setOnLinkActivated(
        [weakLabel]
        {
            if (auto label = weakLabel.lock())
                label->hyperlinkActivated.fire();
        });
    forwardGtkInput(*control, *this, labelInput(mLabel));
    auto view = std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
    // The state is applied once the view is this peer's.
    LinkLabel* label = view->viewAs<LinkLabel>();
    if (auto model = mLabel.lock())
        applyState(*label, *model, mPlacement);
    updateSizes(*label);
    return view;
}

void cNativeLabel::labelChanged()
{
    auto model = mLabel.lock();
    LinkLabel* label = toolkitView<LinkLabel>(*this);
    if (!model || !label)
        return;
    applyState(*label, *model, mPlacement);
    updateSizes(*label);
}

void cNativeLabel::updateFont()
{
    cNativeComponent::updateFont();
    if (LinkLabel const* label = toolkitView<LinkLabel>(*this))
        updateSizes(*label);
}

// One pixel wider than the text, as high as its line; free to grow. A size
// the application gave the label itself is kept.
void cNativeLabel::updateSizes(LinkLabel const& label)
{
    auto model = mLabel.lock();
    if (!model || model->textWrapEnabled())
        return;
    Size const current = model->getPreferredSize();
    if (current != Size{} && current != mMeasuredSize)
        return;
    platform::toolkit::sSize const natural = textSize(label, *model);
    setNativeMaximumSize({INT_MAX, INT_MAX});
    setNativeMinimumSize({5, int(natural.mHeight)});
    mMeasuredSize = {int(natural.mWidth) + 1, int(natural.mHeight)};
    model->setPreferredSize(mMeasuredSize);
    mMeasuredSize = model->getPreferredSize();
}

} // namespace zopUI
