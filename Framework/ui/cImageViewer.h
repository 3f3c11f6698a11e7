#pragma once

#include "ui/cGraphicsView2D.h"
#include "ui/cImageLocationConversion.h"

#include <memory>
#include <optional>

namespace zopGraphics
{
class cGraphics2D;
}

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

enum ImageSizePolicy : int32_t
{
    // The whole image fitted into the view and centred.
    kImageFitted = 0,
    // At the conversion's position and zoom; the preferred size is the image's.
    kImageAtPosition = 2
};

// A view that shows one image, fitted or at the pan position and zoom of its
// centred location conversion. Drawing belongs to the 2D surface of its peer;
// this class answers where and at what scale the image goes.
class cImageViewer : public cGraphicsView2D, public cCenteredImageLocationConversion
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    // Where the image's corner goes and at what scale.
    struct sPlacement
    {
        int x = 0;
        int y = 0;
        float scale = 1;
    };

    cImageViewer();

    void setImage(ImagePtr image);
    ImagePtr getImage() const { return mImage; }
    void setSizePolicy(int policy);
    int getSizePolicy() const { return mSizePolicy; }
    void centreImage() { setPosition({0, 0}); }
    // The zoom at which the whole image fits; nothing for an empty image.
    void zoomToFit();
    // The placement of the image for the next picture; none without an image
    // or for an image without pixels.
    std::optional<sPlacement> getPlacement() const;
    // The background mode that leaves the background alone.
    static constexpr int kNoBackgroundFill = 3;

    // Draws the view's picture on a surface of the view's size: the background
    // (none in mode 3), then the image at its placement. The desktop peer calls
    // it on each redraw.
    void paint(zopGraphics::cGraphics2D& graphics) override;

private:
    void updatePreferredSize();
    zopMath::Dimension2<int> imageSize() const;

    ImagePtr mImage;
    int mSizePolicy = kImageAtPosition;
};

} // namespace zopUI
