/*
 * Carries icons between the framework's images and the desktop toolkit. One function registers a
 * presenter that unpacks an image into RGBA bytes, or clears the icon for a null image; the other
 * asks the desktop for a file type's picture and wraps it as an image.
 */
#include "ui/native/GtkApplicationIcon.h"

#include "imaging/cMacCGImage.h"
#include "io/cUNCPath.h"
#include "platform/toolkit/Desktop.h"
#include "ui/ApplicationIcon.h"

namespace zopUI
{

namespace
{
constexpr int kFileTypeIconSize = 128;
} // namespace

void showApplicationIconOnWindows()
{
    setApplicationIconPresenter(
        [](zopImaging::cImage const* icon)
        {
            if (!icon)
            {
                platform::toolkit::setApplicationIcon(std::nullopt);
                return;
            }
            auto const bitmap = zopImaging::cMacCGImage::createCGImage(*icon);
            platform::toolkit::sPixels pixels{int(bitmap->mWidth), int(bitmap->mHeight), {}};
            pixels.mRgba.reserve(size_t(bitmap->mWidth) * bitmap->mHeight * 4);
            // The bound tests the end of a pixel, so leftover bytes that do not make a whole one
            // are not read. A three-channel pixel 10, 20, 30 becomes 10, 20, 30, 255; with four
            // channels the alpha is copied.
            for (size_t index = 0; index + bitmap->mChannels <= bitmap->mPixels.size();
                 index += bitmap->mChannels)
            {
                uint8_t const* const pixel = &bitmap->mPixels[index];
                bool const opaque = bitmap->mChannels == 3;
                pixels.mRgba.insert(pixels.mRgba.end(),
                                    {pixel[0], pixel[1], pixel[2], opaque ? uint8_t(255) : pixel[3]});
            }
            platform::toolkit::setApplicationIcon(pixels);
        });
}

std::shared_ptr<zopImaging::cImage> getFileTypeIcon(zopIO::cUNCPath const& path)
{
    // Only the last path component is passed on, so the folder plays no part in the lookup.
    auto const icon =
        platform::toolkit::fileTypeIcon(path.getPath().getLastComponent().toStdString(), kFileTypeIconSize);
    if (!icon)
        return nullptr;
    auto bitmap = std::make_shared<platform::graphics2d::sBitmap>();
    bitmap->mWidth = unsigned(icon->mWidth);
    bitmap->mHeight = unsigned(icon->mHeight);
    bitmap->mChannels = 4;
    bitmap->mPixels = icon->mRgba;
    return zopImaging::cMacCGImage::fromNSImage(std::move(bitmap));
}

} // namespace zopUI
