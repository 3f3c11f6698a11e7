/*
 * Takes a view's picture from the choice of a file name to the finished file. The path's extension
 * decides both the background the view should be rendered on and whether the picture is flattened
 * before writing, so the same path should serve both steps. A failed rendering comes back as null,
 * which the writing step accepts and reports. Failures in writing become one message to the error
 * producer and a false result.
 */
#include "app/views/ViewImageExport.h"

#include "app/base/cQuoravexError.h"
#include "core/cApplication.h"
#include "core/cErrorProducer.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cAtomicFileOutputStream.h"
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
constexpr char kImageNotRendered[] = "The view could not be rendered into an image.";
constexpr char kNothingWritten[] = " No file was written.";

// Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is the
// name.
zopCore::cString fileNameOf(zopCore::cString const& path)
{
    std::string const text = path.toStdString();
    return zopCore::cString(text.substr(text.find_last_of('/') + 1));
}

// The user is told which picture was not saved, why, and that no file was
// written: the application shows its own error records in a message box.
void tellNotSaved(zopCore::cErrorProducer& errors, zopCore::cString const& path,
                  zopCore::cString const& reason)
{
    zopCore::cString const heading =
        zopCore::cString("The image \"") + fileNameOf(path) + zopCore::cString("\" could not be saved.");
    errors.dispatchError(std::make_shared<cQuoravexError>(zopCore::kErrorLevelError, heading,
                                                          reason + zopCore::cString(kNothingWritten)));
}

// Null when there is no application or it is not a UI application; the file dialog is then given a
// null window.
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

// The extension comes without its dot and in the case it was typed. A dot before the last slash
// belongs to a folder, so "/a.b/view" has none, and "view." gives an empty one as well.
zopCore::cString extensionOf(zopCore::cString const& path)
{
    std::string const text = path.toStdString();
    size_t const dot = text.find_last_of('.');
    size_t const slash = text.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return zopCore::cString(text.substr(dot + 1));
}

// What to name the file instead, when no image writer takes the name.
zopCore::cString extensionAdvice(zopCore::cString const& path)
{
    zopCore::cString const extension = extensionOf(path);
    if (extension.isEmpty())
        return zopCore::cString(
            "Its name has no extension: end the name in \".png\" for a PNG image or in \".jpg\" for a "
            "JPEG image.");
    return zopCore::cString("Images are saved as PNG (\".png\") or JPEG (\".jpg\" or \".jpeg\"), and \".") +
           extension + zopCore::cString("\" is neither.");
}

// The image writer for the path's extension; null when there is none.
std::unique_ptr<zopImaging::cImageStreamIO> writerFor(zopCore::cString const& path)
{
    // The exception for an unknown name becomes null, so that the caller can answer with advice on
    // naming the file instead of the exception's own message.
    try
    {
        return zopImaging::createImageStreamIO(path);
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}
} // namespace

zopCore::cString chooseViewImageFile(int titleId)
{
    auto const chooser = zopUI::cFileChooser::make();
    chooser->setTitle(zopCore::cNativeLocalization::getString(titleId));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>("png", "PNG Image"));
    chooser->addFilter(std::make_shared<zopUtilities::cExtensionFileFilter>("jpg,jpeg", "JPEG Image"));
    // A dialog that was accepted but has no file selected counts as cancelled, which also keeps
    // front() from being called on an empty list.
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
    // A size of 0 x 0 leaves the choice to the view, which has a drawable here. Negative bounds
    // are raised to 0 before the cast, since -1 as unsigned would be a huge size.
    zopUI::cGraphicsView3D::ImageSize const size =
        view.getContext3D() ? zopUI::cGraphicsView3D::ImageSize{0, 0}
                            : zopUI::cGraphicsView3D::ImageSize{unsigned(std::max(bounds.width, 0)),
                                                                unsigned(std::max(bounds.height, 0))};
    // A GPU that refuses the off-screen picture (its context held elsewhere)
    // fails the save with a message instead of ending the program.
    try
    {
        // Only a PNG asks for the clear colour; null leaves the view's own background in place, as
        // a JPEG has no transparency.
        return view.renderToImage(size, png ? &clear : nullptr);
    }
    catch (std::exception const& error)
    {
        // The cause goes to the log only; the user gets the general message once the null picture
        // reaches writeViewImage.
        platform::foundation::writeSystemLog(std::string("Rendering a view into an image failed: ") +
                                             error.what());
        return nullptr;
    }
}

std::unique_ptr<zopImaging::cImage> opaqueImage(zopImaging::cImage const& image)
{
    // The colour order of the source is kept, so the copy drops alpha without swapping red and
    // blue.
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
        tellNotSaved(errors, path, zopCore::cString(kImageNotRendered));
        return false;
    }
    // The writer is looked up before the stream is opened, so a name that no writer takes leaves
    // the disk untouched.
    auto const writer = writerFor(path);
    if (!writer)
    {
        tellNotSaved(errors, path, extensionAdvice(path));
        return false;
    }
    try
    {
        // A new file replaces the old one only once it is whole: a failed save
        // leaves a file of that name as it was.
        zopIO::cAtomicFileOutputStream stream{zopIO::cFile(path)};
        // The flattened copy is a temporary that lives until the end of this statement, long
        // enough for the writer. A PNG is written straight from the picture, with its alpha.
        writer->writeImage(isPngImagePath(path) ? *image : *opaqueImage(*image), stream, 0);
        // Closed inside the try block, so that an error thrown while finishing the file is
        // reported too and true is returned only after it.
        stream.close();
        return true;
    }
    catch (zopCore::cExceptionBase const& error)
    {
        tellNotSaved(errors, path, error.getMessage());
        return false;
    }
}

} // namespace Quoravex
