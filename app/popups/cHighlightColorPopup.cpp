/*
 * Keeps three things in agreement: the highlight colour in the property store, the palette's
 * swatches and the default button. A choice on a swatch or the default button goes to
 * setHighlightColor, which writes the property; the property listener and each showing call
 * updateSelection, which reads the store and marks the matching control. Palettes also arrive
 * through the listener, and setCurrentPalette then rebuilds the swatches and the palette menu.
 * These steps use controls made in initialize, which create calls before handing out the popup.
 */
#include "app/popups/cHighlightColorPopup.h"

#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/PopupSupport.h"
#include "app/popups/cColorSelectionPanel.h"
#include "app/state/cStateServices.h"
#include "core/cNativeLocalization.h"
#include "morphidex/cColorTable.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeMenuComponent.h"
#include "ui/cToggleButton.h"
#include "uibase/cColorPalette.h"
#include "uibase/cImageButtonImageSet.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

constexpr int kSwatchSize = 45;

// A property that was never set reads as kClear, the value the default button stores, so both
// cases show as the default.
cHighlightColorPopup::Color readHighlightColor()
{
    if (!QRXPropertyStore::hasProperty(QRXProperty::kHighlightColor))
        return cHighlightColorPopup::Color::kClear;
    return QRXPropertyStore::getProperty<cHighlightColorPopup::Color>(QRXProperty::kHighlightColor);
}

} // namespace

cHighlightColorPopup::cHighlightColorPopup() : cPopupWindow(nullptr, true, false, true)
{
    mConnections.emplace_back(visibleChanged,
                              [this](bool visible)
                              {
                                  if (visible)
                                      updateSelection();
                              });
}

cHighlightColorPopup::~cHighlightColorPopup()
{
    // The listener was registered under this pointer and its callback uses the members, so it has
    // to be removed before they are destroyed.
    QRXPropertyStore::removeListeners(this);
}

std::shared_ptr<cHighlightColorPopup> cHighlightColorPopup::create()
{
    auto popup = std::make_shared<cHighlightColorPopup>();
    popup->initialize();
    return popup;
}

void cHighlightColorPopup::initialize()
{
    cPopupWindow::initialize();
    // Adding the popup to a container initialises it again: its controls and
    // listeners are made once, so that the destructor removes every listener.
    if (mColorSelectionPanel)
        return;
    auto layout = std::make_shared<zopUI::cCustomLayoutManager>();
    setLayoutManager(layout);

    auto mainPanel = std::make_shared<zopUI::cPanel>();
    mainPanel->setInsets(popupInsets());
    auto border = std::make_shared<zopUI::cBorderLayoutManager>(18);
    border->setStretchComponents(false);
    mainPanel->setLayoutManager(border);
    layout->addComponent(mainPanel, zopUI::Bounds{});

    mColorSelectionPanel = std::make_shared<cColorSelectionPanel>(kSwatchSize);
    mColorSelectionPanel->initialize();
    // The panel has no palette yet, so the rebuilds these two setters cause make no swatches;
    // those come with the first palette.
    mColorSelectionPanel->setMaxColumns(4);
    mColorSelectionPanel->setSpacing(6);
    mConnections.emplace_back(mColorSelectionPanel->getColorEvent(),
                              [this](zopMath::Color3<unsigned char> const& color)
                              {
                                  if (mSettingPanelColor)
                                      return;
                                  // The panel's colour has no alpha. It reports only colours the
                                  // palette holds opaque, so adding 255 gives back the palette's
                                  // own entry.
                                  setHighlightColor({color.red, color.green, color.blue, 255});
                                  setVisible(false);
                              });
    border->addComponent(mColorSelectionPanel, 0);

    auto column = std::make_shared<zopUI::cPanel>();
    auto columnLayout = std::make_shared<zopUI::cColumnLayoutManager>(7);
    column->setLayoutManager(columnLayout);
    makeDefaultButton();
    columnLayout->addComponent(mDefaultButton, 0.0f);
    makeResetButton();
    columnLayout->addComponent(mResetButton, 0.0f);
    // The palette menu opens from the foot of the button column.
    makeMoreButton();
    columnLayout->addComponent(mMoreButton, 0.0f);
    border->addComponent(column, 1);

    mMoreMenu = std::make_shared<zopUI::cMenu>();

    // Registered after the controls are made, because the callback reaches the panel, the buttons
    // and the menu. The values must hold exactly the types named in the casts, since any_cast
    // throws on any other type.
    QRXPropertyStore::addPropertyListeners(
        {QRXProperty::kColorPalettes, QRXProperty::kCurrentColorPalette, QRXProperty::kHighlightColor}, this,
        [this](QRXProperty id, boost::any const& value)
        {
            if (id == QRXProperty::kHighlightColor)
                updateSelection();
            else if (id == QRXProperty::kCurrentColorPalette)
                setCurrentPalette(boost::any_cast<PalettePtr>(value));
            else if (id == QRXProperty::kColorPalettes)
                setPalettes(boost::any_cast<Palettes>(value));
        });
}

void cHighlightColorPopup::makeDefaultButton()
{
    mDefaultButton = std::make_shared<zopUI::cCircularColorButton>(zopMath::Color3<float>::kWhite);
    mDefaultButton->setColorImageName("popups/HighlightColorPanelDefaultIcon");
    mDefaultButton->setToolTip(zopCore::cNativeLocalization::getString(854));
    makeFixedSize(*mDefaultButton, {kSwatchSize, kSwatchSize});
    // Sharing the panel's group lets the default button and the swatches take the mark from each
    // other. The panel must therefore be made before this button.
    mDefaultButton->setGroup(mColorSelectionPanel->getToggleButtonGroup());
    mDefaultButton->setBehavior(zopUI::cToggleButton::kClickSelects);
    mConnections.emplace_back(mDefaultButton->toggleStateChanged,
                              [this](bool on)
                              {
                                  // This also runs when updateSelection turns the button on. The
                                  // store then already reads as kClear, so setHighlightColor
                                  // writes nothing and the round ends.
                                  if (on)
                                      setHighlightColor(Color::kClear);
                              });
    // Closing is tied to the action and not to the toggle, because updateSelection also toggles
    // this button from code, which is no reason to close the popup.
    mConnections.emplace_back(mDefaultButton->actionEvent, [this] { setVisible(false); });
}

void cHighlightColorPopup::makeResetButton()
{
    mResetButton = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    mResetButton->setToolTip(zopCore::cNativeLocalization::getString(855));
    mResetButton->setImageSet(
        zopUI::cImageButtonImageSet::generateThemedImageSet("popups/ResetHighlightColorsIcon", true));
    mResetButton->setDrawBackground(false);
    makeFixedSize(*mResetButton, {kSwatchSize, kSwatchSize});
    mConnections.emplace_back(mResetButton->actionEvent,
                              [this]
                              {
                                  resetStructureColors();
                                  setVisible(false);
                              });
}

// Clears the structure colours in the current dataset's colour table and leaves the highlight
// colour property alone. Without a dataset or a table there is nothing to clear.
void cHighlightColorPopup::resetStructureColors()
{
    auto const dataset = cStateServices::get().currentDataset();
    if (!dataset)
        return;
    if (auto const table = dataset->getColorTable())
        table->clearStructureColors();
}

void cHighlightColorPopup::makeMoreButton()
{
    mMoreButton = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    auto images =
        zopUI::cImageButtonImageSet::generateThemedImageSet("popups/MoreTemplate", "ellipsis", 20, 1, true);
    mMoreButton->setImageSet(images);
    mMoreButton->setDrawBackground(false);
    // The button takes the image set's size only if the normal image could be created; otherwise
    // it is fixed at the default-constructed size.
    zopUI::Size size;
    if (images)
        if (auto const native = images->createNativeImage(zopUI::cImageButtonImageSet::kNormal);
            native && native->mImage)
            size = images->getSize();
    makeFixedSize(*mMoreButton, size);
    mConnections.emplace_back(mMoreButton->actionEvent, [this] { showMoreMenu(); });
}

void cHighlightColorPopup::showMoreMenu()
{
    mMoreMenu->initialize();
    auto const peer =
        std::dynamic_pointer_cast<zopUI::cNativeMenuContainer>(mMoreMenu->nativeMenuComponent());
    zopUI::Bounds const bounds = mMoreButton->getBounds();
    // The menu opens at the middle of the button: for one of 20 by 20 that is (10, 10). If the
    // menu's native component is not a menu container, nothing opens.
    if (peer)
        peer->popUpContextMenu(mMoreButton->getNativeHandle(), {bounds.width / 2, bounds.height / 2});
}

void cHighlightColorPopup::setPalettes(Palettes const& palettes)
{
    // The check skips copying the list onto itself when the caller passes mPalettes.
    if (&palettes != &mPalettes)
        mPalettes = palettes;
    // A new list makes its first palette current, whatever was current before; an empty list
    // leaves no current palette.
    setCurrentPalette(mPalettes.empty() ? nullptr : mPalettes.front());
    updateUI();
}

void cHighlightColorPopup::setCurrentPalette(PalettePtr const& palette)
{
    // Palettes are compared by pointer, so an equal copy of a listed palette does not count as
    // known. An unknown or null palette leaves no current one, and the panel then shows no
    // swatches.
    bool const known = std::find(mPalettes.begin(), mPalettes.end(), palette) != mPalettes.end();
    mCurrentPalette = known ? palette : nullptr;
    updateUI();
    // Marking follows the rebuild because the stored colour may be in the new palette though it
    // was not in the old one, or the reverse.
    updateSelection();
}

void cHighlightColorPopup::updateUI()
{
    runAnimated(*this,
                [this]
                {
                    mColorSelectionPanel->setPalette(mCurrentPalette);
                    // The item whose choice runs this rebuild must outlive its own event.
                    mMenuItemConnections.clear();
                    mRetiredMenuItems = mMoreMenu->menuComponents();
                    mMoreMenu->clearMenuComponents();
                    // With one palette or none there is nothing to choose, so the button is hidden
                    // and the menu, already emptied above, stays empty.
                    if (mPalettes.size() <= 1)
                    {
                        mMoreButton->setVisible(false);
                        return;
                    }
                    mMoreButton->setVisible(true);
                    auto group = std::make_shared<zopUI::cMenuItemGroup>();
                    for (PalettePtr const& palette : mPalettes)
                    {
                        auto item =
                            std::make_shared<zopUI::cMenuItem>(palette->name(), zopUI::kMenuItemRadio);
                        item->setGroup(group);
                        // Marked before its event is connected; otherwise this mark would call
                        // setCurrentPalette and start another rebuild inside this one.
                        if (palette == mCurrentPalette)
                            item->setToggled(true);
                        // The menu does not keep a palette alive. If it has gone by the time its
                        // item is chosen, lock gives null, which setCurrentPalette treats as no
                        // palette.
                        std::weak_ptr<zopUI::cColorPalette> const weak = palette;
                        mMenuItemConnections.emplace_back(item->checkedChanged,
                                                          [this, weak](bool checked)
                                                          {
                                                              if (checked)
                                                                  setCurrentPalette(weak.lock());
                                                          });
                        mMoreMenu->addMenuComponent(item);
                    }
                    mMoreMenu->initialize();
                });
}

void cHighlightColorPopup::updateSelection()
{
    Color const color = readHighlightColor();
    // Three cases: a colour in the current palette marks its swatch; otherwise kClear marks the
    // default button; any other colour, such as one from a different palette, clears the whole
    // group, including the default button.
    if (mCurrentPalette && mCurrentPalette->containsColor(color))
    {
        showPanelColor(color);
        // The panel may hold the colour already while another mark is on.
        mColorSelectionPanel->updateSelection();
    }
    else if (color == Color::kClear)
        mDefaultButton->setToggleState(true);
    else
        mColorSelectionPanel->getToggleButtonGroup()->untoggleAll();
}

void cHighlightColorPopup::setHighlightColor(Color const& color)
{
    // Writing only a changed value keeps a mark set from the store from being written back and
    // notifying the listeners again.
    if (color != readHighlightColor())
        QRXPropertyStore::setProperty(QRXProperty::kHighlightColor, color);
    // The default colour bypasses the panel: its (0, 0, 0) would otherwise
    // choose a black swatch of the palette.
    if (color != Color::kClear)
        showPanelColor(color);
}

void cHighlightColorPopup::showPanelColor(Color const& color)
{
    // The panel reports a palette colour it is given as chosen; that report
    // is no choice of the user's and must not close the popover.
    mSettingPanelColor = true;
    // When the user has just clicked a swatch, the panel already holds this colour and setColor
    // returns at once. When the colour comes from the store, setColor may fire, and the flag makes
    // the popup's callback ignore it.
    mColorSelectionPanel->setColor({color.red, color.green, color.blue});
    mSettingPanelColor = false;
}

} // namespace Quoravex
