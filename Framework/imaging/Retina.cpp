/*
 * Builds platform images from files, URIs or a cImage, and lays existing ones on a new canvas.
 * Loading runs from stream to bytes to a shared read-only bitmap, with null standing for failure
 * at each stage. The first bitmap decides whether there is an image; the "@2x" sibling is an
 * optional second representation. The canvas functions redraw the representations one by one at
 * their own density.
 */
#include "imaging/Retina.h"

#include "core/cExceptionBase.h"
#include "imaging/cMacCGImage.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "io/cInputStreamProducer.h"
#include "io/cPath.h"
#include "platform/graphics2d/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zopImaging::Retina
{

namespace
{

using platform::graphics2d::BitmapRef;
using platform::graphics2d::cPlatformImage;
using platform::graphics2d::sBitmap;

// The whole stream, or nothing when it fails.
std::vector<uint8_t> readAll(zopIO::cInputStream& stream)
{
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    // A short read is fine: just the bytes reported are appended, and the loop asks again until
    // the count is zero or negative.
    for (int got; (got = stream.read(chunk, sizeof chunk)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return bytes;
}

// Gives null for empty input and for bytes the codec rejects. The decoded pixels are moved, not
// copied, into the shared bitmap.
BitmapRef decode(std::vector<uint8_t> const& bytes)
{
    if (bytes.empty())
        return nullptr;
    auto bitmap = platform::graphics2d::decodeImage(bytes.data(), bytes.size());
    return bitmap ? std::make_shared<sBitmap const>(std::move(*bitmap)) : nullptr;
}

// A missing file, a directory and an exception while reading all end as null, so a caller can try
// a sibling that may not exist without handling errors.
BitmapRef decodeFile(zopCore::cString const& path)
{
    try
    {
        zopIO::cFile const file(path);
        if (!file.exists() || file.isDirectory())
            return nullptr;
        zopIO::cFileInputStream stream(file);
        return decode(readAll(stream));
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

BitmapRef decodeURL(zopIO::cURI const& url)
{
    try
    {
        std::shared_ptr<zopIO::cInputStreamProducer> producer;
        // The order matters: the producer is dereferenced only after openURI has succeeded and the
        // pointer has proved non-null.
        if (!zopIO::cInputStreamProducer::openURI(url, producer) || !producer || !producer->canOpen(url))
            return nullptr;
        auto stream = producer->open(url);
        return stream ? decode(readAll(*stream)) : nullptr;
    }
    catch (zopCore::cExceptionBase const&)
    {
        return nullptr;
    }
}

// "<base name>@2x.<extension>" for a file name.
std::string siblingName(std::string const& name)
{
    auto const dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + "@2x";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

// The bitmap on a transparent canvas of the given pixel size, its top-left
// corner at (left, top); parts outside the canvas are cut off.
BitmapRef placeOnCanvas(sBitmap const& bitmap, unsigned width, unsigned height, long left, long top)
{
    sBitmap canvas;
    canvas.mWidth = width;
    canvas.mHeight = height;
    canvas.mChannels = 4;
    canvas.mPixels.assign(canvas.getRowBytes() * height, 0);
    for (unsigned y = 0; y < bitmap.mHeight; ++y)
    {
        // Signed arithmetic lets the bitmap start outside the canvas. With left = -3, source
        // columns 0 to 2 are skipped and column 3 lands in canvas column 0.
        long const row = top + static_cast<long>(y);
        if (row < 0 || row >= static_cast<long>(height))
            continue;
        for (unsigned x = 0; x < bitmap.mWidth; ++x)
        {
            long const column = left + static_cast<long>(x);
            if (column < 0 || column >= static_cast<long>(width))
                continue;
            uint8_t const* from =
                bitmap.mPixels.data() + y * bitmap.getRowBytes() + size_t{x} * bitmap.mChannels;
            uint8_t* to = canvas.mPixels.data() + size_t(row) * canvas.getRowBytes() + size_t(column) * 4;
            // One or two channels mean grey, which is repeated into red, green and blue. Alpha is
            // the last channel if there is one, else 255: grey 200 with alpha 128 becomes 200,
            // 200, 200, 128.
            bool const grey = bitmap.mChannels <= 2;
            to[0] = from[0];
            to[1] = grey ? from[0] : from[1];
            to[2] = grey ? from[0] : from[2];
            to[3] = bitmap.hasAlpha() ? from[bitmap.mChannels - 1] : 255;
        }
    }
    return std::make_shared<sBitmap const>(std::move(canvas));
}

} // namespace

PlatformImage initRetinaImageWithContentsOfFile(zopCore::cString const& path)
{
    BitmapRef const bitmap = decodeFile(path);
    if (!bitmap)
        return nullptr;
    auto image = std::make_shared<cPlatformImage>(bitmap);
    zopIO::cPath const file(path);
    // Nothing is inserted between the parent's text and the name, so any separator has to come
    // from the parent's text.
    zopIO::cPath const sibling(file.getParent().text() + siblingName(file.getLastComponent().toStdString()));
    image->addRepresentation(decodeFile(sibling.toString()));
    return image;
}

PlatformImage initRetinaImageWithContentsOfURL(zopIO::cURI const& url)
{
    BitmapRef const bitmap = decodeURL(url);
    if (!bitmap)
        return nullptr;
    auto image = std::make_shared<cPlatformImage>(bitmap);
    std::string const name = url.getPath().getLastComponent().toStdString();
    // An empty last component would turn into the bare name "@2x", so no sibling is tried for it.
    if (!name.empty())
        image->addRepresentation(decodeURL(zopIO::cURI(url, zopCore::cString(siblingName(name)))));
    return image;
}

PlatformImage initWithZOPImage(cImage const* image)
{
    if (!image)
        return nullptr;
    auto platformImage = std::make_shared<cPlatformImage>(platform::graphics2d::sImageSize{
        static_cast<double>(image->getWidth()), static_cast<double>(image->getHeight())});
    // An image with a zero dimension still yields a non-null platform image of that size, but
    // without a representation.
    if (image->getWidth() && image->getHeight())
        platformImage->addRepresentation(cMacCGImage::createCGImage(*image));
    return platformImage;
}

void addRetinaImage(cPlatformImage& receiver, PlatformImage const& other)
{
    // Calling front on an empty list is undefined, hence the second test.
    if (other && !other->getRepresentations().empty())
        receiver.addRepresentation(other->getRepresentations().front());
}

PlatformImage imageWithNewCanvasSize(PlatformImage const& receiver, ImageSize size)
{
    ImageSize const current = receiver->getSize();
    // Returns the same shared object, not a copy, so later changes to the result also show in the
    // receiver.
    if (size.mWidth <= current.mWidth && size.mHeight <= current.mHeight)
        return receiver;
    // One dimension may still shrink. A 20 x 20 image on a 30 x 10 canvas gets position (5, -5)
    // and loses 5 points at top and bottom. Rounding down keeps the position on whole points.
    return imageWithNewCanvasSize(receiver, size,
                                  {std::floor(size.mWidth / 2 - current.mWidth / 2),
                                   std::floor(size.mHeight / 2 - current.mHeight / 2)});
}

PlatformImage imageWithNewCanvasSize(PlatformImage const& receiver, ImageSize size, sImagePoint position)
{
    auto result = std::make_shared<cPlatformImage>(size);
    result->setTemplate(receiver->isTemplate());
    ImageSize const current = receiver->getSize();
    for (auto const& bitmap : receiver->getRepresentations())
    {
        // Pixels per point of this representation.
        double const density = current.mWidth > 0 ? bitmap->mWidth / current.mWidth : 1.0;
        // The density comes from the width and serves both axes. A 32-point image with a 64-pixel
        // bitmap has density 2, so a 48-point canvas becomes 96 pixels.
        auto const width = static_cast<unsigned>(std::lround(size.mWidth * density));
        auto const height = static_cast<unsigned>(std::lround(size.mHeight * density));
        // The position counts from the bottom; bitmap rows run from the top.
        long const left = std::lround(position.mX * density);
        // Continuing that example with a square image and canvas, position 8 gives top = 96 - 16 -
        // 64 = 16.
        long const top = static_cast<long>(height) - std::lround(position.mY * density) -
                         static_cast<long>(bitmap->mHeight);
        result->addRepresentation(placeOnCanvas(*bitmap, width, height, left, top));
    }
    return result;
}

} // namespace zopImaging::Retina
