#pragma once

#include "core/cString.h"
#include "imaging/cImage.h"
#include "math/Color3.h"
#include "math/Color4.h"
#include "math/Dimension2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zopUI
{

// The images of a control, one per visual state. A state's image comes from a
// resource name, from an image given directly, or from a symbol name that
// serves every state. Images load on demand, with their "-2x"/"@2x"
// high-resolution variants; tinted variants are made by recolouring. What the
// state numbers mean belongs to the derived sets. Main thread only.
class cImageSet
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;
    using Color = zopMath::Color3<unsigned char>;
    using ColorPtr = std::shared_ptr<Color const>;

    // Orders colours for the tint cache.
    struct sColorLess
    {
        bool operator()(Color const& a, Color const& b) const
        {
            return std::tie(a.red, a.green, a.blue) < std::tie(b.red, b.green, b.blue);
        }
    };
    // Tinted images by colour, for the states of one source image.
    using TintCache = std::map<Color, ImagePtr, sColorLess>;

    // What a peer needs to show a state: the image with its high-resolution
    // variant, or a symbol of the desktop's icon theme; a template image is
    // drawn in the control's own foreground colour.
    struct sNativeImage
    {
        ImagePtr mImage;
        ImagePtr mHighResolution;
        zopCore::cString mSymbolName;
        int mPointSize = 20;
        bool mTemplate = false;
    };
    using NativeImagePtr = std::shared_ptr<sNativeImage>;

    // Renders a symbol of the desktop's icon theme at a size in points; null
    // when the theme has no such symbol.
    using SymbolRenderer = std::function<ImagePtr(zopCore::cString const& name, int pointSize)>;

    // One state's entry: shared by copies of a set.
    class cIdentifiedImage
    {
    public:
        cIdentifiedImage(int state, zopCore::cString name) : mState(uint8_t(state)), mName(std::move(name)) {}
        cIdentifiedImage(int state, ImagePtr image) : mState(uint8_t(state)), mImage(std::move(image)) {}
        cIdentifiedImage(cIdentifiedImage const& other, zopCore::cString const& suffix)
            : mState(other.mState), mName(other.mName + suffix)
        {
        }
        virtual ~cIdentifiedImage() = default;

        uint8_t mState;
        zopCore::cString mName;
        ImagePtr mImage;
        NativeImagePtr mNativeImage;
    };
    using EntryPtr = std::shared_ptr<cIdentifiedImage>;

    cImageSet() = default;
    // Shares the other set's entries; point size and inset start at their defaults.
    cImageSet(cImageSet const& other);
    // The named entries of the base with the suffix appended to their names.
    cImageSet(cImageSet const& base, zopCore::cString const& suffix);
    cImageSet& operator=(cImageSet const&) = delete;
    virtual ~cImageSet() = default;

    bool isTemplate() const { return mTemplate; }
    bool isTemplateSymbolsOnly() const { return mTemplateSymbolsOnly; }
    void setTemplate(bool isTemplate, bool templateSymbolsOnly);
    bool hasSymbolName() const { return !mSymbolName.isEmpty(); }
    zopCore::cString getSymbolName() const { return mSymbolName; }
    void setSymbolName(zopCore::cString const& name) { mSymbolName = name; }
    int getSymbolPointSize() const { return mSymbolPointSize; }
    // The size a symbol is drawn at: the point size, 20 when it is negative.
    int symbolDrawingSize() const { return mSymbolPointSize < 0 ? 20 : mSymbolPointSize; }
    void setSymbolPointSize(int size) { mSymbolPointSize = size; }
    int getSymbolInset() const { return mSymbolInset; }
    void setSymbolInset(int inset) { mSymbolInset = inset; }

    void setImageName(int state, zopCore::cString const& name);
    void setImage(int state, ImagePtr image);
    void replaceImageName(int state, zopCore::cString const& name);
    void replaceImage(int state, ImagePtr image);
    void removeImage(int state);
    bool hasImages() const { return !mEntries.empty(); }
    bool hasImage(int state) const { return find(state) != nullptr; }
    zopCore::cString getImageName(int state) const;
    // Loads on demand; null without an entry or when nothing loads.
    ImagePtr getImage(int state) const;
    ImagePtr image(int state) const { return getImage(state); }
    // The first entry's image size; zero without entries or images.
    zopMath::Dimension2<int> getSize() const;
    // Makes the state's image (and platform image) fully transparent.
    void clearImage(int state);
    void clearImages(std::vector<int> const& states);

    // The cached platform image of the state (made for named entries).
    NativeImagePtr getNativeImage(int state) const;
    NativeImagePtr getNSImage(int state) const { return getNativeImage(state); }
    // A new platform image of the state, not cached.
    NativeImagePtr createNativeImage(int state) const;
    // A new platform image of the symbol; null without a symbol name.
    NativeImagePtr createSymbolNativeImage() const;

    // A resource image with its "-2x" (else "@2x") variant as level 0.
    static ImagePtr loadImage(zopCore::cString const& name);
    static ImagePtr loadImageForName(zopCore::cString const& name) { return loadImage(name); }

    // Recolours through the cache (keyed by the colour alone); grey images give
    // null. A multiple-resolution image's level 0 is tinted as well.
    static ImagePtr createTintedImage(ImagePtr const& image, Color colour, TintCache* cache = nullptr,
                                      ColorPtr const& exclude = nullptr, ColorPtr const& include = nullptr);
    static ImagePtr createTintedImage(ImagePtr const& image, zopMath::Color3<float> const& colour,
                                      TintCache* cache = nullptr, ColorPtr const& exclude = nullptr,
                                      ColorPtr const& include = nullptr);
    static ImagePtr createTintedImage(ImagePtr const& image, zopMath::Color4<float> const& colour,
                                      TintCache* cache = nullptr, ColorPtr const& exclude = nullptr,
                                      ColorPtr const& include = nullptr);
    // A copy whose visible pixels take the colour (alpha kept): all of them
    // without include and exclude colours, else those of the include colour and,
    // with an exclude colour, those not of it. Colours compare by channel, not
    // by storage order. Only 8-bit RGBA and BGRA images change.
    static ImagePtr tintImage(zopImaging::cImage const& image, Color colour,
                              ColorPtr const& exclude = nullptr, ColorPtr const& include = nullptr);
    // Float colour components (0..1) as bytes: x 255, truncated.
    static Color toBytes(zopMath::Color3<float> const& colour);
    static Color toBytes(zopMath::Color4<float> const& colour);

    // The state's image tinted from the base (through the cache when given),
    // named with the name; its platform image is made on demand.
    void generateImage(int state, ImagePtr const& base, zopCore::cString const& name,
                       zopMath::Color3<float> const& colour, TintCache* cache = nullptr,
                       ColorPtr const& exclude = nullptr);
    void setTintedImage(int state, zopCore::cString const& name, zopMath::Color3<float> const& colour);
    void addGeneratedImage(int state, ImagePtr const& image, zopCore::cString const& name,
                           zopMath::Color4<float> const& colour, TintCache* cache = nullptr,
                           ColorPtr const& exclude = nullptr, ColorPtr const& include = nullptr);

    // The renderer of symbol images; the native layer installs the icon theme's.
    // Without one (or null) a symbol is the resource image of that name.
    static void setSymbolRenderer(SymbolRenderer renderer);

protected:
    EntryPtr find(int state) const;
    std::vector<EntryPtr> const& entries() const { return mEntries; }

private:
    ImagePtr makeSymbolImage() const;
    NativeImagePtr nativeImageOf(ImagePtr const& image) const;

    std::vector<EntryPtr> mEntries;
    bool mTemplate = false;
    bool mTemplateSymbolsOnly = false;
    zopCore::cString mSymbolName;
    int mSymbolPointSize = 20;
    int mSymbolInset = 0;
};

} // namespace zopUI
