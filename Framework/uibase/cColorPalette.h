#pragma once

#include "core/cString.h"
#include "math/Color4.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zopUI
{

// A named list of colours, optionally with a name per colour. The plain and the
// named list always hold the same colours in the same order: whichever is set
// last rebuilds the other.
class cColorPalette
{
public:
    using Color = zopMath::Color4<unsigned char>;

    struct sNamedColor
    {
        zopCore::cString name;
        Color color;
    };

    explicit cColorPalette(zopCore::cString name) : mName(std::move(name)) {}
    virtual ~cColorPalette() = default;

    zopCore::cString name() const { return mName; }
    void setName(zopCore::cString const& name) { mName = name; }

    std::vector<Color> colors() const { return mColors; }
    std::vector<sNamedColor> const& namedColors() const { return mNamedColors; }

    // The colours, each given an empty name.
    void setColors(std::vector<Color> const& colors)
    {
        mColors = colors;
        mNamedColors.clear();
        for (Color const& color : colors)
            mNamedColors.push_back({zopCore::cString(), color});
    }

    void setColors(std::vector<sNamedColor> const& namedColors)
    {
        mNamedColors = namedColors;
        mColors.clear();
        for (sNamedColor const& named : namedColors)
            mColors.push_back(named.color);
    }

    // All four components compared.
    bool containsColor(Color const& color) const
    {
        return std::find(mColors.begin(), mColors.end(), color) != mColors.end();
    }

private:
    zopCore::cString mName;
    std::vector<Color> mColors;
    std::vector<sNamedColor> mNamedColors;
};

} // namespace zopUI
