#include "ui/cImageLocationConversion.h"

#include "ui/SetterPatterns.h"

namespace zopUI
{
namespace
{
bool samePoint(zopMath::Point2<float> const& a, zopMath::Point2<float> const& b)
{
    return a.x == b.x && a.y == b.y;
}
} // namespace

void cImageLocationConversion::setPosition(Point position)
{
    if (samePoint(position, mPosition))
        return;
    positionWillChange.fire(position);
    if (samePoint(position, mPosition))
        return;
    mPosition = position;
    positionChanged.fire(mPosition);
}

void cImageLocationConversion::setZoom(float zoom)
{
    changeProperty(mZoom, zoom, zoomChanged);
}

void cImageLocationConversion::setPixelRatio(Vector const& ratio)
{
    if (ratio.x == mPixelRatio.x && ratio.y == mPixelRatio.y)
        return;
    mPixelRatio = ratio;
    pixelRatioChanged.fire(mPixelRatio);
}

void cImageLocationConversion::setImageOrigin(Point const& origin)
{
    if (samePoint(origin, mImageOrigin))
        return;
    mImageOrigin = origin;
    imageOriginChanged.fire(mImageOrigin);
}

void cImageLocationConversion::setFlipped(bool flipped)
{
    changeProperty(mFlipped, flipped, flippedChanged);
}

void cImageLocationConversion::setViewOrigin(Point const& origin)
{
    if (samePoint(origin, mViewOrigin))
        return;
    mViewOrigin = origin;
    viewOriginChanged.fire(mViewOrigin);
}

cImageLocationConversion::Point cImageLocationConversion::flipImagePoint(Point const& i) const
{
    if (!mFlipped || !hasImageSize())
        return i;
    return {i.x, float(mImageSize.height) - i.y};
}

cImageLocationConversion::Point cImageLocationConversion::viewToImage(Point const& v) const
{
    Point const u = removeViewOrigin(v);
    Vector const s = getScale();
    Point const i{u.x / s.x + mPosition.x, u.y / s.y + mPosition.y};
    return flipImagePoint(addImageOrigin(i));
}

cImageLocationConversion::Point cImageLocationConversion::imageToView(Point const& i) const
{
    Point const u = removeImageOrigin(flipImagePoint(i));
    Vector const s = getScale();
    return addViewOrigin({(u.x - mPosition.x) * s.x, (u.y - mPosition.y) * s.y});
}

cImageLocationConversion::Point cCenteredImageLocationConversion::halfImage() const
{
    if (!hasImageSize())
        return {};
    return {0.5f * float(getImageSize().width), 0.5f * float(getImageSize().height)};
}

cImageLocationConversion::Point cCenteredImageLocationConversion::removeImageOrigin(Point const& i) const
{
    Point const p = cImageLocationConversion::removeImageOrigin(i);
    return {p.x - halfImage().x, p.y - halfImage().y};
}

cImageLocationConversion::Point cCenteredImageLocationConversion::addImageOrigin(Point const& i) const
{
    Point const p = cImageLocationConversion::addImageOrigin(i);
    return {p.x + halfImage().x, p.y + halfImage().y};
}

cImageLocationConversion::Point cCenteredImageLocationConversion::removeViewOrigin(Point const& v) const
{
    Point const p = cImageLocationConversion::removeViewOrigin(v);
    return {p.x - halfView().x, p.y - halfView().y};
}

cImageLocationConversion::Point cCenteredImageLocationConversion::addViewOrigin(Point const& v) const
{
    Point const p = cImageLocationConversion::addViewOrigin(v);
    return {p.x + halfView().x, p.y + halfView().y};
}

} // namespace zopUI
