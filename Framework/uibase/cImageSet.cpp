/*
 * Keeps a list of images by state and produces each one on demand from a stored image, a resource
 * name or a symbol. Entries are found by state, and the plain setters keep the first entry, so
 * changing one takes the replace methods. getImage and getNativeImage are const but store what
 * they make in the entry, which copies of the set share. Recoloured states go through
 * createTintedImage, which tints a copy of the base pixel by pixel and does the same for its
 * double-resolution layer. Symbols come from a renderer shared by the whole process, with a
 * resource of the same name as the fallback.
 */
#include "uibase/cImageSet.h"

#include "imaging/ColorSpace.h"
#include "imaging/ImageFiles.h"
#include "imaging/cMultipleResolutionImage.h"

#include <algorithm>
#include <cstring>

namespace zopUI
{
namespace
{

// The function-local static is constructed on first use, so a renderer can be installed even
// during the start-up of other statics.
cImageSet::SymbolRenderer& symbolRenderer()
{
    static cImageSet::SymbolRenderer renderer;
    return renderer;
}

bool isColourImage(zopImaging::ColorSpace space)
{
    return space != zopImaging::kColorSpaceG && space != zopImaging::kColorSpaceGA;
}

// Null for an image that is not layered, and also for a null image, as dynamic_cast passes null
// through.
cImageSet::ImagePtr highResolutionOf(cImageSet::ImagePtr const& image)
{
    auto const* layered = dynamic_cast<zopImaging::cMultipleResolutionImage const*>(image.get());
    return layered ? layered->getImage(zopImaging::cMultipleResolutionImage::kDoubleResolution) : nullptr;
}

// The image centred on a canvas at least size x size; unchanged when it is at
// least that large already or not of 8-bit RGBA/BGRA pixels.
cImageSet::ImagePtr centredOnCanvas(cImageSet::ImagePtr image, int size)
{
    int const width = int(image->getWidth()), height = int(image->getHeight());
    zopImaging::ColorSpace const space = image->getColorSpace();
    if ((width >= size && height >= size) || image->getComponentType() != zopImaging::kComponentUInt8 ||
        (space != zopImaging::kColorSpaceRGBA && space != zopImaging::kColorSpaceBGRA))
        return image;
    // Each side takes the larger value so that nothing is cut off. A 14 x 24 image with size 20
    // gets a 20 x 24 canvas and is placed at (3, 0); an odd remainder puts the extra pixel on the
    // right or bottom.
    int const canvasWidth = std::max(width, size), canvasHeight = std::max(height, size);
    auto canvas = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{unsigned(canvasWidth), unsigned(canvasHeight)}, space,
        zopImaging::kComponentUInt8);
    canvas->copyRegion(*image, {0, 0},
                       {unsigned((canvasWidth - width) / 2), unsigned((canvasHeight - height) / 2)},
                       {unsigned(width), unsigned(height)});
    return canvas;
}

} // namespace

// The list is copied but the entries are shared: an image loaded or cleared through one set shows
// in the other, while adding or removing a state affects only one list.
cImageSet::cImageSet(cImageSet const& other)
    : mEntries(other.mEntries), mTemplate(other.mTemplate), mTemplateSymbolsOnly(other.mTemplateSymbolsOnly),
      mSymbolName(other.mSymbolName)
{
}

cImageSet::cImageSet(cImageSet const& base, zopCore::cString const& suffix)
    : mTemplate(base.mTemplate), mTemplateSymbolsOnly(base.mTemplateSymbolsOnly),
      mSymbolName(base.mSymbolName)
{
    // Only named entries carry over, because the suffix needs a name to apply to. A state that
    // holds just an image is dropped.
    for (EntryPtr const& entry : base.mEntries)
        if (!entry->mName.isEmpty())
            mEntries.push_back(std::make_shared<cIdentifiedImage>(*entry, suffix));
}

void cImageSet::setTemplate(bool isTemplate, bool templateSymbolsOnly)
{
    mTemplate = isTemplate;
    mTemplateSymbolsOnly = templateSymbolsOnly;
}

cImageSet::EntryPtr cImageSet::find(int state) const
{
    // States are compared as one byte, so 256 finds the entry of state 0 and -1 looks for 255.
    uint8_t const key = uint8_t(state);
    auto found =
        std::find_if(mEntries.begin(), mEntries.end(), [key](EntryPtr const& e) { return e->mState == key; });
    return found == mEntries.end() ? nullptr : *found;
}

void cImageSet::setImageName(int state, zopCore::cString const& name)
{
    // An existing entry wins and the new name is ignored; replaceImageName removes the entry
    // first.
    if (!find(state))
        mEntries.push_back(std::make_shared<cIdentifiedImage>(state, name));
}

void cImageSet::setImage(int state, ImagePtr image)
{
    if (image && !find(state))
        mEntries.push_back(std::make_shared<cIdentifiedImage>(state, std::move(image)));
}

void cImageSet::replaceImageName(int state, zopCore::cString const& name)
{
    removeImage(state);
    setImageName(state, name);
}

void cImageSet::replaceImage(int state, ImagePtr image)
{
    // Removal comes first because setImage ignores a state that is taken. With a null image the
    // state therefore ends up without an entry.
    removeImage(state);
    setImage(state, std::move(image));
}

void cImageSet::removeImage(int state)
{
    uint8_t const key = uint8_t(state);
    std::erase_if(mEntries, [key](EntryPtr const& e) { return e->mState == key; });
}

zopCore::cString cImageSet::getImageName(int state) const
{
    EntryPtr entry = find(state);
    return entry ? entry->mName : zopCore::cString();
}

cImageSet::ImagePtr cImageSet::getImage(int state) const
{
    EntryPtr entry = find(state);
    if (!entry)
        return nullptr;
    // The order sets the priority: an image already held, then the set's symbol, then the entry's
    // own name. A result is kept for later calls, while a failure is not recorded and is tried
    // again next time.
    if (!entry->mImage && hasSymbolName())
        entry->mImage = makeSymbolImage();
    if (!entry->mImage && !entry->mName.isEmpty())
        entry->mImage = loadImage(entry->mName);
    return entry->mImage;
}

zopMath::Dimension2<int> cImageSet::getSize() const
{
    if (mEntries.empty())
        return {};
    // The first entry added stands for the whole set, whatever its state, and asking for its size
    // may load its image.
    ImagePtr image = getImage(mEntries.front()->mState);
    return image ? zopMath::Dimension2<int>{int(image->getWidth()), int(image->getHeight())}
                 : zopMath::Dimension2<int>{};
}

void cImageSet::clearImage(int state)
{
    EntryPtr entry = find(state);
    if (!entry)
        return;
    // Works only on images already held and loads none. Pixels are zeroed in place, so other
    // states or sets that share the same image object go blank too.
    for (ImagePtr const& image : {entry->mImage, entry->mNativeImage ? entry->mNativeImage->mImage : nullptr,
                                  entry->mNativeImage ? entry->mNativeImage->mHighResolution : nullptr})
        if (image && image->getData())
        {
            std::memset(image->getData(), 0, image->getDataSize());
            image->setModified(true);
        }
}

void cImageSet::clearImages(std::vector<int> const& states)
{
    for (int state : states)
        clearImage(state);
}

cImageSet::ImagePtr cImageSet::makeSymbolImage() const
{
    int const size = symbolDrawingSize();
    // The inset counts on both sides. With a drawing size of 20 and an inset of 3 the symbol is
    // drawn at 14 and then centred on a 20 x 20 canvas; a negative inset means neither margin nor
    // canvas.
    int const margin = mSymbolInset >= 0 ? 2 * mSymbolInset : 0;
    SymbolRenderer const& renderer = symbolRenderer();
    // A symbol the renderer does not draw is the resource of that name.
    ImagePtr image = renderer ? renderer(mSymbolName, size - margin) : nullptr;
    if (!image)
        image = loadImage(mSymbolName);
    if (image && mSymbolInset >= 0)
        image = centredOnCanvas(std::move(image), size);
    return image;
}

cImageSet::NativeImagePtr cImageSet::nativeImageOf(ImagePtr const& image) const
{
    auto native = std::make_shared<sNativeImage>();
    native->mImage = image;
    native->mHighResolution = highResolutionOf(image);
    return native;
}

cImageSet::NativeImagePtr cImageSet::createSymbolNativeImage() const
{
    // Null here tells createNativeImage to use the state's own image. With a symbol the result is
    // not null even if no picture could be made for it.
    if (!hasSymbolName())
        return nullptr;
    auto native = std::make_shared<sNativeImage>();
    native->mSymbolName = mSymbolName;
    native->mPointSize = symbolDrawingSize();
    native->mImage = makeSymbolImage();
    native->mTemplate = mTemplate;
    return native;
}

cImageSet::NativeImagePtr cImageSet::createNativeImage(int state) const
{
    NativeImagePtr native = createSymbolNativeImage();
    if (!native)
    {
        ImagePtr image = getImage(state);
        if (!image)
            return nullptr;
        native = nativeImageOf(image);
    }
    // Reaches images that are not symbols; a symbol already took its flag from mTemplate, whether
    // or not templates are limited to symbols.
    if (mTemplate && !mTemplateSymbolsOnly)
        native->mTemplate = true;
    return native;
}

cImageSet::NativeImagePtr cImageSet::getNativeImage(int state) const
{
    EntryPtr entry = find(state);
    if (!entry)
        return nullptr;
    // Built once and kept. An entry without a name is not built here, so it returns only what
    // addGeneratedImage stored, or null.
    if (!entry->mNativeImage && !entry->mName.isEmpty())
        entry->mNativeImage = createNativeImage(state);
    return entry->mNativeImage;
}

cImageSet::ImagePtr cImageSet::loadImage(zopCore::cString const& name)
{
    if (name.isEmpty())
        return nullptr;
    std::shared_ptr<zopImaging::cImage> base = zopImaging::loadBundleImage(name);
    if (!base)
        return nullptr;
    // For "play" this tries "play-2x" and then "play@2x". The plain image must exist, as a
    // double-resolution file alone gives null; with neither variant the plain image is returned
    // without layers.
    std::shared_ptr<zopImaging::cImage> doubled = zopImaging::loadBundleImage(name + "-2x");
    if (!doubled)
        doubled = zopImaging::loadBundleImage(name + "@2x");
    if (!doubled)
        return base;
    auto result = std::make_shared<zopImaging::cMultipleResolutionImage>(*base);
    result->addImage(zopImaging::cMultipleResolutionImage::kDoubleResolution, std::move(doubled));
    return result;
}

cImageSet::Color cImageSet::toBytes(zopMath::Color3<float> const& colour)
{
    // The fraction is cut off, not rounded: 0.5 gives 127 and 1.0 gives 255. Nothing is clamped,
    // so components have to lie within 0 to 1.
    auto const byte = [](float component) { return static_cast<unsigned char>(int(component * 255.0f)); };
    return {byte(colour.red), byte(colour.green), byte(colour.blue)};
}

cImageSet::Color cImageSet::toBytes(zopMath::Color4<float> const& colour)
{
    return toBytes(zopMath::Color3<float>(colour.red, colour.green, colour.blue));
}

cImageSet::ImagePtr cImageSet::tintImage(zopImaging::cImage const& image, Color colour,
                                         ColorPtr const& exclude, ColorPtr const& include)
{
    // The source is left untouched. Images in other pixel formats come back as an unchanged copy,
    // not as null.
    auto copy = std::make_shared<zopImaging::cImage>(image);
    zopImaging::ColorSpace const space = image.getColorSpace();
    if (image.getComponentType() != zopImaging::kComponentUInt8 ||
        (space != zopImaging::kColorSpaceRGBA && space != zopImaging::kColorSpaceBGRA))
        return copy;
    // RGBA and BGRA differ in where red and blue sit, so those positions are looked up; alpha is
    // the fourth byte in both.
    int const red = zopImaging::getRedIndex(space), green = zopImaging::getGreenIndex(space),
              blue = zopImaging::getBlueIndex(space);
    auto const isOf = [&](unsigned char const* pixel, Color const& c)
    { return pixel[red] == c.red && pixel[green] == c.green && pixel[blue] == c.blue; };
    unsigned char* data = copy->getWritableData();
    for (unsigned y = 0; y < copy->getHeight(); ++y)
    {
        // Each row starts at a multiple of the row bytes, which may be more than four times the
        // width.
        unsigned char* pixel = data + size_t{y} * copy->getRowBytes();
        for (unsigned x = 0; x < copy->getWidth(); ++x, pixel += 4)
        {
            if (pixel[3] == 0)
                continue;
            // Without a restriction every visible pixel is recoloured. Excluding (255, 0, 0) keeps
            // a pixel (255, 0, 0, 128) and turns (10, 10, 10, 128) into the new colour, still with
            // alpha 128. If both restrictions are given, meeting either one is enough.
            bool const recolour = (!include && !exclude) || (include && isOf(pixel, *include)) ||
                                  (exclude && !isOf(pixel, *exclude));
            if (!recolour)
                continue;
            pixel[red] = colour.red;
            pixel[green] = colour.green;
            pixel[blue] = colour.blue;
        }
    }
    copy->setModified(true);
    return copy;
}

cImageSet::ImagePtr cImageSet::createTintedImage(ImagePtr const& image, Color colour, TintCache* cache,
                                                 ColorPtr const& exclude, ColorPtr const& include)
{
    // The lookup uses the byte colour alone and comes before the image is even examined. Use a
    // cache for one base and one pair of restrictions only, or it returns the wrong picture.
    if (cache)
        if (auto found = cache->find(colour); found != cache->end() && found->second)
            return found->second;
    if (!image || !isColourImage(image->getColorSpace()))
        return nullptr;
    ImagePtr result = tintImage(*image, colour, exclude, include);
    // tintImage yields a single-layer image, so a layered base has to be rebuilt with its
    // double-resolution layer tinted the same way.
    if (dynamic_cast<zopImaging::cMultipleResolutionImage const*>(image.get()))
    {
        auto layered = std::make_shared<zopImaging::cMultipleResolutionImage>(*result);
        if (ImagePtr doubled = highResolutionOf(image))
            layered->addImage(zopImaging::cMultipleResolutionImage::kDoubleResolution,
                              tintImage(*doubled, colour, exclude, include));
        result = layered;
    }
    if (cache)
        cache->emplace(colour, result);
    return result;
}

cImageSet::ImagePtr cImageSet::createTintedImage(ImagePtr const& image, zopMath::Color3<float> const& colour,
                                                 TintCache* cache, ColorPtr const& exclude,
                                                 ColorPtr const& include)
{
    return createTintedImage(image, toBytes(colour), cache, exclude, include);
}

cImageSet::ImagePtr cImageSet::createTintedImage(ImagePtr const& image, zopMath::Color4<float> const& colour,
                                                 TintCache* cache, ColorPtr const& exclude,
                                                 ColorPtr const& include)
{
    return createTintedImage(image, toBytes(colour), cache, exclude, include);
}

void cImageSet::generateImage(int state, ImagePtr const& base, zopCore::cString const& name,
                              zopMath::Color3<float> const& colour, TintCache* cache, ColorPtr const& exclude)
{
    // Checked before tinting, so a state that is already set costs nothing and keeps its name.
    if (find(state))
        return;
    setImage(state, createTintedImage(base, colour, cache, exclude));
    // No entry exists if the base could not be tinted. Otherwise the name is needed because
    // getNativeImage builds only for named entries; getImage does not load it, as the tinted image
    // is already held.
    if (EntryPtr entry = find(state))
        entry->mName = name;
}

void cImageSet::setTintedImage(int state, zopCore::cString const& name, zopMath::Color3<float> const& colour)
{
    // The entry stays unnamed, and a missing or grey image leaves the set unchanged.
    if (ImagePtr image = loadImage(name))
        setImage(state, createTintedImage(image, colour));
}

void cImageSet::addGeneratedImage(int state, ImagePtr const& image, zopCore::cString const& name,
                                  zopMath::Color4<float> const& colour, TintCache* cache,
                                  ColorPtr const& exclude, ColorPtr const& include)
{
    if (!image)
        return;
    ImagePtr tinted = createTintedImage(image, colour, cache, exclude, include);
    setImage(state, tinted);
    EntryPtr entry = find(state);
    // A grey base gives no tinted image: the state stays as it was.
    if (!entry || !tinted)
        return;
    entry->mName = name;
    // Made now instead of on demand, so that even an entry with an empty name has a native image.
    NativeImagePtr native = nativeImageOf(tinted);
    if (!name.isEmpty())
        if (std::shared_ptr<zopImaging::cImage> doubled = zopImaging::loadBundleImage(name + "@2x"))
            native->mHighResolution = tintImage(*doubled, toBytes(colour), exclude);
    entry->mNativeImage = native;
}

void cImageSet::setSymbolRenderer(SymbolRenderer renderer)
{
    // Applies to all sets, but images already held in entries are not redrawn. An empty renderer
    // makes symbols load as resources.
    symbolRenderer() = std::move(renderer);
}

} // namespace zopUI
