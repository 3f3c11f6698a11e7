#include "imaging/ImageFiles.h"

#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "imaging/CompressedImageStreamIO.h"
#include "imaging/PlatformImageStreamIO.h"
#include "imaging/cBitmapStreamIO.h"
#include "io/Resources.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cSystemLocation.h"
#include "io/cUNCPath.h"

namespace zopImaging
{

// Looks only at the end of the text, so a full path or URI works as well as a bare name. The
// content is not examined: a JPEG named "a.png" goes to the PNG reader.
std::unique_ptr<cImageStreamIO> createImageStreamIO(zopCore::cString const& name)
{
    if (name.endsWithIgnoreCase(".png"))
        return std::make_unique<cPngStreamIO>();
    if (name.endsWithIgnoreCase(".jpg") || name.endsWithIgnoreCase(".jpeg"))
        return std::make_unique<cJpegStreamIO>();
    if (name.endsWithIgnoreCase(".bmp"))
        return std::make_unique<cBitmapStreamIO>();
    if (name.endsWithIgnoreCase(".bc1"))
        return std::make_unique<cBC1StreamIO>();
    if (name.endsWithIgnoreCase(".ktx"))
        return std::make_unique<cKTXStreamIO>();
    throw zopCore::cExceptionBase("Unrecognized image extension.");
}

std::unique_ptr<cImage> readImage(zopIO::cURI const& uri)
{
    std::shared_ptr<zopIO::cInputStreamProducer> producer;
    if (!zopIO::cInputStreamProducer::openURI(uri, producer) || !producer)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Unable to construct cInputStreamProducer from '%s.'", uri.toString()));
    // The whole URI text is tested, so it must end in the extension; anything after it, such as a
    // query, makes this throw. That happens before the stream is opened.
    auto io = createImageStreamIO(uri.toString());
    std::unique_ptr<zopIO::cInputStream> stream = producer->open(uri);
    if (!stream)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Unable to construct cInputStreamProducer from '%s.'", uri.toString()));
    return io->readImage(*stream, 0);
}

std::unique_ptr<cImage> readImage(zopIO::cFile const& file, uint32_t options)
{
    auto io = createImageStreamIO(file.getAbsolutePath().toString());
    zopIO::cFileInputStream stream(file);
    return io->readImage(stream, options);
}

// The name serves only to choose the format; the data comes from the stream at its current
// position.
std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, zopCore::cString const& name)
{
    return createImageStreamIO(name)->readImage(stream, 0);
}

// Fills the caller's image instead of creating one. For block-compressed files it has to be a
// cCompressedImage, since their block reader refuses any other kind.
void readImage(cImage& image, zopCore::cString const& path, uint32_t options)
{
    auto io = createImageStreamIO(path);
    zopIO::cFileInputStream stream(path);
    io->readImage(image, stream, options);
}

void writeImage(cImage const& image, zopCore::cString const& path, uint32_t options)
{
    writeImage(image, zopIO::cFile(path), options);
}

void writeImage(cImage const& image, zopIO::cFile const& file, uint32_t options)
{
    // The writer is chosen before the file is opened with truncation, so an unknown extension
    // throws while an existing file still has its content.
    auto io = createImageStreamIO(file.getAbsolutePath().toString());
    zopIO::cFileOutputStream stream(file, zopIO::cFileOutputStream::kTruncate);
    io->writeImage(image, stream, options);
    stream.close();
}

// The stream stays the caller's and is not closed here, unlike the file version.
void writeImage(cImage const& image, zopIO::cOutputStream& stream, zopCore::cString const& name,
                uint32_t options)
{
    createImageStreamIO(name)->writeImage(image, stream, options);
}

namespace
{

// "icon" becomes "icon.png", while "icon.PNG" is kept as it is.
zopCore::cString resourceFileName(zopCore::cString const& name)
{
    return name.endsWithIgnoreCase(".png") ? name : name + ".png";
}

zopIO::cURI resourceURI(zopCore::cString const& name)
{
    return zopIO::cURI(zopCore::cString("resource:///") + resourceFileName(name));
}

// A refused or empty path, a missing file and a directory all give no value, so the caller can go
// on to another folder.
std::optional<zopCore::cString> fileInFolder(zopIO::cPath const& folder, zopCore::cString const& fileName)
{
    auto path = zopIO::joinConfined(folder, fileName);
    if (!path || path->isEmpty())
        return std::nullopt;
    zopIO::cFile const file{zopIO::cUNCPath(*path)};
    if (!file.exists() || file.isDirectory())
        return std::nullopt;
    return path->toString();
}

} // namespace

bool resourceImageExists(zopCore::cString const& name, zopCore::cLocale const& locale)
{
    if (locale != zopCore::cLocale::kNoLocale)
        return zopIO::findResourcePath(resourceFileName(name), locale).has_value();
    zopIO::cURI const uri = resourceURI(name);
    std::shared_ptr<zopIO::cInputStreamProducer> producer;
    // Finding a producer for the URI is not enough; canOpen asks it about this particular
    // resource.
    return zopIO::cInputStreamProducer::openURI(uri, producer) && producer && producer->canOpen(uri);
}

std::unique_ptr<cImage> readResourceImage(zopCore::cString const& name, zopCore::cLocale const& locale)
{
    if (locale == zopCore::cLocale::kNoLocale)
        return readImage(resourceURI(name));
    zopCore::cString const fileName = resourceFileName(name);
    auto stream = zopIO::openResourceInputStream(fileName, locale);
    if (!stream)
        throw zopCore::cExceptionBase(zopCore::cString("Image resource not found: ") + fileName);
    return createImageStreamIO(fileName)->readImage(*stream, 0);
}

std::unique_ptr<cImage> readResourceImageWithRetina(zopCore::cString const& name, bool& isRetina,
                                                    zopCore::cLocale const& locale)
{
    isRetina = resourceImageExists(name + "@2x");
    return readResourceImage(isRetina ? name + "@2x" : name, locale);
}

std::optional<zopCore::cString> findBundleImagePath(zopCore::cString const& name)
{
    // The extension is always added here, so "icon.png" would look for "icon.png.png".
    zopCore::cString const fileName = name + ".png";
    zopIO::cPath const mainBundle =
        zopIO::cSystemLocation::getLocation(zopIO::cSystemLocation::kResourceFolder).getPath();
    std::string const bundle = zopCore::cNativeLocalization::getBundle().string();
    if (!bundle.empty())
    {
        // A missing trailing slash is added to the folder, so "a/fr" becomes "a/fr/". If the file
        // is not there, the search falls through to the main bundle.
        if (auto path = fileInFolder(zopIO::cPath(bundle.ends_with("/") ? bundle : bundle + "/"), fileName))
            return path;
    }
    return fileInFolder(mainBundle, fileName);
}

bool bundleImageExists(zopCore::cString const& name)
{
    return findBundleImagePath(name).has_value();
}

// Null means only that no file was found; a file that exists but cannot be read as an image makes
// readImage throw.
std::unique_ptr<cImage> loadBundleImage(zopCore::cString const& name)
{
    auto path = findBundleImagePath(name);
    if (!path)
        return nullptr;
    return readImage(zopIO::cUNCPath(*path).toURI());
}

std::unique_ptr<cImage> loadBundleImageWithRetina(zopCore::cString const& name, bool& isRetina)
{
    // Set before the attempt and reset only when the "@2x" image is missing. If both variants are
    // missing, the result is null with isRetina false.
    isRetina = true;
    if (auto image = loadBundleImage(name + "@2x"))
        return image;
    isRetina = false;
    return loadBundleImage(name);
}

} // namespace zopImaging
