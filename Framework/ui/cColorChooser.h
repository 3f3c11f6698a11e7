#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color4.h"

#include <map>
#include <memory>

namespace zopUI
{

class cNativeColorChooser;

// The model of the platform's colour panel: the current colour with its
// change event, whether the panel shows an opacity control, and named colours
// offered as a read-only list. The panel is shown through the native chooser,
// made on the first showColorChooser; a colour the user picks there becomes
// the current colour.
class cColorChooser : public std::enable_shared_from_this<cColorChooser>
{
public:
    using Color = zopMath::Color4<float>;

    cColorChooser() = default;
    virtual ~cColorChooser();
    cColorChooser(cColorChooser const&) = delete;
    cColorChooser& operator=(cColorChooser const&) = delete;

    zopCore::EventBase<Color const&> colorChanged;

    Color currentColor() const { return mCurrentColor; }
    // Equal colours (all four components) fire nothing.
    void setCurrentColor(Color const& color);
    bool isAlphaEnabled() const { return mAlphaEnabled; }
    void setAlphaEnabled(bool enabled) { mAlphaEnabled = enabled; }
    // Inserts, or replaces the colour of an existing name.
    void addAvailableColor(zopCore::cString const& name, Color const& color) { mNamedColors[name] = color; }
    std::map<zopCore::cString, Color> const& availableColors() const { return mNamedColors; }
    zopCore::cString availableColorsPaletteName() const { return mPaletteName; }
    void setAvailableColorsPaletteName(zopCore::cString const& name) { mPaletteName = name; }

    std::shared_ptr<cNativeColorChooser> nativeColorChooser() const { return mNative; }
    void showColorChooser();

private:
    bool mAlphaEnabled = true;
    std::map<zopCore::cString, Color> mNamedColors;
    zopCore::cString mPaletteName;
    Color mCurrentColor{0, 0, 0, 0};
    std::shared_ptr<cNativeColorChooser> mNative;
};

} // namespace zopUI
