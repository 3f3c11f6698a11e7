#include "ui/cColorChooser.h"

#include "ui/cNativeColorChooser.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cColorChooser::~cColorChooser() = default;

void cColorChooser::setCurrentColor(Color const& color)
{
    if (color == mCurrentColor)
        return;
    mCurrentColor = color;
    colorChanged.fire(mCurrentColor);
}

void cColorChooser::showColorChooser()
{
    if (!mNative)
        mNative = cNativeComponentFactory::get().createColorChooser(shared_from_this());
    mNative->showColorChooser();
}

} // namespace zopUI
