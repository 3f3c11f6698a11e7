/*
 * Builds the popover for what concerns the pins as a whole: buttons that hide pins and hide or
 * show labels, two toggles for the naming mode and a panel for the colour of new pins. initialize
 * makes the controls and then calls setPinManager, which loads them from the manager and follows
 * its mode event. In the other direction the handlers write to the manager, which they lock at
 * each use, and do nothing once it is gone.
 */
#include "app/popups/cPinOptionsPopup.h"

#include "app/popups/PopupSupport.h"
#include "app/popups/cColorSelectionPanel.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cLabel.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTableLayoutManager.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"
#include "volumeapp/cPinManager.h"

#include <functional>

namespace Quoravex
{

namespace
{

using PinManagerPtr = std::shared_ptr<zopVolumeApp::cPinManager>;

std::shared_ptr<zopUI::cLabel> makeHeading(int stringId)
{
    auto const alignment =
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignBottom);
    return zopUI::cLabel::make_transparent_label(zopCore::cNativeLocalization::getString(stringId), alignment,
                                                 zopGraphics::cFont::makeBoldSystemFont());
}

// Ties a button's title and images to a manager operation without arguments, so that one loop can
// make the buttons and one form of handler can call any of the operations.
struct sAction
{
    int mTitle;
    std::shared_ptr<zopUI::cImageSet> mImages;
    void (zopVolumeApp::cPinManager::*mOperation)();
};

} // namespace

cPinOptionsPopup::cPinOptionsPopup() : cPopupWindow(nullptr, true, false, true) {}

cPinOptionsPopup::~cPinOptionsPopup() = default;

std::shared_ptr<cPinOptionsPopup> cPinOptionsPopup::create()
{
    auto popup = std::make_shared<cPinOptionsPopup>();
    popup->initialize();
    return popup;
}

void cPinOptionsPopup::initialize()
{
    cPopupWindow::initialize();
    setInsets(popupInsets());

    auto mainPanel = std::make_shared<zopUI::cPanel>();
    auto table = std::make_shared<zopUI::cTableLayoutManager>(20);
    table->addColumns(2);
    mainPanel->setLayoutManager(table);
    // A heading has 0 as its second index, and the controls it belongs to have 1 under the same
    // first index.
    table->addComponent(makeHeading(970), {0, 0});

    auto controls = std::make_shared<zopUI::cPanel>();
    auto column = std::make_shared<zopUI::cColumnLayoutManager>(20);
    column->setSizingMode(2);
    controls->setLayoutManager(column);
    column->addComponent(makeActionRow(), 0.0f);
    column->addComponent(makeHeading(973), 0.0f);
    column->addComponent(makeNamingRow(), 0.0f);
    table->addComponent(controls, {0, 1});

    table->addComponent(makeHeading(974), {1, 0});
    mColorSelectionPanel = std::make_shared<cColorSelectionPanel>(45);
    mColorSelectionPanel->initialize();
    mColorSelectionPanel->setMaxColumns(3);
    mColorSelectionPanel->setSpacing(7);
    mControlConnections.emplace_back(
        mColorSelectionPanel, mColorSelectionPanel->getColorEvent(),
        [this](zopMath::Color3<unsigned char> const& color)
        {
            // The panel works in bytes and the manager in floats from 0 to 1: a byte of 51 becomes
            // 0.2 and 255 becomes 1. setPinManager converts the other way.
            if (auto const manager = mPinManager.lock())
                manager->setNewPinColor(
                    zopMath::Color3<float>(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f));
        });
    table->addComponent(mColorSelectionPanel, {1, 1});

    // Comes after the controls are made, because it writes to the colour panel and to one of the
    // naming toggles.
    setPinManager(cStateServices::get().mPinManager.lock());
    addComponent(mainPanel);
}

std::shared_ptr<zopUI::cContainer> cPinOptionsPopup::makeActionRow()
{
    using Set = zopUI::cImageButtonImageSet;
    // The order here is the order of the buttons in the row and in mActionButtons.
    sAction const actions[] = {
        {791, Set::generateThemedImageSet("popups/HidePinsIcon40", "mappin.slash", 40, 2, true),
         &zopVolumeApp::cPinManager::hideAllPins},
        {765, Set::generateThemedImageSet("popups/HidePinLabelsIcon40", true),
         &zopVolumeApp::cPinManager::hideAllLabels},
        {766, Set::generateThemedImageSet("popups/ShowPinLabelsIcon40", true),
         &zopVolumeApp::cPinManager::showAllLabels},
    };
    auto row = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(10);
    row->setLayoutManager(layout);
    for (sAction const& action : actions)
    {
        zopCore::cString const title = zopCore::cNativeLocalization::getString(action.mTitle);
        auto button = std::make_shared<zopUI::cImageButton>(title);
        button->setToolTip(title);
        button->setDrawBackground(false);
        button->setImageSet(action.mImages);
        button->setTextLocation(zopUI::kTextBelowImage);
        // The operation is captured by value: the actions array is local and gone by the time a
        // button is pressed.
        mControlConnections.emplace_back(button, button->actionEvent,
                                         [this, operation = action.mOperation]
                                         {
                                             if (auto const manager = mPinManager.lock())
                                                 std::invoke(operation, *manager);
                                         });
        layout->addComponent(button, 0.0f);
        mActionButtons.push_back(button);
    }
    return row;
}

std::shared_ptr<zopUI::cContainer> cPinOptionsPopup::makeNamingRow()
{
    auto row = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(10);
    layout->setUsePreferredWidths(true);
    row->setLayoutManager(layout);
    auto group = std::make_shared<zopUI::cToggleButtonGroup>();
    // Capturing by reference is fine for this helper, which runs just within this function. The
    // handler it stores lives longer and so takes the mode by value.
    auto const makeToggle =
        [&](int title, int toolTip, zopCore::cString const& image, zopCore::cString const& symbol, int mode)
    {
        // Both toggles start switched off; setPinManager then turns on the one for the manager's
        // mode.
        auto toggle = std::make_shared<zopUI::cImageToggleButton>(
            zopCore::cNativeLocalization::getString(title), false);
        toggle->setToolTip(zopCore::cNativeLocalization::getString(toolTip));
        toggle->setImageSet(
            zopUI::cImageToggleButtonImageSet::generateThemedImageSet(image, symbol, 40, 2, true));
        toggle->setDrawBackground(false);
        toggle->setTextLocation(zopUI::kTextBelowImage);
        toggle->setGroup(group);
        mControlConnections.emplace_back(toggle, toggle->toggleStateChanged,
                                         [this, mode](bool on)
                                         {
                                             // The toggle that goes off reports too. Acting on the
                                             // one that goes on alone means that a choice sets its
                                             // own mode and not the one being left.
                                             if (!on)
                                                 return;
                                             if (auto const manager = mPinManager.lock())
                                                 manager->setPinMode(mode);
                                         });
        layout->addComponent(toggle, 0.0f);
        return toggle;
    };
    // The modes given here, 0 for structure names and 1 for numbers, must agree with the choice
    // made in selectNamingToggle.
    mStructureNameToggle = makeToggle(466, 971, "popups/PinStructureNameIcon40", "textformat", 0);
    mNumberToggle = makeToggle(972, 972, "popups/PinNumberIcon40", "number", 1);
    return row;
}

void cPinOptionsPopup::setPinManager(PinManagerPtr const& manager)
{
    // Dropped even when the new manager is null, so that a manager no longer shown cannot move the
    // toggles.
    mModeConnection.reset();
    mPinManager = manager;
    // Without a manager the colours and toggles keep their last state, and the handlers find
    // nothing to write to.
    if (!manager)
        return;
    // The palette goes in before the colour, so the panel already has its swatches when it is told
    // which colour is current.
    mColorSelectionPanel->setPalette(manager->getPinColors());
    zopMath::Color3<float> const color = manager->getNewPinColor();
    // Rounded: truncating would turn a stored 50/255 into 49 and write that back.
    mColorSelectionPanel->setColor(zopMath::Color3<unsigned char>(color));
    selectNamingToggle(manager->getPinMode());
    // Connected after the first selection, so a mode written back by the toggle during loading
    // does not return through this event.
    mModeConnection = zopCore::cScopedConnection(manager, manager->getModeChangedEvent(),
                                                 [this](int mode) { selectNamingToggle(mode); });
}

// Switches one toggle on and leaves it to their common group to switch the other off. Mode 0
// selects the structure name toggle and any other value the number toggle.
void cPinOptionsPopup::selectNamingToggle(int mode)
{
    (mode == 0 ? mStructureNameToggle : mNumberToggle)->setToggleState(true);
}

} // namespace Quoravex
