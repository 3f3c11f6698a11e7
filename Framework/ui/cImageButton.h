#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/cToggleButton.h"

#include <memory>

namespace zopUI
{

class cImageSet;
class cImageButtonImageSet;
class cImageToggleButtonImageSet;

// Where the title sits relative to the image.
enum TextLocation : int
{
    kTextBelowImage = 0,
    kTextLeftOfImage = 1,
    kTextRightOfImage = 2,
    kTextAboveImage = 3,
    kImageOnly = 4,
};

// A button drawn from an image set (states 0 normal, 1 pressed, 2 disabled,
// 3 mouse over), with an optional border and its title beside the image.
class cImageButton : public virtual cButton
{
public:
    using ImageSetPtr = std::shared_ptr<cImageSet>;

    explicit cImageButton(zopCore::cString const& text);
    ~cImageButton() override;

    zopCore::EventBase<bool> drawBackgroundChanged;
    zopCore::EventBase<ImageSetPtr> imageSetChanged;
    zopCore::EventBase<TextLocation> textLocationChanged;
    zopCore::EventBase<int> spacingChanged;

    bool drawBackground() const { return mBordered; }
    void setDrawBackground(bool bordered);
    ImageSetPtr imageSet() const { return mImageSet; }
    // A different set object fires, even with the same images.
    void setImageSet(ImageSetPtr imageSet);
    // The set as a button set; null when there is none or it is of another kind.
    std::shared_ptr<cImageButtonImageSet> imageButtonImageSet() const;
    TextLocation textLocation() const { return mTextLocation; }
    void setTextLocation(TextLocation location);
    int spacing() const { return mSpacing; }
    void setSpacing(int spacing);

    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    bool mBordered = true;
    ImageSetPtr mImageSet;
    TextLocation mTextLocation = kTextLeftOfImage;
    int mSpacing = 0;
};

// An image button that toggles, drawn from a toggle image set.
class cImageToggleButton : public cImageButton, public cToggleButton
{
public:
    cImageToggleButton(zopCore::cString const& text, bool selected);

    std::shared_ptr<cImageToggleButtonImageSet> imageToggleButtonImageSet() const;

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
};

} // namespace zopUI
