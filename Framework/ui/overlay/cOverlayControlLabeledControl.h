#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{
class cTextRegion;
}

namespace zopUI
{

class cOverlayControlTextRegion;

// A text label paired with one overlay control, the pair sized as one: the label
// left of the control (1), right of it (2), above it (3), no label (4) or below
// it (any other position). Beside the control the row never gets lower than it
// was; stacked, the column never gets narrower. The label is the first child and
// the control the second, both added when the labeled control first gets a parent.
class cOverlayControlLabeledControl : public cOverlayControlContainer
{
public:
    static constexpr int32_t kLabelLeft = 1;
    static constexpr int32_t kLabelRight = 2;
    static constexpr int32_t kLabelAbove = 3;
    static constexpr int32_t kNoLabel = 4;
    // Space between the label and the control.
    static constexpr int kGap = 8;

    cOverlayControlLabeledControl(zopCore::cString const& label, std::shared_ptr<cOverlayControl> control,
                                  Rect const& bounds, int32_t labelWidth);
    cOverlayControlLabeledControl(Rect const& bounds, int32_t labelWidth);
    ~cOverlayControlLabeledControl() override;

    void layout(cOverlayControlRenderer& renderer) override;
    void initialize() override;

    zopCore::cString getLabel() const { return mLabel; }
    void setLabel(zopCore::cString const& label);
    std::shared_ptr<cOverlayControl> const& getControl() const { return mControl; }
    void setControl(std::shared_ptr<cOverlayControl> control);
    int32_t getLabelPosition() const { return mLabelPosition; }
    void setLabelPosition(int32_t position);
    // Width kept for the label beside the control; 0 takes the text's width.
    int32_t getLabelWidth() const { return mLabelWidth; }
    void setLabelWidth(int32_t width);
    // Beside the label, the control takes the rest of the width instead of its own.
    bool isControlStretched() const { return mStretchControl; }
    void setControlStretched(bool stretched);
    std::shared_ptr<zopGraphics::cTextRegion> const& getLabelTextRegion() const;

private:
    void changed();
    void layoutBeside(Size const& text);
    void layoutStacked(Size const& text);

    zopCore::cString mLabel;
    std::shared_ptr<cOverlayControl> mControl;
    int32_t mLabelPosition = kLabelLeft;
    int32_t mLabelWidth;
    bool mStretchControl = false;
    std::shared_ptr<cOverlayControlTextRegion> mLabelRegion;
};

} // namespace zopUI
