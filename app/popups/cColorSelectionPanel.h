#pragma once

#include "core/EventBase.h"
#include "core/cScopedConnection.h"
#include "math/Color3.h"
#include "ui/cContainer.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cCircularColorButton;
class cColorPalette;
class cTableLayoutManager;
class cToggleButtonGroup;
} // namespace zopUI

namespace Quoravex
{

// A grid of round colour swatches, one per colour of a palette, of which at
// most one is on. A click on a swatch makes its colour the panel's colour and
// reports it through the colour event, but only for colours the palette holds
// opaque. The owner applies the reported colour itself.
class cColorSelectionPanel : public zopUI::cPanel
{
public:
    using Color = zopMath::Color3<unsigned char>;
    using PalettePtr = std::shared_ptr<zopUI::cColorPalette>;
    using SwatchPtr = std::shared_ptr<zopUI::cCircularColorButton>;

    // The swatch size is the side of each swatch and the width of a column.
    cColorSelectionPanel(PalettePtr palette, int buttonSize);
    explicit cColorSelectionPanel(int buttonSize);
    ~cColorSelectionPanel() override;

    // Makes the grid's layout and builds the swatches.
    void initialize() override;

    zopCore::EventBase<Color const&>& getColorEvent() { return mColorEvent; }

    PalettePtr getPalette() const { return mPalette; }
    void setPalette(PalettePtr palette);
    Color getColor() const { return mColor; }
    // Stores the colour and marks its swatch; fires the colour event when the
    // palette holds the colour opaque. An unchanged colour does nothing.
    void setColor(Color const& color);
    int getSpacing() const { return mSpacing; }
    void setSpacing(int spacing);
    int getMaxColumns() const { return mMaxColumns; }
    void setMaxColumns(int columns);
    std::shared_ptr<zopUI::cToggleButtonGroup> getToggleButtonGroup() const { return mToggleGroup; }
    std::vector<SwatchPtr> const& getSwatches() const { return mSwatches; }

    // Turns on the swatch of the current colour, every swatch off when none
    // matches; the swatch events this causes are ignored.
    void updateSelection();

private:
    void updateUI();
    // A swatch turned on by the user.
    void pickColor(Color const& color);
    void fireIfOpaque();
    SwatchPtr makeSwatch(zopCore::cString const& name, zopMath::Color4<unsigned char> const& color);

    zopCore::EventBase<Color const&> mColorEvent;
    PalettePtr mPalette;
    Color mColor{0, 0, 0};
    int mButtonSize;
    int mSpacing = 0;
    int mMaxColumns = 0;
    std::vector<SwatchPtr> mSwatches;
    std::shared_ptr<zopUI::cTableLayoutManager> mLayout;
    std::shared_ptr<zopUI::cToggleButtonGroup> mToggleGroup;
    bool mUpdating = false;
    // Last, so that they go first: on the panel's visibility and on the swatches.
    zopCore::cScopedConnection mVisibleConnection;
    std::vector<zopCore::cScopedConnection> mSwatchConnections;
};

} // namespace Quoravex
