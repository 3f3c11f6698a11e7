/*
 * Works out how large a background image is drawn for a resize policy, and folds two window flags
 * into one state number.
 */
#include "ui/WindowRules.h"

namespace zopUI
{

namespace
{
int fitWidthHeight(Size content, Size image)
{
    return int(float(content.width) * float(image.height) / float(image.width));
}

int fitHeightWidth(Size content, Size image)
{
    return int(float(content.height) * float(image.width) / float(image.height));
}
} // namespace

int windowStateOf(bool minimized, bool maximized)
{
    return minimized ? 1 : maximized ? 2 : 0;
}

Size backgroundImageSize(int policy, Size content, Size image)
{
    // Checked first because both helpers divide by an image dimension.
    if (image.width <= 0 || image.height <= 0)
        return image;
    switch (policy)
    {
    case kResizeStretch:
        return content;
    case kResizeFitWidth:
        return {content.width, fitWidthHeight(content, image)};
    case kResizeFitHeight:
        return {fitHeightWidth(content, image), content.height};
    case kResizeFitInside:
    {
        // Tries the full width first. For a 200 x 200 image in 400 x 300, the height would be 400,
        // more than 300, so the height rules and the result is 300 x 300.
        int const height = fitWidthHeight(content, image);
        if (height > content.height)
            return {fitHeightWidth(content, image), content.height};
        return {content.width, height};
    }
    default:
        return image;
    }
}

} // namespace zopUI
