/*
 * Names a thumbnail template after the current arrangement and fills a template with pictures of
 * the views. The base name ties the steps together: it finds both the background image and the
 * JSON layout with one rectangle per view. composeThumbnail renders each view at its rectangle's
 * size, and placeThumbnailView clips it and copies it in, allowing for images stored bottom row
 * first.
 */
#include "app/uimanager/StateThumbnail.h"

#include "app/state/cViewState.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/JSON.h"
#include "io/Resources.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cGraphicsView3D.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

bool hasAny(uint32_t flags, uint32_t mask)
{
    return (flags & mask) != 0;
}

// The parts must come in this order to match the resource names. With both section sets shown, the
// suffix starts with "-aux_", followed by the view type's name.
std::string touchSuffix(sThumbnailArrangement const& a)
{
    uint32_t const f = a.mViewFlags;
    std::string suffix = "-";
    bool const both = hasAny(f, kViewFlagMPR) && hasAny(f, kViewFlagAuxMPR);
    if (both)
        suffix += "aux";
    if (both || hasAny(f, kViewFlagLesson | kViewFlag3D | kViewFlagMPR))
    {
        if (hasAny(f, kViewFlagAuxMPR))
            suffix += "_";
        suffix += getTouchViewTypeName(getTouchViewTypeOfFlags(f));
    }
    if (hasAny(f, kViewFlagAuxMPR | kViewFlagMPR) && (a.mProsection || a.mExpandedArea != 0))
        suffix += "_expanded";
    // The != works as an exclusive or: the part is added for exactly one of lesson and 3D. Beside
    // one such pane, a single expanded axial section takes two of three columns instead of half
    // the width, so it needs its own template.
    if (hasAny(f, kViewFlagMPR) && !a.mProsection && a.mExpandedArea == kAreaAxial &&
        hasAny(f, kViewFlagLesson) != hasAny(f, kViewFlag3D))
        suffix += "_axial";
    return suffix;
}

json11::Json readLayout(std::string const& baseName)
{
    try
    {
        return zopIO::parseJSONStream(zopIO::openResourceInputStream(zopCore::cString(baseName + ".json")));
    }
    catch (zopCore::cExceptionBase const& e)
    {
        // A failed layout is logged and answered with null JSON. Every rectangle then reads as 0
        // by 0, so composeThumbnail returns the bare template image.
        platform::foundation::writeSystemLog("Thumbnail layout " + baseName + ": " +
                                             e.getMessage().toStdString());
        return nullptr;
    }
}

// The image in the given format and row order, alpha 255 where the source has none.
std::unique_ptr<zopImaging::cImage> converted(zopImaging::cImage const& source, int32_t rowOrder,
                                              zopImaging::ColorSpace space, zopImaging::ComponentType type)
{
    auto image = std::make_unique<zopImaging::cImage>(rowOrder, source.getSize(), space, type);
    image->copyPixels(source, 255);
    return image;
}

} // namespace

std::string getThumbnailTemplateName(sThumbnailArrangement const& arrangement)
{
    std::string name(getViewKindName(arrangement.mKind));
    name += "ThumbnailTemplate";
    if (arrangement.mKind == kViewKindTouch)
        name += touchSuffix(arrangement);
    return name;
}

void placeThumbnailView(zopImaging::cImage& thumbnail, zopImaging::cImage const& rendered, int x, int y)
{
    int const width = static_cast<int>(thumbnail.getWidth());
    int const height = static_cast<int>(thumbnail.getHeight());
    int const viewHeight = static_cast<int>(rendered.getHeight());
    // The clipped rectangle, in rows from the top edge of the template.
    int const left = std::max(x, 0);
    int const top = std::max(y, 0);
    int const right = std::min(x + static_cast<int>(rendered.getWidth()), width);
    int const bottom = std::min(y + viewHeight, height);
    // A view wholly outside the template ends here, which also keeps the sizes cast to unsigned
    // below from being negative.
    if (left >= right || top >= bottom)
        return;
    // The copy takes on the template's format and row order, so the row numbers below count the
    // same way in both images.
    auto const source =
        converted(rendered, thumbnail.getRowOrder(), thumbnail.getColorSpace(), thumbnail.getComponentType());
    int const rows = bottom - top;
    // Bottom-up images count rows from the lowest. With a template height of 100, a view height of
    // 30 and y of 80, bottom is clipped to 100. The target row is then 0 and the source row 30 -
    // 20 = 10, which skips the ten rows below the template's edge.
    bool const bottomUp = thumbnail.isBottomUp();
    int const targetRow = bottomUp ? height - bottom : top;
    int const sourceRow = bottomUp ? viewHeight - (bottom - y) : top - y;
    using Size = zopImaging::c2DImage::Size;
    thumbnail.copyRegion(*source, Size(static_cast<unsigned>(left - x), static_cast<unsigned>(sourceRow)),
                         Size(static_cast<unsigned>(left), static_cast<unsigned>(targetRow)),
                         Size(static_cast<unsigned>(right - left), static_cast<unsigned>(rows)));
}

std::unique_ptr<zopImaging::cImage> composeThumbnail(std::string const& baseName,
                                                     std::vector<sThumbnailView> const& views)
{
    json11::Json const layout = readLayout(baseName);
    std::unique_ptr<zopImaging::cImage> thumbnail = zopImaging::loadBundleImage(zopCore::cString(baseName));
    // Unlike a missing layout, a missing image leaves nothing to draw on.
    if (!thumbnail)
        return nullptr;
    // The alpha channel is needed because each view is converted to the template's format, and its
    // transparent background would be lost without one.
    if (thumbnail->getColorSpace() != zopImaging::kColorSpaceRGBA ||
        thumbnail->getComponentType() != zopImaging::kComponentUInt8)
        thumbnail = converted(*thumbnail, thumbnail->getRowOrder(), zopImaging::kColorSpaceRGBA,
                              zopImaging::kComponentUInt8);
    zopUI::cGraphicsView3D::Color const clear(0, 0, 0, 0);
    for (sThumbnailView const& entry : views)
    {
        if (!entry.mView || !entry.mView->isShowing())
            continue;
        json11::Json const& rect = layout[entry.mMember];
        int const width = rect["width"].int_value();
        int const height = rect["height"].int_value();
        // A member missing from the layout reads as 0, so its view is skipped. The test also keeps
        // negative sizes from wrapping when cast to unsigned.
        if (width <= 0 || height <= 0)
            continue;
        auto const rendered = entry.mView->renderToImage(
            zopUI::cGraphicsView3D::ImageSize(static_cast<unsigned>(width), static_cast<unsigned>(height)),
            &clear);
        // A view that yields no image leaves its rectangle as the template has it, and the
        // remaining views are still drawn.
        if (rendered)
            placeThumbnailView(*thumbnail, *rendered, rect["x"].int_value(), rect["y"].int_value());
    }
    return thumbnail;
}

} // namespace Quoravex
