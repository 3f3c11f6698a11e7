/*
 * Binds the engine's pin manager to the application's shared state. The constructor subscribes to
 * properties, the tool manager, the dataset manager and its own selection event, and the handlers
 * turn changes into label style, label size, edit icons and registered pin sets. The label font,
 * tool and dataset managers can be swapped: their setters drop the old connection before storing
 * the new object, and null ends the following. An editor pop-up lives from showPinEditor until it
 * is hidden or undisplayed; both ways end in releaseEditor, which parks it in mClosedEditor. Bulk
 * commands run the base implementation inside an undo group.
 */
#include "app/views/cQRXPinManager.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/state/cStateServices.h"
#include "app/state/cUndoManager.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cUIServices.h"
#include "app/views/PinRelatedStructures.h"
#include "core/cLocale.h"
#include "core/cNativeLocalization.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "math/Color4.h"
#include "morphidex/Languages.h"
#include "morphidex/cMorphidex.h"
#include "ui/cTextField.h"
#include "ui/cWindow.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cProsection.h"

namespace Quoravex
{
namespace
{
using Store = QRXPropertyStore;
using zopVolumeApp::PinSetType;

// The edit icon every pin label shows (the engine's default image).
constexpr char const* kEditIconImage = "EditFavoriteIconTemplate";
// Ids of localized titles in undo/redo pairs; inUndoGroup looks the strings up when a command
// runs.
constexpr int kHidePinsUndo = 1026;
constexpr int kHidePinsRedo = 1027;
constexpr int kHideLabelsUndo = 1028;
constexpr int kHideLabelsRedo = 1029;
constexpr int kShowLabelsUndo = 1030;
constexpr int kShowLabelsRedo = 1031;

// Whatever closes the editor without a delete request counts as a plain close, including a change
// of selection.
zopVolumeApp::PinEditAction editActionOf(cPinEditorPopup const& popup)
{
    return popup.isDeleteRequested() ? zopVolumeApp::kPinEditDelete : zopVolumeApp::kPinEditClose;
}

void report(cQRXPinManager::EditCallback const& callback, zopVolumeApp::PinEditAction action)
{
    // An editor opened without a callback has nobody to tell.
    if (callback)
        callback(action);
}

} // namespace

// The tool and dataset managers may not exist yet at this point: their locks then give null, which
// the setters accept, and the application hands the managers over later.
cQRXPinManager::cQRXPinManager()
{
    zopVolumeApp::cPin::setLanguage(
        zopMorphidex::getLanguageIndex(zopCore::cLocale::getCurrent().getIdentifier()));
    // The label style is read, changed and written back as a whole, so settings not touched here
    // survive. White has to be in place before applyLabelColors runs, because that takes the
    // border colour from the text colour.
    zopGraphics::cTextRegion style = zopVolumeApp::cPinSet::getLabelStyle();
    style.setTextColor(zopMath::Color4<float>::kWhite);
    zopVolumeApp::cPinSet::setLabelStyle(style, kEditIconImage);
    Store::addPropertyListeners({QRXProperty::kPinManagerColor, QRXProperty::kSceneColor}, this,
                                [this](QRXProperty, boost::any const&) { applyLabelColors(); });
    setToolManager(cUIServices::get().mToolManager.lock());
    setDatasetManager(cStateServices::get().mDatasetManager.lock());
    Store::addPropertyListener(
        QRXProperty::kLabelFont, this,
        [this](QRXProperty, boost::any const&)
        { setLabelFont(Store::getProperty<std::shared_ptr<zopGraphics::cFont>>(QRXProperty::kLabelFont)); });
    // A set registered later gets the label size of the current font here, since scaleLabels
    // reaches just the sets registered at the time it runs.
    connectPinSetAdded(this,
                       [this](PinSetPtr const& set, PinSetType)
                       {
                           set->setTextSizeParameters(kLabelNearDistance, kLabelFarDistance, labelTextSize());
                           showEditIconsForCurrentTool();
                       });
    mSelectedPinConnection = zopCore::cScopedConnection(
        getSelectedPinChangedEvent(), [this](zopVolumeApp::PinPtr pin) { onSelectedPinChanged(pin); });
}

cQRXPinManager::~cQRXPinManager()
{
    // Property listeners go first, so that no property change calls into a manager that is being
    // taken apart. releaseEditor moves an open editor into mClosedEditor, hence the reset after
    // it. Dropping the font also returns the remaining sets to kLabelTextSize.
    Store::removeListeners(this);
    setLabelFont(nullptr);
    setToolManager(nullptr);
    setDatasetManager(nullptr);
    releaseEditor();
    mClosedEditor.reset();
}

void cQRXPinManager::applyLabelColors()
{
    // Without a stored colour the current style stays as it is.
    if (!Store::hasProperty(QRXProperty::kPinManagerColor))
        return;
    auto color = Store::getProperty<zopMath::Color4<float>>(QRXProperty::kPinManagerColor);
    zopGraphics::cTextRegion style = zopVolumeApp::cPinSet::getLabelStyle();
    style.setBorderColor(style.getTextColor());
    // The labels' background is made opaque whatever alpha the property carries.
    color.alpha = 1.0f;
    style.setBackgroundColor(color);
    zopVolumeApp::cPinSet::setLabelStyle(style, kEditIconImage);
}

// The labels follow the size of the views' label font, which the View menu sets.
void cQRXPinManager::setLabelFont(std::shared_ptr<zopGraphics::cFont> font)
{
    // The connection to the old font goes before the font is replaced, so a later size change of
    // that font no longer rescales the labels.
    mLabelFontConnection.reset();
    mLabelFont = std::move(font);
    if (mLabelFont)
        mLabelFontConnection = zopCore::cScopedConnection(mLabelFont, mLabelFont->mSizeChangedEvent,
                                                          [this](int32_t) { scaleLabels(); });
    // This runs for a null font too, which brings the labels back to the default size.
    scaleLabels();
}

// Scales in proportion to the font: at size 14 the labels get 12, at 21 they get 12 * 21 / 14 =
// 18, and at 7 they get 6. No font, or a size of zero or less, gives 12. The conversion to float
// comes before the division, which would otherwise drop the fraction.
float cQRXPinManager::labelTextSize() const
{
    if (!mLabelFont || mLabelFont->getSize() <= 0)
        return kLabelTextSize;
    return kLabelTextSize * float(mLabelFont->getSize()) / float(kDefaultLabelFontSize);
}

// Every set sizes its labels again on the next frame of each view that shows it.
void cQRXPinManager::scaleLabels()
{
    for (auto const& [type, set] : getPinSetMap())
    {
        set->setTextSizeParameters(kLabelNearDistance, kLabelFarDistance, labelTextSize());
        // The new parameters alone redraw nothing here; the event tells the views showing the set
        // that its graphics changed.
        set->getGraphicsChangedEvent().fire();
    }
}

// A manager published again replaces the previous one.
void cQRXPinManager::setToolManager(std::shared_ptr<cToolManager> const& manager)
{
    // The manager is held weakly, so this class does not extend its life, and the lock in
    // showEditIconsForCurrentTool has to cope with one that is gone.
    mToolConnection.reset();
    mToolManager = manager;
    if (manager)
        mToolConnection = zopCore::cScopedConnection(manager, manager->mToolChangedEvent,
                                                     [this](ToolType) { showEditIconsForCurrentTool(); });
}

// The icons are on for the pin tool and off for the others. If the tool manager is gone, the sets
// keep the icon state they had.
void cQRXPinManager::showEditIconsForCurrentTool()
{
    auto const tools = mToolManager.lock();
    if (!tools)
        return;
    bool const show = tools->getTool() == kToolPins;
    for (auto const& [type, set] : getPinSetMap())
        set->setShowEditIcon(show);
}

void cQRXPinManager::setDatasetManager(std::shared_ptr<cDatasetManager> const& manager)
{
    // Clearing all three connections together keeps a replaced manager from still switching
    // datasets or prosections here.
    mDatasetManagerConnections.clear();
    mDatasetManager = manager;
    if (!manager)
        return;
    auto& connections = mDatasetManagerConnections;
    // The event carries the current and the previous dataset; just the current one matters, and it
    // is passed on to the base's setDataset.
    connections.emplace_back(manager, manager->mDatasetChangedEvent,
                             [this](cDatasetManager::DatasetPtr current, cDatasetManager::DatasetPtr)
                             { setDataset(current); });
    connections.emplace_back(manager, manager->mProsectionChangingEvent,
                             [this](ProsectionPtr, ProsectionPtr previous)
                             { onProsectionChanging(previous); });
    connections.emplace_back(manager, manager->mProsectionChangedEvent,
                             [this](ProsectionPtr prosection) { onProsectionChanged(prosection); });
}

// The outgoing prosection's two sets leave before onProsectionChanged registers their successors
// under the same types. A null previous means there was no prosection whose sets need removing.
void cQRXPinManager::onProsectionChanging(std::shared_ptr<zopVolumeApp::cProsection> const& previous)
{
    if (!previous)
        return;
    removePinSet(zopVolumeApp::kPinSetTypeProsection);
    removePinSet(zopVolumeApp::kPinSetTypeUserProsection);
}

void cQRXPinManager::onProsectionChanged(std::shared_ptr<zopVolumeApp::cProsection> const& prosection)
{
    if (!prosection)
        return;
    // A prosection may come without pins of its own; the user set below is registered even then.
    if (prosection->getPinSet())
        addPinSet(prosection->getPinSet(), zopVolumeApp::kPinSetTypeProsection);
    // Hiding all pins empties this set: its pins come back only through undo.
    auto const userPins = std::make_shared<zopVolumeApp::cPinSet>(
        "UserProsectionPins", zopVolumeApp::kPinSetTypeUserProsection,
        std::make_shared<zopVolumeApp::cPinStateApplier>(true), nullptr);
    // Allowing the icons is separate from showing them, which follows the current tool. It is done
    // before the set is registered.
    userPins->setEditIconsAllowed(true);
    addPinSet(userPins, zopVolumeApp::kPinSetTypeUserProsection);
}

// Selecting another pin, or clearing the selection, hides the editor, and hiding it reports the
// outcome through onEditorHidden. Selecting the pin that is already being edited leaves it open.
void cQRXPinManager::onSelectedPinChanged(zopVolumeApp::PinPtr const& pin)
{
    if (mPinEditorPopup && mPinEditorPopup->isVisible() && mPinEditorPopup->getPin() != pin)
        mPinEditorPopup->setVisible(false);
}

void cQRXPinManager::showPinEditor(zopVolumeApp::PinPtr const& pin, ScenePtr const& scene,
                                   Vec3 const& position, ComponentPtr const& component, EditCallback callback)
{
    // Handlers are connected just when a pop-up is created. They capture the callback by value,
    // which is why a later call on an open editor moves it without replacing the callback.
    if (!mPinEditorPopup)
    {
        // The pop-up belongs to the window at the root of the component's containers. Without a
        // component, or with another kind of root, it is created with a null window.
        std::shared_ptr<zopUI::cWindow> const window =
            component ? std::dynamic_pointer_cast<zopUI::cWindow>(component->getRootContainer()) : nullptr;
        mClosedEditor.reset();
        mPinEditorPopup = cPinEditorPopup::create(window);
        mEditorConnections.emplace_back(mPinEditorPopup, mPinEditorPopup->visibleChanged,
                                        [this, callback](bool visible)
                                        {
                                            if (!visible)
                                                onEditorHidden(callback);
                                        });
        // The handler holds the view weakly, so an open editor does not keep a closed view alive.
        std::weak_ptr<zopUI::cComponent> const anchor = component;
        mEditorConnections.emplace_back(mPinEditorPopup, mPinEditorPopup->displayableChanged,
                                        [this, callback, anchor](bool displayable)
                                        {
                                            if (!displayable)
                                                onEditorUndisplayed(callback, anchor);
                                        });
    }
    // The type comes from the pending pin set; with none pending, the pin is treated as one of the
    // dataset's.
    PinSetPtr const edited = getPendingPinSet();
    PinSetType const type = edited ? getPinSetType(edited) : zopVolumeApp::kPinSetTypeDataset;
    mPinEditorPopup->setPin(pin, type, scene);
    // The anchor is a one-pixel rectangle with the fraction cut off: position (120.7, 45.2) gives
    // {120, 45, 1, 1}.
    mPinEditorPopup->setAttachComponent(component, {int(position.x), int(position.y), 1, 1});
    mPinEditorPopup->setVisible(true);
    mPinEditorPopup->setDisplayable(true);
    // What the user types names the pin.
    mPinEditorPopup->getLabelField()->requestFocus();
}

void cQRXPinManager::onEditorHidden(EditCallback const& callback)
{
    // The local pointer keeps the pop-up alive through the callback and the cleanup, even if the
    // callback causes the editor to be released. A null member means the editor was already
    // released, so nothing is reported again.
    std::shared_ptr<cPinEditorPopup> const popup = mPinEditorPopup;
    if (!popup)
        return;
    // The decision is reported while the pop-up still has its pin and is still reachable through
    // getPinEditorPopup; the pin is cleared afterwards.
    report(callback, editActionOf(*popup));
    popup->setPin(nullptr, PinSetType(0), nullptr);
    releaseEditor();
}

void cQRXPinManager::onEditorUndisplayed(EditCallback const& callback,
                                         std::weak_ptr<zopUI::cComponent> const& component)
{
    // Reports just for an editor that is still showing. One closed by hiding has already reported
    // in onEditorHidden and left the member null, so the callback does not hear twice.
    if (mPinEditorPopup && mPinEditorPopup->isVisible())
        report(callback, editActionOf(*mPinEditorPopup));
    releaseEditor();
    if (auto const anchor = component.lock())
        anchor->repaint();
}

void cQRXPinManager::releaseEditor()
{
    if (!mPinEditorPopup)
        return;
    // Disconnecting first stops further visibility events from reaching this manager. The move
    // leaves mPinEditorPopup null, so the next showPinEditor builds a new pop-up and a repeated
    // release returns early.
    mEditorConnections.clear();
    mClosedEditor = std::move(mPinEditorPopup);
}

void cQRXPinManager::inUndoGroup(int undoTitle, int redoTitle, std::function<void()> const& operation)
{
    // Locked once, so that beginGroup and endGroup reach the same manager and it stays alive in
    // between. Without an undo manager the operation still runs, just ungrouped.
    auto const undo = cStateServices::get().mUndoManager.lock();
    if (undo)
        undo->beginGroup(zopCore::cNativeLocalization::getString(undoTitle),
                         zopCore::cNativeLocalization::getString(redoTitle));
    operation();
    if (undo)
        undo->endGroup();
}

void cQRXPinManager::hideAllPins()
{
    // The qualified call reaches the base version; an unqualified one would come back to this
    // override and recurse.
    inUndoGroup(kHidePinsUndo, kHidePinsRedo, [this] { cPinManager::hideAllPins(); });
}

void cQRXPinManager::hideAllLabels()
{
    inUndoGroup(kHideLabelsUndo, kHideLabelsRedo, [this] { cPinManager::hideAllLabels(); });
}

void cQRXPinManager::showAllLabels()
{
    inUndoGroup(kShowLabelsUndo, kShowLabelsRedo, [this] { cPinManager::showAllLabels(); });
}

zopMorphidex::StructureList cQRXPinManager::relatedStructures(zopVolumeApp::cPin const& pin, PinSetType type,
                                                              bool& allStructures)
{
    // Set before the early return, so the caller gets a defined false together with the empty list
    // when there is no database.
    allStructures = false;
    auto const database = cStateServices::get().mMorphidex.lock();
    if (!database)
        return {};
    auto const dataset = cStateServices::get().currentDataset();
    // The dataset is optional: without one the search gets a null state model and works from the
    // database, the pin's structure id and the set type.
    return findRelatedStructures(*database, dataset ? dataset->getMorphidexStateModel().get() : nullptr,
                                 pin.getStructureId(), type, allStructures);
}

} // namespace Quoravex
