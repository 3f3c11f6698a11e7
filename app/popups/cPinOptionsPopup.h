#pragma once

#include "core/cScopedConnection.h"
#include "ui/cPopupWindow.h"

#include <memory>
#include <vector>

namespace zopUI
{
class cImageButton;
class cImageToggleButton;
} // namespace zopUI

namespace zopVolumeApp
{
class cPinManager;
}

namespace Quoravex
{

class cColorSelectionPanel;

// The popover of the pin tool: hides all pins, hides or shows the labels of
// the shown pins, chooses how new pins are labelled (structure name or next
// free number) and their colour. Every control acts on the application's pin
// manager, read from the services record when the popup is made; the popup
// keeps no pin data of its own.
class cPinOptionsPopup : public zopUI::cPopupWindow
{
public:
    using ToggleButtonPtr = std::shared_ptr<zopUI::cImageToggleButton>;

    cPinOptionsPopup();
    ~cPinOptionsPopup() override;

    static std::shared_ptr<cPinOptionsPopup> create();
    void initialize() override;

    std::shared_ptr<cColorSelectionPanel> getColorSelectionPanel() const { return mColorSelectionPanel; }
    // Hide pins, hide labels, show labels.
    std::vector<std::shared_ptr<zopUI::cImageButton>> const& getActionButtons() const
    {
        return mActionButtons;
    }
    // Structure name, number.
    ToggleButtonPtr getStructureNameToggle() const { return mStructureNameToggle; }
    ToggleButtonPtr getNumberToggle() const { return mNumberToggle; }
    // Shows the manager's colours and labelling mode and follows its mode;
    // the controls act on it. Null for none: the controls do nothing.
    void setPinManager(std::shared_ptr<zopVolumeApp::cPinManager> const& manager);

private:
    std::shared_ptr<zopUI::cContainer> makeActionRow();
    std::shared_ptr<zopUI::cContainer> makeNamingRow();
    void selectNamingToggle(int mode);

    std::shared_ptr<cColorSelectionPanel> mColorSelectionPanel;
    std::vector<std::shared_ptr<zopUI::cImageButton>> mActionButtons;
    ToggleButtonPtr mStructureNameToggle;
    ToggleButtonPtr mNumberToggle;
    // The manager the controls act on and whose labelling-mode event the popup
    // listens to.
    std::weak_ptr<zopVolumeApp::cPinManager> mPinManager;
    // Last, so that they go first: on the popup's own controls, held weakly as
    // each initialisation makes others, and on the pin manager's mode.
    std::vector<zopCore::cScopedConnection> mControlConnections;
    zopCore::cScopedConnection mModeConnection;
};

} // namespace Quoravex
