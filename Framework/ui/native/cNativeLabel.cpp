#include "ui/native/cNativeLabel.h"

#include "platform/toolkit/LinkLabel.h"
#include "ui/cLabel.h"
#include "ui/native/cGtkInput.h"
#include "ui/native/cGtkView.h"

namespace zopUI
{

using platform::toolkit::LinkLabel;

namespace
{

float horizontalPlacement(zopGraphics::Alignment alignment)
{
    return alignment & zopGraphics::kAlignRight              ? 1.0f
           : alignment & zopGraphics::kAlignHorizontalCenter ? 0.5f
                                                             : 0.0f;
}

float verticalPlacement(zopGraphics::Alignment alignment)
{
    return alignment & zopGraphics::kAlignBottom           ? 1.0f
           : alignment & zopGraphics::kAlignVerticalCenter ? 0.5f
                                                           : 0.0f;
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

void applyState(LinkLabel& label, cLabel const& model)
{
    label.setAlignment(horizontalPlacement(model.textAlignment()), verticalPlacement(model.textAlignment()));
    zopMath::Color4<float> const colour = model.textColor();
    label.setTextColor(colour == zopMath::Color4<float>::kClear, colour.red, colour.green, colour.blue);
    LineBreakMode const mode = model.lineBreakMode();
    label.setLineBreaking(model.textWrapEnabled() || mode <= kLineBreakByCharWrapping,
                          mode == kLineBreakByCharWrapping, ellipsisOf(mode));
    label.setText(model.text().toStdString(), model.isHyperlink());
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
        applyState(*label, *model);
    return view;
}

void cNativeLabel::labelChanged()
{
    auto model = mLabel.lock();
    LinkLabel* label = toolkitView<LinkLabel>(*this);
    if (!model || !label)
        return;
    applyState(*label, *model);
}

} // namespace zopUI
