#pragma once

#include "core/EventBase.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"

namespace zopUI
{

// Maps points between a view and the image it shows, under a pan position (in
// image units), a zoom, a pixel ratio (image pixels per view unit), offsets on
// either side and an optional vertical flip of the image. The scale is zoom /
// pixel ratio: view units per image unit.
class cImageLocationConversion
{
public:
    using Point = zopMath::Point2<float>;
    using Vector = zopMath::Vector2<float>;

    cImageLocationConversion() = default;
    virtual ~cImageLocationConversion() = default;
    cImageLocationConversion(cImageLocationConversion const&) = delete;
    cImageLocationConversion& operator=(cImageLocationConversion const&) = delete;

    zopCore::EventBase<Point&> positionWillChange;
    zopCore::EventBase<Point const&> positionChanged;
    zopCore::EventBase<float> zoomChanged;
    zopCore::EventBase<Vector const&> pixelRatioChanged;
    zopCore::EventBase<Point const&> imageOriginChanged;
    zopCore::EventBase<bool> flippedChanged;
    zopCore::EventBase<Point const&> viewOriginChanged;

    // Listeners of positionWillChange may alter the proposal.
    virtual void setPosition(Point position);
    virtual void setZoom(float zoom);
    virtual void setPixelRatio(Vector const& ratio);
    virtual void setViewBounds(zopMath::Rectangle<int> const& bounds) { mViewBounds = bounds; }
    void setImageOrigin(Point const& origin);
    void setFlipped(bool flipped);
    void setViewOrigin(Point const& origin);
    void setImageSize(zopMath::Dimension2<int> const& size) { mImageSize = size; }

    Point getPosition() const { return mPosition; }
    float getZoom() const { return mZoom; }
    Vector getPixelRatio() const { return mPixelRatio; }
    Point getImageOrigin() const { return mImageOrigin; }
    bool isFlipped() const { return mFlipped; }
    zopMath::Dimension2<int> getImageSize() const { return mImageSize; }
    zopMath::Rectangle<int> getViewBounds() const { return mViewBounds; }
    Point getViewOrigin() const { return mViewOrigin; }
    Vector getScale() const { return {mZoom / mPixelRatio.x, mZoom / mPixelRatio.y}; }
    float getScaleX() const { return getScale().x; }
    float getScaleY() const { return getScale().y; }
    float getViewWidth() const { return float(mViewBounds.width); }
    float getViewHeight() const { return float(mViewBounds.height); }

    virtual Point flipViewPoint(Point const& p) const { return {p.x, getViewHeight() - p.y}; }
    virtual Point nativeToImage(Point const& p) const { return viewToImage(flipViewPoint(p)); }
    virtual Point viewToImage(Point const& v) const;
    virtual Point imageToView(Point const& i) const;
    Vector viewToImageDistance(Vector const& d) const { return {d.x / getScaleX(), d.y / getScaleY()}; }
    Vector imageToViewDistance(Vector const& d) const { return {d.x * getScaleX(), d.y * getScaleY()}; }
    static Vector flipVector(Vector const& d) { return {d.x, -d.y}; }
    Point flipImagePoint(Point const& i) const;

protected:
    virtual Point removeImageOrigin(Point const& i) const
    {
        return {i.x - mImageOrigin.x, i.y - mImageOrigin.y};
    }
    virtual Point addImageOrigin(Point const& i) const
    {
        return {i.x + mImageOrigin.x, i.y + mImageOrigin.y};
    }
    virtual Point removeViewOrigin(Point const& v) const
    {
        return {v.x - mViewOrigin.x, v.y - mViewOrigin.y};
    }
    virtual Point addViewOrigin(Point const& v) const { return {v.x + mViewOrigin.x, v.y + mViewOrigin.y}; }
    bool hasImageSize() const { return mImageSize.width != 0 || mImageSize.height != 0; }

private:
    zopMath::Dimension2<int> mImageSize;
    Point mPosition;
    float mZoom = 1;
    Vector mPixelRatio{1, 1};
    Point mImageOrigin;
    bool mFlipped = false;
    zopMath::Rectangle<int> mViewBounds;
    Point mViewOrigin;
};

// The variant the image viewers use: the image centre lies at the view centre.
class cCenteredImageLocationConversion : public cImageLocationConversion
{
protected:
    Point removeImageOrigin(Point const& i) const override;
    Point addImageOrigin(Point const& i) const override;
    Point removeViewOrigin(Point const& v) const override;
    Point addViewOrigin(Point const& v) const override;

private:
    Point halfImage() const;
    Point halfView() const { return {0.5f * getViewWidth(), 0.5f * getViewHeight()}; }
};

} // namespace zopUI
