#pragma once

#include "json11.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zopImaging
{
class cImage;
}
namespace zopUI
{
class cGraphicsView3D;
}

namespace Quoravex
{

// What picks the thumbnail template of the current arrangement.
struct sThumbnailArrangement
{
    int mKind = 0;            // the current view template's kind
    uint32_t mViewFlags = 0;  // the touch template's view flags
    bool mProsection = false; // a prosection series is active
    int mExpandedArea = 0;    // the touch template's expanded area id, 0 for none
};

// The base name of the template's ".png" and ".json" resources, for example
// "touchThumbnailTemplate-mpr_lesson_expanded_axial".
std::string getThumbnailTemplateName(sThumbnailArrangement const& arrangement);

// A view and the member of the layout file that names its rectangle.
struct sThumbnailView
{
    std::string mMember;
    std::shared_ptr<zopUI::cGraphicsView3D> mView;
};

// Copies a rendered view into the template image at a rectangle measured from the
// template's top edge; the part outside the template is left out.
void placeThumbnailView(zopImaging::cImage& thumbnail, zopImaging::cImage const& rendered, int x, int y);

// Loads the template image and layout of the base name and draws each showing view
// into its rectangle, rendered off screen at the rectangle's size. Null when the
// template has no image.
std::unique_ptr<zopImaging::cImage> composeThumbnail(std::string const& baseName,
                                                     std::vector<sThumbnailView> const& views);

} // namespace Quoravex
