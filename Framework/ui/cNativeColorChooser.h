#pragma once

#include "core/cString.h"
#include "math/Color4.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cColorChooser;

// What the platform's colour panel is asked to show.
struct sColorPanelSetup
{
    struct sNamedColor
    {
        zopCore::cString name;
        zopMath::Color4<float> color;
    };

    zopMath::Color4<float> color;
    bool showsAlpha = true;
    // The read-only colour list (in the order shown) and its name; empty when
    // the chooser offers no named colours.
    zopCore::cString listName;
    std::vector<sNamedColor> list;
};

// Shows the platform's colour panel for a colour chooser. This base builds
// what the panel shows and hands a picked colour to the chooser; showing the
// panel is the platform's (the headless one shows nothing). The platform side
// holds this object only weakly, so a panel that outlives it reaches nothing.
class cNativeColorChooser : public std::enable_shared_from_this<cNativeColorChooser>
{
public:
    static constexpr char const* kDefaultListName = "ZOP Palette";

    explicit cNativeColorChooser(std::shared_ptr<cColorChooser> const& chooser) : mChooser(chooser) {}
    virtual ~cNativeColorChooser() = default;
    cNativeColorChooser(cNativeColorChooser const&) = delete;
    cNativeColorChooser& operator=(cNativeColorChooser const&) = delete;

    void showColorChooser();
    bool isClosed() const { return mClosed; }
    void setClosed(bool closed) { mClosed = closed; }

    // The user picked a colour in the panel.
    void colorPicked(zopMath::Color4<float> const& color);
    // The panel closed.
    void panelClosed() { mClosed = true; }

    // The panel's content for the chooser: its colour (fully opaque when the
    // panel has no opacity control) and the named colours, listed in reverse
    // name order under the palette name or the default name.
    static sColorPanelSetup setupFor(cColorChooser const& chooser);

protected:
    virtual void showPanel(sColorPanelSetup const& setup) {}

private:
    std::weak_ptr<cColorChooser> mChooser;
    bool mClosed = true;
};

} // namespace zopUI
