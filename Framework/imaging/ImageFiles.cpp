#include "imaging/ImageFiles.h"

#include "core/cExceptionBase.h"
#include "imaging/CompressedImageStreamIO.h"
#include "imaging/PlatformImageStreamIO.h"
#include "imaging/cBitmapStreamIO.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cInputStreamProducer.h"

namespace zopImaging
{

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

std::unique_ptr<cImage> readImage(zopIO::cInputStream& stream, zopCore::cString const& name)
{
    return createImageStreamIO(name)->readImage(stream, 0);
}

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
    auto io = createImageStreamIO(file.getAbsolutePath().toString());
    zopIO::cFileOutputStream stream(file, zopIO::cFileOutputStream::kTruncate);
    io->writeImage(image, stream, options);
    stream.close();
}

void writeImage(cImage const& image, zopIO::cOutputStream& stream, zopCore::cString const& name,
                uint32_t options)
{
    createImageStreamIO(name)->writeImage(image, stream, options);
}

namespace
{

zopIO::cURI resourceURI(zopCore::cString const& name)
{
    zopCore::cString file = name.endsWithIgnoreCase(".png") ? name : name + ".png";
    return zopIO::cURI(zopCore::cString("resource:///") + file);
}

} // namespace

bool resourceImageExists(zopCore::cString const& name)
{
    zopIO::cURI const uri = resourceURI(name);
    std::shared_ptr<zopIO::cInputStreamProducer> producer;
    return zopIO::cInputStreamProducer::openURI(uri, producer) && producer && producer->canOpen(uri);
}

std::unique_ptr<cImage> readResourceImage(zopCore::cString const& name)
{
    return readImage(resourceURI(name));
}

std::unique_ptr<cImage> readResourceImageWithRetina(zopCore::cString const& name, bool& isRetina)
{
    isRetina = resourceImageExists(name + "@2x");
    return readResourceImage(isRetina ? name + "@2x" : name);
}

} // namespace zopImaging
