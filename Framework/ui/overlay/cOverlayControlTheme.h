#pragma once

#include "math/Color4.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zopUI
{

// Colours and integer metrics of overlay controls by numeric id. A colour that
// is not there reads magenta (1, 0, 1, 1), an integer 0.
class cOverlayControlTheme
{
public:
    using Color = zopMath::Color4<float>;

    cOverlayControlTheme() = default;
    cOverlayControlTheme(cOverlayControlTheme const&) = default;
    virtual ~cOverlayControlTheme() = default;

    bool hasColor(int32_t id) const { return mColors.count(id) != 0; }
    Color getColor(int32_t id) const;
    void setColor(int32_t id, Color const& color) { mColors[id] = color; }
    void removeColor(int32_t id) { mColors.erase(id); }
    bool hasInt(int32_t id) const { return mInts.count(id) != 0; }
    int32_t getInt(int32_t id) const;
    void setInt(int32_t id, int32_t value) { mInts[id] = value; }
    void removeInt(int32_t id) { mInts.erase(id); }
    // Copies the entries of the other theme whose ids this one lacks.
    void addMissing(cOverlayControlTheme const& other);

    // The theme that look-ups end at; not owned. An empty pointer is ignored.
    static void setCurrentTheme(cOverlayControlTheme* theme);
    static cOverlayControlTheme* getCurrentTheme();
    static Color getCurrentColor(int32_t id);
    static int32_t getCurrentInt(int32_t id);

    static Color const kMissingColor;

private:
    std::map<int32_t, Color> mColors;
    std::map<int32_t, int32_t> mInts;
};

// The theme that a control makes for its own entries.
class cOverlayControlCustomTheme : public cOverlayControlTheme
{
public:
    cOverlayControlCustomTheme() = default;
    explicit cOverlayControlCustomTheme(cOverlayControlTheme const& other) : cOverlayControlTheme(other) {}
    cOverlayControlCustomTheme(int32_t id, Color const& color) { setColor(id, color); }
    cOverlayControlCustomTheme(int32_t id, int32_t value) { setInt(id, value); }
    cOverlayControlCustomTheme(int32_t colorId, Color const& color, int32_t intId, int32_t value)
    {
        setColor(colorId, color);
        setInt(intId, value);
    }
};

// The desktop's colours that the built-in theme follows: the accent colour,
// the light grey, the selected-text and the disabled-text colours, and the dark
// appearance. The desktop layer installs a source; without one the built-in
// light values apply.
struct sOverlaySystemColors
{
    using Color = zopMath::Color4<float>;
    std::optional<Color> lightGray;
    std::optional<Color> controlAccent;
    std::optional<Color> selectedText;
    std::optional<Color> disabledControlText;
    // Unset: the dark-mode setting decides.
    std::optional<bool> darkAppearance;
};

// The built-in theme: constant tables plus the system colours.
class cOverlayControlMacTheme : public cOverlayControlTheme
{
public:
    using SystemColorSource = std::function<sOverlaySystemColors()>;

    // Built with the system colours of the installed source and its dark
    // appearance, else the dark-mode setting.
    cOverlayControlMacTheme();
    cOverlayControlMacTheme(sOverlaySystemColors const& system, bool darkMode);

    // Makes the shared built-in theme on first use and makes it current.
    static void useDefaultTheme();
    static void setSystemColorSource(SystemColorSource source);
    // Dark appearance, read when a theme is built (false at start).
    static void setDarkMode(bool dark);
    static bool isDarkMode();
    // The accent lightened (light appearance) or darkened (dark) by the factor.
    static Color lighten(Color const& accent, float factor);

private:
    void build(sOverlaySystemColors const& system, bool darkMode);
};

} // namespace zopUI
