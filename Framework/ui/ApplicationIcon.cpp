/*
 * Keeps the application's icon, passes new ones to the desktop and draws two variants of an icon.
 * One state object, created on first use, holds the icon and the presenter callback; every change
 * of the icon goes through setApplicationIconImage, which stores it and then calls the presenter.
 * Loading from a file combines the picture with the current icon on a canvas and sets the result
 * the same way, whereas drawProgressBar returns a new image and leaves the stored icon alone.
 */
#include "ui/ApplicationIcon.h"

#include "core/cExceptionBase.h"
#include "imaging/ImageFiles.h"
#include "imaging/cMacCGImage.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics2d/Canvas.h"

#include <algorithm>

namespace zopUI
{

namespace
{
struct sIconState
{
    std::shared_ptr<zopImaging::cImage const> mIcon;
    std::function<void(zopImaging::cImage const*)> mPresenter;
};

sIconState& iconState()
{
    static sIconState state;
    return state;
}

constexpr double kRadius = 8;
} // namespace

std::shared_ptr<zopImaging::cImage const> getApplicationIconImage()
{
    return iconState().mIcon;
}

void setApplicationIconImage(std::shared_ptr<zopImaging::cImage const> icon)
{
    sIconState& state = iconState();
    state.mIcon = std::move(icon);
    // The icon is stored first, so a presenter that asks for the current icon gets the new one.
    // The raw pointer stays owned by the state and is null when the icon was cleared.
    if (state.mPresenter)
        state.mPresenter(state.mIcon.get());
}

void setApplicationIconPresenter(std::function<void(zopImaging::cImage const*)> presenter)
{
    iconState().mPresenter = std::move(presenter);
}

bool setApplicationIconFromFile(zopIO::cUNCPath const& path)
{
    auto const refuse = [&path](std::string const& reason)
    {
        platform::foundation::writeSystemLog("The application icon " + path.toString().toStdString() +
                                             " is left as it was: " + reason);
        return false;
    };
    zopIO::cFile const file(path);
    if (!file.exists() || !file.isFile() || !file.isReadable())
        return refuse("no readable file.");
    std::unique_ptr<zopImaging::cImage> picture;
    try
    {
        picture = zopImaging::readImage(file, 0);
    }
    catch (zopCore::cExceptionBase const& failure)
    {
        return refuse(failure.getMessage().toStdString());
    }
    // A size of zero is refused before it can reach the canvas.
    if (!picture || picture->getWidth() == 0 || picture->getHeight() == 0)
        return refuse("no picture.");
    auto const current = getApplicationIconImage();
    if (!current)
    {
        setApplicationIconImage(std::move(picture));
        return true;
    }
    auto const width = int(picture->getWidth());
    auto const height = int(picture->getHeight());
    int const quarter = width / 2;
    platform::graphics2d::cCanvas canvas(width, height);
    canvas.drawBitmap(*zopImaging::cMacCGImage::createCGImage(*picture), 0, 0, width, height);
    canvas.drawBitmap(*zopImaging::cMacCGImage::createCGImage(*current), 0, 0, quarter, quarter);
    // The combined image becomes the current icon, so a second call draws this result, inset
    // included, into the next picture.
    setApplicationIconImage(zopImaging::cMacCGImage::fromNSImage(
        std::make_shared<platform::graphics2d::sBitmap const>(canvas.copyPixels())));
    return true;
}

// The rectangles are measured from the icon's bottom edge; the canvas is drawn
// from its top, so each y becomes height − y − h. Moving the shapes half a
// point right and up puts their edges on pixel centres.
std::unique_ptr<zopImaging::cImage> drawProgressBar(zopImaging::cImage const& icon, float fraction)
{
    auto const width = int(icon.getWidth());
    auto const height = int(icon.getHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    platform::graphics2d::cCanvas canvas(width, height);
    canvas.drawBitmap(*zopImaging::cMacCGImage::createCGImage(icon), 0, 0, width, height);
    // For an icon 128 high the track's top is 128 - 5 - 20 - 0.5 = 102.5.
    auto const top = [height](double y, double h) { return height - y - h - 0.5; };
    double const track = std::max(0, width - 4);
    // At width 128 and fraction 0.5 the bar is 0.5 × 122 = 61 long. The lower bound of 0 keeps
    // narrow icons from giving a negative length.
    double const bar = std::clamp(fraction, 0.0f, 1.0f) * std::max(0, width - 6);
    platform::graphics2d::sColor const grey{0.5, 0.5, 0.5, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    canvas.roundedRect(2.5, top(5, 20), track, 20, kRadius, true, 0, grey);
    canvas.roundedRect(3.5, top(6, 18), bar, 18, kRadius, true, 0, blue);
    // The outline comes last so that neither fill covers it.
    canvas.roundedRect(2.5, top(5, 20), track, 20, kRadius, false, 1, white);
    return zopImaging::cMacCGImage::fromNSImage(
        std::make_shared<platform::graphics2d::sBitmap const>(canvas.copyPixels()));
}

} // namespace zopUI
