#include "ui/cImageViewer.h"

#include "graphics/cGraphics2D.h"
#include "imaging/cImage.h"
#include "ui/cNativeComponent.h"

#include <algorithm>

namespace zopUI
{

cImageViewer::cImageViewer()
{
    setBackgroundColor(Color{0, 0, 0, 255});
    setViewBounds(getBounds());
    boundsChanged.connect(this, [this](Bounds const& bounds, Bounds const&) { setViewBounds(bounds); });
    positionChanged.connect(this, [this](cImageLocationConversion::Point const&) { repaint(); });
    zoomChanged.connect(this, [this](float) { repaint(); });
}

zopMath::Dimension2<int> cImageViewer::imageSize() const
{
    if (!mImage)
        return {};
    return {int(mImage->getWidth()), int(mImage->getHeight())};
}

void cImageViewer::setImage(ImagePtr image)
{
    mImage = std::move(image);
    setImageSize(imageSize());
    updatePreferredSize();
    repaint();
}

void cImageViewer::setSizePolicy(int policy)
{
    if (policy == mSizePolicy)
        return;
    mSizePolicy = policy;
    updatePreferredSize();
    repaint();
}

void cImageViewer::updatePreferredSize()
{
    setPreferredSize(mImage && mSizePolicy == kImageAtPosition ? imageSize() : Size{});
}

// An image without pixels has no zoom that fits it: the zoom stays.
void cImageViewer::zoomToFit()
{
    zopMath::Dimension2<int> const size = imageSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    setZoom(std::min(getViewHeight() / float(size.height), getViewWidth() / float(size.width)));
}

std::optional<cImageViewer::sPlacement> cImageViewer::getPlacement() const
{
    zopMath::Dimension2<int> const size = imageSize();
    if (!mImage || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    sPlacement placement{0, 0, getZoom()};
    if (mSizePolicy == kImageAtPosition)
    {
        cImageLocationConversion::Point const corner = imageToView({0, 0});
        placement.x = static_cast<int>(corner.x);
        placement.y = static_cast<int>(corner.y);
    }
    else if (mSizePolicy == kImageFitted)
    {
        int const width = getBounds().width;
        int const height = getBounds().height;
        placement.scale = std::min(float(width) / float(size.width), float(height) / float(size.height));
        placement.x = width / 2 - static_cast<int>(float(size.width) * placement.scale) / 2;
        placement.y = height / 2 - static_cast<int>(float(size.height) * placement.scale) / 2;
    }
    return placement;
}

// The surface places images from its bottom-left corner; the placement counts
// from the top left.
void cImageViewer::paint(zopGraphics::cGraphics2D& graphics)
{
    Bounds const bounds = getBounds();
    // A viewer without background (mode 3) draws its image over what is there.
    if (getBackgroundMode() != kNoBackgroundFill)
    {
        graphics.setColor(zopMath::Color4<float>(getBackgroundColor()));
        graphics.fillRect(0, 0, bounds.width, bounds.height);
    }
    std::optional<sPlacement> const placement = getPlacement();
    if (!placement)
        return;
    int const drawnHeight = static_cast<int>(float(imageSize().height) * placement->scale);
    graphics.drawImage(*mImage,
                       {placement->x, bounds.height - placement->y - drawnHeight, placement->scale, 1.0f});
}

} // namespace zopUI
