#pragma once

#include "app/base/QRXProperty.h"
#include "core/cScopedConnection.h"
#include "math/Color4.h"
#include "ui/cPopupWindow.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cCircularColorButton;
class cColorPalette;
class cImageButton;
class cMenu;
class cMenuComponent;
} // namespace zopUI

namespace Quoravex
{

class cColorSelectionPanel;

// The popover in which the user chooses the highlight colour (QRXProperty 24):
// the swatches of one palette, a default button (the clear colour: none
// chosen), a reset button that removes every structure colour of the current
// dataset and, with two or more palettes, a more button whose menu chooses the
// palette shown. The palettes come from QRXProperties 25 and 26, which the
// popup never writes.
class cHighlightColorPopup : public zopUI::cPopupWindow
{
public:
    using Color = zopMath::Color4<unsigned char>;
    using PalettePtr = std::shared_ptr<zopUI::cColorPalette>;
    using Palettes = std::vector<PalettePtr>;

    cHighlightColorPopup();
    ~cHighlightColorPopup() override;

    static std::shared_ptr<cHighlightColorPopup> create();
    void initialize() override;

    void setPalettes(Palettes const& palettes);
    // A palette that is not one of the list leaves no palette shown.
    void setCurrentPalette(PalettePtr const& palette);
    void updateUI();
    // Marks the swatch of the highlight colour, or the default button for the
    // clear colour, or nothing.
    void updateSelection();
    void setHighlightColor(Color const& color);

    PalettePtr getCurrentPalette() const { return mCurrentPalette; }
    std::shared_ptr<cColorSelectionPanel> getColorSelectionPanel() const { return mColorSelectionPanel; }
    std::shared_ptr<zopUI::cCircularColorButton> getDefaultButton() const { return mDefaultButton; }
    std::shared_ptr<zopUI::cImageButton> getResetButton() const { return mResetButton; }
    std::shared_ptr<zopUI::cImageButton> getMoreButton() const { return mMoreButton; }
    std::shared_ptr<zopUI::cMenu> getMoreMenu() const { return mMoreMenu; }

private:
    void makeDefaultButton();
    void makeResetButton();
    void makeMoreButton();
    void showMoreMenu();
    void resetStructureColors();
    void showPanelColor(Color const& color);

    Palettes mPalettes;
    PalettePtr mCurrentPalette;
    std::shared_ptr<zopUI::cCircularColorButton> mDefaultButton;
    std::shared_ptr<zopUI::cImageButton> mResetButton;
    std::shared_ptr<cColorSelectionPanel> mColorSelectionPanel;
    std::shared_ptr<zopUI::cImageButton> mMoreButton;
    std::shared_ptr<zopUI::cMenu> mMoreMenu;
    std::vector<std::shared_ptr<zopUI::cMenuComponent>> mRetiredMenuItems;
    bool mSettingPanelColor = false;
    // Last, so that they go first: on the popup, its panel and buttons, and on
    // the palette menu's items (held by the menu or among the retired ones).
    std::vector<zopCore::cScopedConnection> mConnections;
    std::vector<zopCore::cScopedConnection> mMenuItemConnections;
};

} // namespace Quoravex
