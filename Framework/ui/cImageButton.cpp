#include "ui/cImageButton.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

namespace zopUI
{

cImageButton::cImageButton(zopCore::cString const& text) : cButton(text) {}

cImageButton::~cImageButton() = default;

void cImageButton::setDrawBackground(bool bordered)
{
    changeProperty(mBordered, bordered, drawBackgroundChanged);
}

void cImageButton::setImageSet(ImageSetPtr imageSet)
{
    if (imageSet == mImageSet)
        return;
    mImageSet = std::move(imageSet);
    imageSetChanged.fire(mImageSet);
}

std::shared_ptr<cImageButtonImageSet> cImageButton::imageButtonImageSet() const
{
    return std::dynamic_pointer_cast<cImageButtonImageSet>(mImageSet);
}

void cImageButton::setTextLocation(TextLocation location)
{
    changeProperty(mTextLocation, location, textLocationChanged);
}

void cImageButton::setSpacing(int spacing)
{
    changeProperty(mSpacing, spacing, spacingChanged);
}

std::shared_ptr<cNativeComponent> cImageButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createImageButton(*this);
}

cImageToggleButton::cImageToggleButton(zopCore::cString const& text, bool selected)
    : cButton(zopCore::cString()), cImageButton(zopCore::cString()), cToggleButton(zopCore::cString(), false)
{
    setText(text);
    setToggleState(selected);
}

std::shared_ptr<cImageToggleButtonImageSet> cImageToggleButton::imageToggleButtonImageSet() const
{
    return std::dynamic_pointer_cast<cImageToggleButtonImageSet>(imageSet());
}

std::shared_ptr<cNativeComponent> cImageToggleButton::createNativeComponent()
{
    return cNativeComponentFactory::get().createImageToggleButton(*this);
}

} // namespace zopUI
