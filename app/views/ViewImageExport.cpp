#include "app/views/ViewImageExport.h"

#include "app/base/cQuoravexError.h"
#include "core/cApplication.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cFile.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cFileChooser.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "utilities/cExtensionFileFilter.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Quoravex
{
namespace
{
constexpr char kImageNotSaved[] = "The image could not be saved.";
constexpr char kImageNotRendered[] = "The view could not be rendered into an image.";

// The user is told: the application shows its own error records in a message box.
void tellNotSaved(zopCore::cErrorProducer& errors, zopCore::cString const& reason)
{
    errors.dispatchError(std::make_shared<cQuoravexError>(zopCore::kErrorLevelError,
                                                          zopCore::cString(kImageNotSaved), reason));
}

std::shared_ptr<zopUI::cWindow> mainWindow()
{
    auto* const application =
        dynamic_cast<zopUI::cUIApplication*>(zopCore::cApplication::getApplication().get());
    return application ? application->getMainWindow() : nullptr;
}

bool isAccepted(zopCore::ExitStatus status)
{
    return status == zopCore::kExitStatusOK || status == zopCore::kExitStatusConfirmed;
}

zopCore::cString extensionOf(zopCore::cString const& path)
{
    std::string const text = path.toStdString();
    size_t const dot = text.find_last_of('.');
    size_t const slash = text.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return zopCore::cString(text.substr(dot + 1));
}
} // namespace

zopCore::cString chooseViewImageFile(int titleId)
{
    auto const chooser = zopUI::cFileChooser::make();
    chooser->setTitle(zopCore::cNativeLocalization::getString(titleId));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>("png", "PNG Image"));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>("jpg,jpeg", "JPEG Image"));
    if (!isAccepted(chooser->showDialog(zopUI::cFileChooser::kSaveDialog, mainWindow())) ||
        chooser->selectedFiles().empty())
        return {};
    return chooser->selectedFiles().front().getAbsolutePath().toString();
}

bool isPngImagePath(zopCore::cString const& path)
{
    return extensionOf(path).equalsIgnoreCase(zopCore::cString("png"));
}

std::unique_ptr<zopImaging::cImage> renderViewImage(zopUI::cGraphicsView3D& view, bool png)
{
    zopUI::cGraphicsView3D::Color const clear = zopUI::cGraphicsView3D::Color::kClear;
    // Without a drawable (no window system) the view's bounds give the size.
    zopUI::Bounds const bounds = view.getBounds();
    zopUI::cGraphicsView3D::ImageSize const size =
        view.getContext3D() ? zopUI::cGraphicsView3D::ImageSize{0, 0}
                            : zopUI::cGraphicsView3D::ImageSize{unsigned(std::max(bounds.width, 0)),
                                                                unsigned(std::max(bounds.height, 0))};
    // A GPU that refuses the off-screen picture (its context held elsewhere)
    // fails the save with a message instead of ending the program.
    try
    {
        return view.renderToImage(size, png ? &clear : nullptr);
    }
    catch (std::exception const& error)
    {
        platform::foundation::writeSystemLog(std::string("Rendering a view into an image failed: ") +
                                             error.what());
        return nullptr;
    }
}

std::unique_ptr<zopImaging::cImage> opaqueImage(zopImaging::cImage const& image)
{
    bool const rgb = image.getColorSpace() == zopImaging::kColorSpaceRGBA ||
                     image.getColorSpace() == zopImaging::kColorSpaceRGB;
    auto opaque = std::make_unique<zopImaging::cImage>(
        image.getSize(), rgb ? zopImaging::kColorSpaceRGB : zopImaging::kColorSpaceBGR,
        zopImaging::kComponentUInt8);
    opaque->copyPixels(image, 255);
    return opaque;
}

bool writeViewImage(zopImaging::cImage const* image, zopCore::cString const& path,
                    zopCore::cErrorProducer& errors)
{
    if (!image)
    {
        tellNotSaved(errors, zopCore::cString(kImageNotRendered));
        return false;
    }
    try
    {
        if (isPngImagePath(path))
            zopImaging::writeImage(*image, path, 0);
        else
            zopImaging::writeImage(*opaqueImage(*image), path, 0);
        return true;
    }
    catch (zopCore::cExceptionBase const& error)
    {
        tellNotSaved(errors, error.getMessage());
        return false;
    }
}

} // namespace Quoravex
