#include "ui/cNativeComponent.h"

#include "ui/cComponent.h"

namespace zopUI
{

cNativeComponent::cNativeComponent(cComponent& component) : mComponent(component.weak_from_this()) {}

void cNativeComponent::setNativeMaximumSize(Size const& size)
{
    if (size == mNativeMaximumSize)
        return;
    mNativeMaximumSize = size;
    nativeMaximumSizeChanged.fire(mNativeMaximumSize);
}

void cNativeComponent::setNativeMinimumSize(Size const& size)
{
    if (size == mNativeMinimumSize)
        return;
    mNativeMinimumSize = size;
    nativeMinimumSizeChanged.fire(mNativeMinimumSize);
}

void cNativeContainer::setInsets(Insets const& insets)
{
    if (insets == mInsets)
        return;
    mInsets = insets;
    insetsChanged.fire(mInsets);
}

} // namespace zopUI
