#pragma once

#include "core/cString.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "imaging/cMultipleResolutionImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace zopUI
{

// The images of a push button by state: 0 normal, 1 pressed, 2 disabled, 3
// mouse over. A state holds at most one image; adding to a state that has one
// changes nothing.
class cImageButtonImageSet
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    static constexpr int kNormal = 0;
    static constexpr int kPressed = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kMouseOver = 3;

    cImageButtonImageSet() = default;
    // The four states' images; a null image adds nothing.
    cImageButtonImageSet(ImagePtr normal, ImagePtr pressed, ImagePtr disabled, ImagePtr mouseOver)
    {
        addImage(kNormal, std::move(normal));
        addImage(kPressed, std::move(pressed));
        addImage(kDisabled, std::move(disabled));
        addImage(kMouseOver, std::move(mouseOver));
    }
    virtual ~cImageButtonImageSet() = default;

    void addImage(int state, ImagePtr image, zopCore::cString const& name = {})
    {
        if (image)
            mEntries.emplace(state, sEntry{name, std::move(image)});
    }
    ImagePtr image(int state) const
    {
        auto found = mEntries.find(state);
        return found == mEntries.end() ? nullptr : found->second.mImage;
    }
    zopCore::cString imageName(int state) const
    {
        auto found = mEntries.find(state);
        return found == mEntries.end() ? zopCore::cString() : found->second.mName;
    }

    // The disabled image when not enabled, else the pressed image when pressed,
    // else the mouse-over image under the pointer, else the normal image; no
    // fallback to another state.
    ImagePtr buttonImage(bool enabled, bool mouseOver, bool pressed) const
    {
        return image(!enabled ? kDisabled : pressed ? kPressed : mouseOver ? kMouseOver : kNormal);
    }
    ImagePtr getImage(bool enabled, bool mouseOver, bool pressed) const
    {
        return buttonImage(enabled, mouseOver, pressed);
    }
    ImagePtr upImage() const { return image(kNormal); }
    ImagePtr downImage() const { return image(kPressed); }
    ImagePtr disabledImage() const { return image(kDisabled); }
    ImagePtr mouseOverImage() const { return image(kMouseOver); }

    // A set made from the bundle image of the name (with its "-2x" or "@2x"
    // variant), tinted with each grey level in turn: normal, pressed, disabled,
    // mouse over. A negative level among the last three leaves that state
    // without an image. Null when the image is not found.
    static std::shared_ptr<cImageButtonImageSet> createTinted(zopCore::cString const& name, float normal,
                                                              float pressed, float disabled, float mouseOver)
    {
        return generateImageSet(name, normal, pressed, disabled, mouseOver);
    }
    static std::shared_ptr<cImageButtonImageSet> generateImageSet(zopCore::cString const& name, float normal,
                                                                  float pressed, float disabled,
                                                                  float mouseOver)
    {
        auto base = loadImageForName(name);
        if (!base)
            return nullptr;
        auto set = std::make_shared<cImageButtonImageSet>();
        std::map<std::array<uint8_t, 3>, ImagePtr> cache;
        float const levels[4] = {normal, pressed, disabled, mouseOver};
        for (int state = kNormal; state <= kMouseOver; ++state)
        {
            if (state != kNormal && levels[state] < 0)
                continue;
            std::array<uint8_t, 3> const colour = greyBytes(levels[state]);
            auto& tinted = cache[colour];
            if (!tinted)
                tinted = recolour(*base, colour);
            set->addImage(state, tinted, name);
        }
        return set;
    }

    // The bundle image of the name; its "-2x" variant, else its "@2x" one, is
    // kept as the double-resolution image. Null for an empty or missing name.
    static std::shared_ptr<zopImaging::cMultipleResolutionImage>
    loadImageForName(zopCore::cString const& name)
    {
        if (name.isEmpty())
            return nullptr;
        auto image = zopImaging::loadBundleImage(name);
        if (!image)
            return nullptr;
        auto result = std::make_shared<zopImaging::cMultipleResolutionImage>(*image);
        std::shared_ptr<zopImaging::cImage> doubled = zopImaging::loadBundleImage(name + "-2x");
        if (!doubled)
            doubled = zopImaging::loadBundleImage(name + "@2x");
        if (doubled)
            result->addImage(zopImaging::cMultipleResolutionImage::kDoubleResolution, std::move(doubled));
        return result;
    }

    // A copy of the image whose visible pixels take the colour, keeping their
    // alpha; fully transparent pixels stay. Grey images give null, images
    // without alpha (or without 8-bit components) an unchanged copy. A
    // double-resolution variant is recoloured the same way.
    static ImagePtr recolour(zopImaging::cImage const& image, std::array<uint8_t, 3> colour)
    {
        zopImaging::ColorSpace const space = image.getColorSpace();
        if (space == zopImaging::kColorSpaceG || space == zopImaging::kColorSpaceGA)
            return nullptr;
        auto const* layered = dynamic_cast<zopImaging::cMultipleResolutionImage const*>(&image);
        auto copy = std::make_shared<zopImaging::cMultipleResolutionImage>(image);
        if (layered)
            if (auto doubled = layered->getImage(zopImaging::cMultipleResolutionImage::kDoubleResolution))
                if (auto tinted = recolour(*doubled, colour))
                    copy->addImage(zopImaging::cMultipleResolutionImage::kDoubleResolution, tinted);
        if (image.getComponentType() != zopImaging::kComponentUInt8 ||
            (space != zopImaging::kColorSpaceRGBA && space != zopImaging::kColorSpaceBGRA))
            return copy;
        int const red = zopImaging::getRedIndex(space), green = zopImaging::getGreenIndex(space),
                  blue = zopImaging::getBlueIndex(space);
        for (unsigned y = 0; y < copy->getHeight(); ++y)
        {
            unsigned char* pixel = copy->getData() + size_t{y} * copy->getRowBytes();
            for (unsigned x = 0; x < copy->getWidth(); ++x, pixel += 4)
            {
                if (pixel[3] == 0)
                    continue;
                pixel[red] = colour[0];
                pixel[green] = colour[1];
                pixel[blue] = colour[2];
            }
        }
        return copy;
    }

private:
    struct sEntry
    {
        zopCore::cString mName;
        ImagePtr mImage;
    };

    // A grey level 0..1 as three equal bytes (x 255, truncated).
    static std::array<uint8_t, 3> greyBytes(float level)
    {
        auto const byte = static_cast<uint8_t>(std::clamp(level, 0.0f, 1.0f) * 255.0f);
        return {byte, byte, byte};
    }

    std::map<int, sEntry> mEntries;
};

} // namespace zopUI
