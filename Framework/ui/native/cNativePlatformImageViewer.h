#pragma once

#include "ui/cNativeComponent.h"

namespace zopUI
{

// The peer of a platform image viewer: a GTK picture of the viewer's image as
// it was when the view was made, in the viewer's tint (the image's shape in
// the tint colour) unless the tint is clear. The viewer prefers, and is at
// least, the image's size.
class cNativePlatformImageViewer : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

protected:
    std::unique_ptr<cNativeView> createView() override;
};

} // namespace zopUI
