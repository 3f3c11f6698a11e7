#pragma once

#include "ui/cNativeComponent.h"

#include <memory>

namespace platform::toolkit
{
class LinkLabel;
}

namespace zopUI
{

class cLabel;

// Where the text sits in the label (0 left or top .. 1 right or bottom).
struct sPlacement
{
    float mX = 0.0f;
    float mY = 0.0f;
};

// The peer of a label: a GTK label that follows text, alignment, line
// breaking, colour and the hyperlink look; a click on the link fires the
// label's hyperlink event. An opaque label fills its background. A single-line label's preferred size is its
// text's. Pointer moves, entries and exits reach the label's mouse listeners, and presses and clicks too
// unless the label is a link.
class cNativeLabel : public cNativeComponent
{
public:
    explicit cNativeLabel(cComponent& component);
    ~cNativeLabel() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    // The text takes another size in another font.
    void updateFont() override;

private:
    void labelChanged();
    // A single-line label takes its text's size as its preferred size.
    void updateSizes(platform::toolkit::LinkLabel const& label);

    std::weak_ptr<cLabel> mLabel;
    // The preferred size this peer gave the label last.
    Size mMeasuredSize;
    sPlacement mPlacement;
};

} // namespace zopUI
