/*
 * Builds the pin editing popover and keeps its controls and the pin in step. The controls write
 * straight into mPin, whose changed event runs updateFromPin to refresh the label field, the
 * structure name and the swatches. mUpdatingPin keeps that refresh away from the label field while
 * the user types or clears the structure. The rows must exist before setPin, which writes to them,
 * so create runs initialize at once. The pin manager is looked up at each use, and an action that
 * needs it does nothing when it is gone.
 */
#include "app/popups/cPinEditorPopup.h"

#include "app/base/QRXProperty.h"
#include "app/popups/PopupSupport.h"
#include "app/popups/cPinStructureCandidates.h"
#include "app/state/cStateServices.h"
#include "core/cLocale.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cColumnLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTextField.h"
#include "ui/cToggleButton.h"
#include "uibase/cColorPalette.h"
#include "uibase/cImageButtonImageSet.h"
#include "volumeapp/cPinManager.h"

namespace Quoravex
{

namespace
{

using PinManagerPtr = std::shared_ptr<zopVolumeApp::cPinManager>;

PinManagerPtr pinManager()
{
    // The services do not keep the manager alive, so the result can be null and callers test it.
    // The pointer returned holds the manager for the length of one action.
    return cStateServices::get().mPinManager.lock();
}

// A panel laid out by a border layout with the gap, children not stretched.
std::pair<std::shared_ptr<zopUI::cPanel>, std::shared_ptr<zopUI::cBorderLayoutManager>> makeBorderRow()
{
    auto panel = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cBorderLayoutManager>(8);
    layout->setStretchComponents(false);
    panel->setLayoutManager(layout);
    return {panel, layout};
}

std::shared_ptr<zopUI::cImageButton> makeIconButton(int toolTip, zopCore::cString const& image,
                                                    zopCore::cString const& symbol)
{
    auto button = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    // An id of 0 means no tool tip; the button that clears the structure is made that way.
    if (toolTip > 0)
        button->setToolTip(zopCore::cNativeLocalization::getString(toolTip));
    button->setDrawBackground(false);
    button->setImageSet(zopUI::cImageButtonImageSet::generateThemedImageSet(image, symbol, 25, 0, true));
    return button;
}

// Batch changes of a pin: one pair of pin events for all of them.
class cPinBatch
{
public:
    // Beginning and ending are tied to the scope, so an early return still ends the update. The
    // pin is held by reference and must outlive the batch.
    explicit cPinBatch(zopVolumeApp::cPin& pin) : mPin(pin) { mPin.beginUpdate(); }
    ~cPinBatch() { mPin.endUpdate(); }
    cPinBatch(cPinBatch const&) = delete;
    cPinBatch& operator=(cPinBatch const&) = delete;

private:
    zopVolumeApp::cPin& mPin;
};

// Sets a flag for the lifetime of the guard.
class cFlagGuard
{
public:
    explicit cFlagGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~cFlagGuard() { mFlag = false; }
    cFlagGuard(cFlagGuard const&) = delete;
    cFlagGuard& operator=(cFlagGuard const&) = delete;

private:
    bool& mFlag;
};

} // namespace

cPinEditorPopup::cPinEditorPopup(ComponentPtr parentWindow)
    : cPopupWindow(std::move(parentWindow), true, false, true),
      mRelatedStructureManager(std::make_shared<cPinEditorRelatedStructureManager>())
{
}

cPinEditorPopup::~cPinEditorPopup() = default;

std::shared_ptr<cPinEditorPopup> cPinEditorPopup::create(ComponentPtr parentWindow)
{
    auto popup = std::make_shared<cPinEditorPopup>(std::move(parentWindow));
    popup->initialize();
    return popup;
}

void cPinEditorPopup::initialize()
{
    cPopupWindow::initialize();
    // Showing the popup initialises it again: its rows are made once.
    if (mLabelField)
        return;
    setBounds({0, 0, 100, 400});
    setInsets(popupInsets());
    auto layout = std::make_shared<zopUI::cColumnLayoutManager>(8);
    layout->setSizingMode(2);
    setLayoutManager(layout);
    layout->addComponent(makeLabelRow(), 0.0f);
    layout->addComponent(makeStructureRow(), 0.0f);
    layout->addComponent(makeColorRow(), 0.0f);
    layout->addComponent(makeDeleteRow(), 0.0f);
}

std::shared_ptr<zopUI::cContainer> cPinEditorPopup::makeLabelRow()
{
    auto [row, layout] = makeBorderRow();
    mLabelField = std::make_shared<zopUI::cTextField>();
    mLabelField->setAutoSelectOnFocus(true);
    connectLabelField();
    layout->addComponent(mLabelField, 0);

    mStructureNameButton =
        makeIconButton(971, "popups/PinStructureNameIcon", "custom.line.3.horizontal.square");
    // No owner is named for the connection, unlike the one on the pin in setPin: the button is a
    // member of the popup and is destroyed after mControlConnections.
    mControlConnections.emplace_back(mStructureNameButton->actionEvent, [this] { labelFromStructure(); });
    mNumberButton = makeIconButton(972, "popups/PinNumberIcon", "number.square");
    mControlConnections.emplace_back(mNumberButton->actionEvent, [this] { labelWithNumber(); });
    auto buttons = std::make_shared<zopUI::cPanel>();
    auto buttonLayout = std::make_shared<zopUI::cRowLayoutManager>(8);
    buttons->setLayoutManager(buttonLayout);
    buttonLayout->addComponent(mStructureNameButton, 0.0f);
    buttonLayout->addComponent(mNumberButton, 0.0f);
    layout->addComponent(buttons, 1);
    return row;
}

void cPinEditorPopup::connectLabelField()
{
    mControlConnections.emplace_back(mLabelField->editingBegan,
                                     [this]
                                     {
                                         // The edit starts with the pin and scene shown at this
                                         // moment; with no pin there is nothing to start.
                                         if (auto const manager = pinManager(); manager && mPin)
                                             manager->startPinEdit(mPin, mPinScene);
                                     });
    mControlConnections.emplace_back(mLabelField->editingEnded,
                                     [this]
                                     {
                                         // mPin is not tested here: it may have been emptied since
                                         // the edit began, and the manager must still learn that
                                         // the edit is over.
                                         if (auto const manager = pinManager())
                                             manager->endPinEdit();
                                     });
    mControlConnections.emplace_back(mLabelField->textChanged,
                                     [this](zopCore::cString const& text)
                                     {
                                         // The field's text can change with no pin shown, as when
                                         // setPin empties the popup.
                                         if (!mPin)
                                             return;
                                         // The label change comes back through the pin's changed
                                         // event. With the flag set, updateFromPin refreshes the
                                         // other controls but does not set the field's text again
                                         // in the middle of typing.
                                         cFlagGuard const updating(mUpdatingPin);
                                         mPin->setLabel(text);
                                     });
    mControlConnections.emplace_back(mLabelField->keyListeners,
                                     [this](zopUI::cKeyEvent const& event, int& action)
                                     {
                                         // Other keys and other kinds of key event leave the
                                         // action as it was, so the field handles them as usual. A
                                         // typed Enter is marked as consumed and closes the popup.
                                         if (event.getType() != zopUI::kKeyTyped ||
                                             event.getKey() != zopUI::kKeyEnter)
                                             return;
                                         action = zopUI::kKeyConsumed;
                                         setVisible(false);
                                     });
    mLabelField->setPopupItemsDataSource(
        [this](zopCore::cString const& text)
        {
            // The filter is stored in the manager, so the index that completionSelected reports
            // later counts the same filtered list that chooseCompletion reads.
            mRelatedStructureManager->setFilter(text);
            return mRelatedStructureManager->getFilteredTexts();
        });
    // The whole identifier is compared: "en" gives a row height of 24 and the value 1, while
    // another one such as "de" gives 36 and 2.
    bool const english = zopCore::cLocale::getCurrent().getIdentifier() == "en";
    mLabelField->setPopupProperty(zopUI::kPopupListRowHeight, english ? 24 : 36);
    mLabelField->setPopupProperty(2, english ? 1 : 2);
    mLabelField->setPopupBehavior(zopUI::kPopupClosesList);
    mControlConnections.emplace_back(mLabelField->completionSelected,
                                     [this](uint64_t index, zopCore::cString const&)
                                     { chooseCompletion(index); });
}

std::shared_ptr<zopUI::cContainer> cPinEditorPopup::makeStructureRow()
{
    auto [row, layout] = makeBorderRow();
    auto const symbol =
        zopCore::cSystem::getOperatingSystemVersion() >= 18 ? "line.3.horizontal" : "line.horizontal.3";
    auto icon = std::make_shared<zopUI::cImageButton>(zopCore::cString());
    icon->setDrawBackground(false);
    icon->setImageSet(zopUI::cImageButtonImageSet::generateThemedImageSet("popups/AnatomyStructureIcon",
                                                                          symbol, -1, 0, true));
    // The image button serves as a plain picture here: it has no handler, is disabled and is not
    // kept in a member, since nothing changes it later.
    icon->setEnabled(false);
    layout->addComponent(icon, zopUI::kBorderLeft);

    mStructureLabel = zopUI::cLabel::make_transparent_label(
        zopCore::cString(),
        static_cast<zopGraphics::Alignment>(zopGraphics::kAlignLeft | zopGraphics::kAlignVerticalCenter),
        nullptr);
    mStructureLabel->setLineBreakMode(zopUI::kLineBreakByTruncatingMiddle);
    mStructureLabel->setTextColor(zopMath::Color4<float>::kGray);
    layout->addComponent(mStructureLabel, 0);

    mClearStructureButton = makeIconButton(0, "popups/PinStructureClearIcon", "x.square");
    mControlConnections.emplace_back(mClearStructureButton->actionEvent, [this] { clearStructure(); });
    layout->addComponent(mClearStructureButton, 1);
    return row;
}

std::shared_ptr<zopUI::cContainer> cPinEditorPopup::makeColorRow()
{
    auto row = std::make_shared<zopUI::cPanel>();
    auto layout = std::make_shared<zopUI::cRowLayoutManager>(8);
    row->setLayoutManager(layout);
    auto const manager = pinManager();
    auto const palette = manager ? manager->getPinColors() : nullptr;
    // Without a manager or a palette the row stays empty, and so does mColorButtons, which leaves
    // selectSwatches with nothing to do. As the rows are made once, the swatches do not appear
    // later if a manager turns up.
    if (!palette)
        return row;
    auto group = std::make_shared<zopUI::cToggleButtonGroup>();
    for (zopUI::cColorPalette::Color const& color : palette->colors())
    {
        // Converted once, and the same float colour is shown by the swatch, compared with the
        // pin's colour and written to the pin. Converting in a second way could break the exact
        // comparison in selectSwatches.
        auto const swatchColor = zopMath::Color3<float>::fromBytes(color.red, color.green, color.blue);
        auto swatch = std::make_shared<zopUI::cCircularColorButton>(swatchColor);
        swatch->setGroup(group);
        makeFixedSize(*swatch, {30, 30});
        swatch->setPreferredSize({30, 30});
        layout->addComponent(swatch, 0.0f);
        mColorButtons.push_back(swatch);
        if (mPin)
            swatch->setToggleState(mPin->getColor() == swatchColor);
        mControlConnections.emplace_back(swatch->toggleStateChanged,
                                         [this, swatchColor](bool on)
                                         {
                                             // A swatch that goes off must not write, or it would
                                             // put its own colour back after another was chosen.
                                             // If selectSwatches causes the change, the colour
                                             // written is the one the pin already has.
                                             if (on && mPin)
                                                 mPin->setColor(swatchColor);
                                         });
    }
    return row;
}

std::shared_ptr<zopUI::cContainer> cPinEditorPopup::makeDeleteRow()
{
    auto [row, layout] = makeBorderRow();
    row->setInsets({0, 0, 10, 0});
    // An empty panel takes the position that the text has in the rows above, and the button goes
    // to the position of their buttons.
    layout->addComponent(std::make_shared<zopUI::cPanel>(), 0);
    mDeleteButton = std::make_shared<zopUI::cButton>("Delete Pin");
    mControlConnections.emplace_back(mDeleteButton->actionEvent,
                                     [this]
                                     {
                                         // The popup does not delete the pin itself. The flag is
                                         // set before hiding, so that a listener to the visibility
                                         // change already finds isDeleteRequested() true.
                                         mDeleteRequested = true;
                                         setVisible(false);
                                     });
    layout->addComponent(mDeleteButton, 1);
    return row;
}

void cPinEditorPopup::setPin(zopVolumeApp::PinPtr const& pin, zopVolumeApp::PinSetType type,
                             ScenePtr const& scene)
{
    // The listener on the old pin goes first, and mPin is replaced before a control is touched:
    // text that the field reports from then on goes to the new pin and not to the old one.
    mPinConnection.reset();
    mPin = pin;
    mPinSetType = type;
    mPinScene = scene;
    mDeleteRequested = false;
    updateRelatedStructures();
    if (mPin)
    {
        updateFromPin();
        // Connected after the first refresh, so that anything written to the pin while the
        // controls are being filled does not call updateFromPin again.
        mPinConnection =
            zopCore::cScopedConnection(mPin, mPin->getChangedEvent(), [this] { updateFromPin(); });
        return;
    }
    // mPin is null by now, so the text handler returns early and the emptied field changes no pin.
    mLabelField->setText(zopCore::cString());
    mStructureLabel->setText(zopCore::cString());
    selectSwatches(nullptr);
}

zopCore::cString cPinEditorPopup::getLabelText() const
{
    return mLabelField->text();
}

void cPinEditorPopup::updateRelatedStructures()
{
    mRelatedStructureManager->update(mPin, mPinSetType, mLabelField->text());
}

void cPinEditorPopup::updateFromPin()
{
    if (!mPin)
        return;
    // When the change began in the field, it already holds the right text; otherwise, as after the
    // two label buttons, the new label is copied into it here.
    if (!mUpdatingPin)
        mLabelField->setText(mPin->getLabel());
    zopCore::cString name;
    // The name stays empty, and the label with it, if the id is 0, the morphidex is gone or it has
    // no structure for the id.
    if (mPin->getStructureId() != 0)
        if (auto const morphidex = cStateServices::get().mMorphidex.lock())
            if (auto const structure = morphidex->getStructure(mPin->getStructureId()))
                name = structure->getNameWithSide();
    mStructureLabel->setText(name);
    // Clearing is offered just for a structure that is attached but not available. With id 0 the
    // button is hidden; with id 12 it is hidden while the structure is available and shown when it
    // is not.
    mClearStructureButton->setVisible(mPin->getStructureId() != 0 && !mPin->isStructureAvailable());
    zopMath::Color3<float> const color = mPin->getColor();
    selectSwatches(&color);
}

// A null colour switches the swatches off. Otherwise those that differ go off before the matching
// one goes on. The match is exact, so a pin colour that is not in the palette leaves no swatch
// marked.
void cPinEditorPopup::selectSwatches(zopMath::Color3<float> const* color)
{
    for (SwatchPtr const& swatch : mColorButtons)
        if (!color || swatch->buttonColor() != *color)
            swatch->setToggleState(false);
    for (SwatchPtr const& swatch : mColorButtons)
        if (color && swatch->buttonColor() == *color)
            swatch->setToggleState(true);
}

void cPinEditorPopup::chooseCompletion(uint64_t index)
{
    auto const structures = mRelatedStructureManager->getFilteredStructures();
    // The list is fetched again here, so the index is checked against its present length: index 3
    // in a list of three structures is ignored.
    if (!mPin || index >= structures.size())
        return;
    zopMorphidex::StructurePtr const& structure = structures[index];
    {
        cFlagGuard const updating(mUpdatingPin);
        cPinBatch const batch(*mPin);
        mPin->setStructureId(structure->getId());
        mPin->setStructure(structure);
        // The text is put into the field and not given to setLabel here; the textChanged handler
        // is the code that carries field text into the pin.
        mLabelField->setText(zopVolumeApp::cPin::getLabelName(*structure));
        // The mode comes last, as in labelFromStructure, so that it holds whatever the label
        // change does to it.
        mPin->setLabelMode(zopVolumeApp::kPinLabelStructureText);
    }
    // Runs after the block, when the batch has ended, so the candidates are computed from the
    // pin's final state.
    updateRelatedStructures();
}

void cPinEditorPopup::labelFromStructure()
{
    auto const manager = pinManager();
    if (!mPin || !manager)
        return;
    // Label and mode are reported together. mUpdatingPin stays unset on purpose of the refresh:
    // updateFromPin has to copy the new label into the field.
    cPinBatch const batch(*mPin);
    mPin->setLabel(manager->makePinLabel(mPin, 0, {mPinSetType}));
    mPin->setLabelMode(zopVolumeApp::kPinLabelStructureText);
}

void cPinEditorPopup::labelWithNumber()
{
    auto const manager = pinManager();
    if (!mPin || !manager)
        return;
    // Emptied first, so that makePinLabel sees the pin without its old label when it makes the
    // numbered one.
    mPin->setLabel(zopCore::cString());
    mPin->setLabel(manager->makePinLabel(mPin, 1, {mPinSetType}));
}

void cPinEditorPopup::clearStructure()
{
    if (!mPin)
        return;
    {
        // Declared before the batch and so destroyed after it: the events raised by endUpdate
        // still find the flag set, and the field keeps its text.
        cFlagGuard const updating(mUpdatingPin);
        cPinBatch const batch(*mPin);
        mPin->setStructureId(0);
        mPin->setStructure(nullptr);
        // The label text survives the loss of the structure and counts as custom from here on.
        mPin->setLabelMode(zopVolumeApp::kPinLabelCustom);
    }
    updateRelatedStructures();
}

void cPinEditorPopup::setChildrenDisplayable(bool displayable)
{
    cPopupWindow::setChildrenDisplayable(displayable);
    // The controls know their sizes once they are on screen: the popup then
    // grows or shrinks to the height its rows ask for, so none is cut off.
    if (displayable)
    {
        zopUI::Bounds const bounds = getBounds();
        setBounds({bounds.x, bounds.y, bounds.width, getPreferredSize().height});
    }
    // Done for both values of displayable, so the label field must have been made by then. When
    // the popup was resized above, the new bounds are the ones used.
    zopUI::Bounds const field = mLabelField->getBounds();
    // The distance from the popup's right edge back to the field's, less a margin of 12. A field
    // at 10 with width 200 in a popup 300 wide gives 210 - 300 + 12 = -78, a negative inset that
    // lets the list reach beyond the field; from system version 22 on it is -70.
    int right = field.x + field.width - getBounds().width + 12;
    if (zopCore::cSystem::getOperatingSystemVersion() >= 22)
        right += 8;
    mLabelField->setPopupProperty(zopUI::kPopupListInsets, zopUI::Insets{0, 0, right, 0});
}

} // namespace Quoravex
