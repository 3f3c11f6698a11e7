#pragma once

#include "ui/cNativeComponent.h"

#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::toolkit
{
struct sPointerEvent;
}

namespace zopUI
{

class cCircularColorButton;

// The peer of a colour swatch: a drawing area showing a round disc of the
// button's colour (or its named image, a PNG resource, in the disc's place),
// ringed while selected. A primary click inside the area goes to the model's
// toggle; the model's selection, colour and image redraw it.
class cNativeColorSwatch : public cNativeComponent
{
public:
    explicit cNativeColorSwatch(cComponent& component);
    ~cNativeColorSwatch() override;

    void setEnabled(bool enabled) override;

protected:
    std::unique_ptr<cNativeView> createView() override;

private:
    struct sSurfaceRelease
    {
        void operator()(cairo_surface_t* surface) const;
    };
    using SurfacePtr = std::unique_ptr<cairo_surface_t, sSurfaceRelease>;

    void draw(cairo_t* context, int width, int height);
    void drawImage(cairo_t* context, double centreX, double centreY, double radius);
    void pointer(platform::toolkit::sPointerEvent const& event);
    void redraw();
    void selectionChanged(bool selected);

    std::weak_ptr<cCircularColorButton> mSwatch;
    // The named image, loaded on first draw and again when the name changes.
    SurfacePtr mImage;
    std::string mImageName;
};

} // namespace zopUI
