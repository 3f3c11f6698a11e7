#include "ui/cPlatformImageViewer.h"

#include "imaging/cImage.h"
#include "ui/cNativeComponentFactory.h"

namespace zopUI
{

cPlatformImageViewer::cPlatformImageViewer() : cComponent(false)
{
    setBackgroundColor(Color{0, 0, 0, 255});
    setViewBounds(getBounds());
    boundsChanged.connect(this, [this](Bounds const& bounds, Bounds const&) { setViewBounds(bounds); });
    positionChanged.connect(this, [this](cImageLocationConversion::Point const&) { repaint(); });
    zoomChanged.connect(this, [this](float) { repaint(); });
}

cPlatformImageViewer::~cPlatformImageViewer() = default;

std::shared_ptr<cNativeComponent> cPlatformImageViewer::createNativeComponent()
{
    return cNativeComponentFactory::get().createPlatformImageViewer(*this);
}

void cPlatformImageViewer::setImage(ImagePtr image)
{
    mImage = std::move(image);
    setImageSize(mImage ? zopMath::Dimension2<int>{int(mImage->getWidth()), int(mImage->getHeight())}
                        : zopMath::Dimension2<int>{});
    repaint();
}

} // namespace zopUI
